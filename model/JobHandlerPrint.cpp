// The job handler: the print commands, which the frame carries out.

#include "model/JobHandler.h"

#include "domain/AuftragId.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"

// Asks for the print right first and for the job's group second. Every print command calls it
// before anything reaches the frame.
bool JobHandler::MayPrint() const
{
    if (!CommandRights::MayRun(GuardedCommand::Print))
        return false;
    const boost::shared_ptr<AuftragId> plJob = rmModel.GetCurrentJobId();
    // Without a job, or with a QuickCompare job, there is no group to ask about and the right
    // alone decides. The test for an empty pointer must stay first, as the last operand uses the
    // job.
    if (!plJob || rmModel.IsQuickCompareJob() || AccessControl::Get().CanRead(plJob->GetOwnerGroup()))
        return true;
    const TextSegment alTexts(String("RefusedPrint"));
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
             plJob->GetBezeichnung() + alTexts[0] + String(plJob->GetOwnerGroup()) + alTexts[1])
        .Execute();
    return false;
}

void JobHandler::PrintCurrentWindow()
{
    // The refresh is skipped along with the printing, since nothing has changed.
    if (!MayPrint())
        return;
    FrameServices::Get().PrintActiveWindow();
    UpdateViews();
}

void JobHandler::PrintAllWindows()
{
    if (!MayPrint())
        return;
    FrameServices::Get().PrintAllWindows();
    UpdateViews();
}

void JobHandler::PrintScreenCopy()
{
    if (!MayPrint())
        return;
    FrameServices::Get().PrintScreenCopy();
    UpdateViews();
}
