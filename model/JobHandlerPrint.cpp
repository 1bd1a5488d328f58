// The job handler: the print commands, which the frame carries out.

#include "model/JobHandler.h"

#include "model/CommandRights.h"
#include "model/FrameServices.h"

void JobHandler::PrintCurrentWindow()
{
    if (!CommandRights::MayRun(GuardedCommand::Print))
        return;
    FrameServices::Get().PrintActiveWindow();
    UpdateViews();
}

void JobHandler::PrintAllWindows()
{
    if (!CommandRights::MayRun(GuardedCommand::Print))
        return;
    FrameServices::Get().PrintAllWindows();
    UpdateViews();
}

void JobHandler::PrintScreenCopy()
{
    if (!CommandRights::MayRun(GuardedCommand::Print))
        return;
    FrameServices::Get().PrintScreenCopy();
    UpdateViews();
}
