#pragma once
// The open job as it stood before an edit, to be put back when the store of
// the edit is refused or fails: its values, and the very series, window
// records and paper-white samples it held, so that their rows stay theirs,
// and the colorimetry's paper white.

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <boost/shared_ptr.hpp>

class JobBeforeEdit
{
public:
    explicit JobBeforeEdit(Auftrag& rxJob);
    void PutBack(Auftrag& rxJob) const;

private:
    boost::shared_ptr<Auftrag> pmValues;
    Auftrag::SerieList amSeries;
    Auftrag::WindowList amJobModeWindows;
    Auftrag::WindowList amSerieModeWindows;
    Serie::SampleList amPaperWhiteSamples;
    ReflectanceSpectrum amWhite;
};
