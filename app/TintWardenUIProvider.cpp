#include "app/TintWardenUIProvider.h"

#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"

void TintWardenUIProvider::PostInfo(const std::string& rxText)
{
    InfoBox(RegisterTopWindow::GetActiveTopWindow(), String(rxText)).Execute();
}

void TintWardenUIProvider::PostWarning(std::string axText)
{
    WarningBox(RegisterTopWindow::GetActiveTopWindow(), 0, String(axText)).Execute();
}

void TintWardenUIProvider::PostError(std::string axText)
{
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), 0, String(axText)).Execute();
}

boost::shared_ptr<WaitHandler> TintWardenUIProvider::GetWaitHandler(bool axWait)
{
    return boost::shared_ptr<WaitHandler>(new WaitHandler(axWait));
}
