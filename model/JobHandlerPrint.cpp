// The job handler: the print commands, which the frame carries out.

#include "model/JobHandler.h"

#include "model/FrameServices.h"

void JobHandler::PrintCurrentWindow()
{
    FrameServices::Get().PrintActiveWindow();
    UpdateViews();
}

void JobHandler::PrintAllWindows()
{
    FrameServices::Get().PrintAllWindows();
    UpdateViews();
}

void JobHandler::PrintScreenCopy()
{
    FrameServices::Get().PrintScreenCopy();
    UpdateViews();
}
