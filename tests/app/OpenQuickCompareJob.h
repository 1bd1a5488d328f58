#pragma once
// An unstored QuickCompare job of one empty series with one display window,
// opened in the started program: its samples may change, its window prints.

#include "app/MyApp.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"

#include <boost/make_shared.hpp>

// An unstored job of empty series, each shown in a display window of kind 1.
inline boost::shared_ptr<Auftrag> JobWithOneWindowPerSerie(int axSeries)
{
    const auto plJob = boost::make_shared<Auftrag>();
    for (int i = 0; i < axSeries; ++i)
        plJob->AddSerie(boost::make_shared<Serie>());
    plJob->ClearJobModeWindows();
    plJob->SetCurrentDisplay(1);
    for (int i = 0; i < axSeries; ++i)
        plJob->AddJobModeWindow(1, i);
    return plJob;
}

inline void OpenQuickCompareJob(MyApp& rxApp) { rxApp.GetModel().SetQuickCompareJob(JobWithOneWindowPerSerie(1)); }
