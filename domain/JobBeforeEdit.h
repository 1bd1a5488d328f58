#pragma once
// A job as it stood before an edit, to be put back when the store of the
// edit is refused or fails: its values, and the very series, window records
// and paper-white samples it held, so that their rows stay theirs, the
// information of its identity, and the colorimetry's paper white.

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <boost/shared_ptr.hpp>

class JobBeforeEdit
{
public:
    // No identity: a job held in memory only.
    JobBeforeEdit(Auftrag& rxJob, objectId* pxIdentity);
    void PutBack() const;

private:
    Auftrag& rmJob;
    objectId* pmIdentity;
    boost::shared_ptr<Auftrag> pmValues;
    Auftrag amIdentityInfo;
    Auftrag::SerieList amSeries;
    Auftrag::WindowList amJobModeWindows;
    Auftrag::WindowList amSerieModeWindows;
    Serie::SampleList amPaperWhiteSamples;
    ReflectanceSpectrum amWhite;
};
