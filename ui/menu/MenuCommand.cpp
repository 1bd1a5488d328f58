/*
 * Runs a command under a shared active flag and turns an exception into a log entry and an error
 * box. The failure text is carried out of the guarded block so that reporting happens after the
 * flag is released.
 */
#include "ui/menu/MenuCommand.h"

#include "model/MenuCommandActive.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Application.h"

#include <exception>
#include <string>

bool RunMenuCommand(const char* pxName, const std::function<void()>& rxCommand)
{
    // A command started from within a running one ends here.
    if (MenuCommandActive::IsActive())
        return false;
    std::string alFailure;
    {
        MenuCommandActive::Guard alActive;
        try
        {
            rxCommand();
        }
        catch (const std::exception& rxError)
        {
            alFailure = rxError.what();
        }
        catch (...)
        {
            alFailure = "unknown error";
        }
    }
    if (alFailure.empty())
        return true;
    // The box comes after the guard: its event loop may run the next command.
    Application::Wait(false);
    LogFile::Instance().Write(std::string(pxName) + " failed: " + alFailure, "View");
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, String(alFailure)).Execute();
    // True means the command ran, even if it failed.
    return true;
}
