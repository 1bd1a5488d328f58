#pragma once
// The samples of a series' filter window, in order, read without making
// any of them the series' current sample.

#include "domain/Sample.h"
#include "domain/Serie.h"

#include <algorithm>
#include <cstddef>

class FilteredSamples
{
public:
    explicit FilteredSamples(const Serie& rxSerie)
        : rmSamples(rxSerie.GetSamples()), amFirst(size_t(rxSerie.GetFirstFilterPos()))
    {
        const size_t alWindow = size_t(rxSerie.GetNrOfFilteredSamples());
        amCount = amFirst < rmSamples.size() ? std::min(alWindow, rmSamples.size() - amFirst) : 0;
    }

    size_t size() const { return amCount; }
    const boost::shared_ptr<Sample>& operator[](size_t axIndex) const { return rmSamples[amFirst + axIndex]; }

private:
    const Serie::SampleList& rmSamples;
    size_t amFirst;
    size_t amCount = 0;
};
