/*
 * Shows messages in boxes over the window that is active at the moment of the call, builds the
 * start-up logo with its plug-in icons and shows the version notes. ShowVersionInfo decides
 * whether notes are due and where their file lies, then hands the path to ShowVersionNotes, which
 * reads the file and fills the window. The methods here keep nothing in the object between calls.
 */
#include "app/TintWardenUIProvider.h"

#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "app/MyApp.h"
#include "app/Plugins.h"
#include "platform/util/AppDir.h"
#include "platform/util/TextFenster.h"
#include "platform/util/TextFile.h"
#include "platform/util/ui/StartupLogo.h"

#include <boost/make_shared.hpp>

#include <filesystem>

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

boost::shared_ptr<StartupLogo> TintWardenUIProvider::CreateStartupLogo()
{
    auto alPlugins = boost::make_shared<PluginList>(Point(725, 260), 1);
    // The plug-ins are locals that end with this call, so the list is given their names and
    // bitmaps, not the plug-ins themselves.
    const CxFPlugin alCxF;
    const VerantoStandardPlugin alStandard;
    const VerantoPolytintPlugin alPolytint;
    for (const PLPlugin* plPlugin : std::initializer_list<const PLPlugin*>{&alCxF, &alStandard, &alPolytint})
        alPlugins->Add({plPlugin->GetName(), plPlugin->GetBitmap()});
    return boost::make_shared<StartupLogo>(nullptr, alPlugins);
}

void TintWardenUIProvider::ShowVersionInfo()
{
    if (!MyApp::ShowsVersionInfo() || !AppDir::Instance())
        return;
    ShowVersionNotes((std::filesystem::path(AppDir::Instance()->GetResourceDir()) / "VersionInfo.txt").string());
}

void TintWardenUIProvider::ShowVersionNotes(const std::string& rxPath)
{
    // With the error code, a failed lookup returns false instead of throwing, so it ends like a
    // missing file.
    std::error_code alError;
    if (!std::filesystem::exists(rxPath, alError))
        return;
    TextFenster alWindow(nullptr, String("Version info"), 600, 440);
    std::string alText;
    if (TextFile::Read(rxPath, alText))
        for (const std::string& rlLine : TextFile::SplitLines(alText))
            alWindow.AddLine(String(rlLine));
    alWindow.AnzeigenUndWarten(false);
}
