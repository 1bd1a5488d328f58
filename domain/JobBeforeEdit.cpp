/*
 * Takes a snapshot of a job when constructed and restores it in PutBack; the job and the identity
 * are held by reference and pointer, so both must outlive this object.
 */
#include "domain/JobBeforeEdit.h"

#include "platform/colour/CMetry.h"

#include <boost/make_shared.hpp>

JobBeforeEdit::JobBeforeEdit(Auftrag& rxJob, objectId* pxIdentity)
    : rmJob(rxJob), pmIdentity(pxIdentity), pmValues(boost::make_shared<Auftrag>()), amSeries(rxJob.GetSeries()),
      amJobModeWindows(rxJob.GetOpenWindows(false)), amSerieModeWindows(rxJob.GetOpenWindows(true)),
      amPaperWhiteSamples(rxJob.GetPaperWhite().GetSamples()), amWhite(CMetry::Instance().GetPaperSpectrum())
{
    rxJob.CopyThisTo(*pmValues);
    // Only the objectId part is assigned; amIdentityInfo serves purely as a holder for it.
    if (pxIdentity)
        static_cast<objectId&>(amIdentityInfo) = *pxIdentity;
}

void JobBeforeEdit::PutBack() const
{
    // The copy gives the values; the objects it copied would be new rows.
    pmValues->CopyThisTo(rmJob);
    // These lines must follow the copy above, which would otherwise overwrite the original objects
    // again.
    rmJob.SetSeries(amSeries);
    rmJob.GetOpenWindows(false) = amJobModeWindows;
    rmJob.GetOpenWindows(true) = amSerieModeWindows;
    rmJob.GetPaperWhite().GetSamples() = amPaperWhiteSamples;
    if (pmIdentity)
        *pmIdentity = amIdentityInfo;
    CMetry::Instance().EnterWhite(amWhite);
}
