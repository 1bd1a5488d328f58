/*
 * Records a job on construction and restores it in PutBack. Plain values travel through a second
 * job, while the lists keep hold of the original objects.
 */
#include "model/JobBeforeEdit.h"

#include "platform/colour/CMetry.h"

#include <boost/make_shared.hpp>

JobBeforeEdit::JobBeforeEdit(Auftrag& rxJob)
    : pmValues(boost::make_shared<Auftrag>()), amSeries(rxJob.GetSeries()),
      amJobModeWindows(rxJob.GetOpenWindows(false)), amSerieModeWindows(rxJob.GetOpenWindows(true)),
      amPaperWhiteSamples(rxJob.GetPaperWhite().GetSamples()), amWhite(CMetry::Instance().GetPaperSpectrum())
{
    rxJob.CopyThisTo(*pmValues);
}

void JobBeforeEdit::PutBack(Auftrag& rxJob) const
{
    // The copy gives the values; the objects it copied would be new rows.
    pmValues->CopyThisTo(rxJob);
    // The lists must follow the copy of the values, so that the original objects replace the
    // copied ones.
    rxJob.SetSeries(amSeries);
    rxJob.GetOpenWindows(false) = amJobModeWindows;
    rxJob.GetOpenWindows(true) = amSerieModeWindows;
    rxJob.GetPaperWhite().GetSamples() = amPaperWhiteSamples;
    // The paper white belongs to the shared colorimetry, not to the job.
    CMetry::Instance().EnterWhite(amWhite);
}
