/*
 * Carries out what the model and the windows ask of the main window, mostly by looking up the main
 * window, menu bar, control panel or tab bar and passing the call on. The lookups may give null,
 * for instance before the window exists, and then the simple requests do nothing. The dialogs run
 * modally and their result comes back as a bool. Switching the database chains several steps:
 * list, choice, opening and a new login. Apart from the application reference, the one piece of
 * state is the database chooser, which all instances share.
 */
#include "app/AppFrameServices.h"

#include "app/AppWindow.h"
#include "app/Logo.h"
#include "app/MyApp.h"
#include "app/TintWardenApplicationController.h"
#include "dialogs/MDFilter.h"
#include "dialogs/ObjectTreeNodes.h"
#include "platform/objui/Database.h"
#include "platform/objdb/DBServer.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"
#include "ui/settings/MyModalDialogSADIAG.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "model/SavePresetsDialog.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objui/HueRelay.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/tabs/TabControl.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"
#include "platform/gui/Link.h"
#include "views/print/WindowPrinting.h"

#include <boost/make_shared.hpp>

namespace
{
// The colour-data service's object kinds: the size of its set, measured values, standards.
constexpr unsigned HUE_OBJECT_TYPES = 41;
constexpr unsigned HUE_MEASURED_VALUE = 6;
constexpr unsigned HUE_STANDARD = 19;

// Built on first use and empty until SetDatabaseChooser stores a function. SwitchDatabase tests it
// for emptiness to decide whether the dialog itself is run.
AppFrameServices::DatabaseChooser& Chooser()
{
    static AppFrameServices::DatabaseChooser amChooser;
    return amChooser;
}
} // namespace

void AppFrameServices::SetDatabaseChooser(const DatabaseChooser& rxChooser) { Chooser() = rxChooser; }

void AppFrameServices::RebuildDisplayWindows()
{
    // AppWindow::ModelChanged ignores the hint, so the empty string still gives the full rebuild
    // of bars, display windows and title.
    if (AppWindow* plWindow = rmApp.GetMainWindow())
        plWindow->ModelChanged("");
}

void AppFrameServices::UpdateDisplayWindows() { GetWindowList().UpdateAll(); }

Window* AppFrameServices::ControlPanelWindow() { return GetControlPanel(); }

void AppFrameServices::SetStatusText(int axItem, const String& rxText)
{
    if (AppWindow* plWindow = rmApp.GetMainWindow())
        plWindow->SetStatusText(uint16_t(axItem), rxText);
}

void AppFrameServices::ClearStatusTexts()
{
    if (AppWindow* plWindow = rmApp.GetMainWindow())
        plWindow->ClearStatusTexts();
}

void AppFrameServices::RefreshNavigation()
{
    // The panel and the tab bar are tested separately, so a missing panel does not keep the tabs
    // from being refreshed.
    if (ControlPannel* plPanel = GetControlPanel())
        plPanel->GetNavigationControl().UpdateSampleFields();
    if (TabControl* plTabs = GetTabControl())
        plTabs->Refresh();
}

void AppFrameServices::RefreshControlPanel()
{
    if (ControlPannel* plPanel = GetControlPanel())
        plPanel->Refresh();
}

void AppFrameServices::RefreshTabBar()
{
    if (TabControl* plTabs = GetTabControl())
        plTabs->Refresh();
}

boost::shared_ptr<ModalDialog> AppFrameServices::MakeSavePresetsDialog(String* pxName, bool* pxDefault)
{
    return boost::make_shared<SavePresetsDialog>(rmApp.GetMainWindow(), pxName, pxDefault);
}

void AppFrameServices::PrintActiveWindow() { WindowPrinting::PrintCurrentWindow(); }

void AppFrameServices::PrintAllWindows() { WindowPrinting::PrintAllWindows(); }

void AppFrameServices::PrintScreenCopy()
{
    if (AppWindow* plWindow = rmApp.GetMainWindow())
        WindowPrinting::PrintScreenCopy(*plWindow);
}

// Drops the list's references at once, unlike ForgetWindowsOfRecord, which puts the deletion off.
void AppFrameServices::RemoveAllDisplayWindows() { GetWindowList().Windows().clear(); }

void AppFrameServices::ForgetWindowsOfRecord(const boost::shared_ptr<OpenWindow>& rxRecord)
{
    MyMDIWindowList::WindowVector& rlWindows = GetWindowList().Windows();
    // Keeps the removed windows alive past the erase. Without it, dropping the last reference
    // could delete a window whose own event handler is still on the call stack.
    MyMDIWindowList::WindowVector alGone;
    std::erase_if(rlWindows, [&](const boost::shared_ptr<MyMDIWindow>& rxWindow) {
        // Empty entries stay in the list. With entries A, empty, B and A's record given, the list
        // keeps the empty entry and B.
        if (!rxWindow || rxWindow->GetOpenWindow() != rxRecord)
            return false;
        alGone.push_back(rxWindow);
        return true;
    });
    // The lambda holds its own copy of the references, which outlives this method, and clears it
    // when the asynchronous call arrives. It is mutable because clearing changes that captured
    // copy.
    if (!alGone.empty())
        Link([alGone](void*) mutable {
            alGone.clear();
            return 0L;
        }).CallAsync(nullptr);
}

void AppFrameServices::DispatchJobMenuItem(int axItem)
{
    if (MainMenu* plBar = rmApp.GetMainMenu())
        plBar->GetAuftragMenu().ExecuteCommand(uint16_t(axItem));
}

void AppFrameServices::ClearTabs()
{
    if (TabControl* plTabs = GetTabControl())
        plTabs->ClearTabs();
}

void AppFrameServices::UpdateQuickCompareItems()
{
    if (MainMenu* plBar = rmApp.GetMainMenu())
        plBar->GetAuftragMenu().UpdateQuickCompareItems();
}

bool AppFrameServices::RequestColourData(std::vector<boost::shared_ptr<TPtMesswert>>& rxValues)
{
    // Measured values and standards, as many as the user chooses, refreshed from their source.
    FlagSet alTypes(HUE_MEASURED_VALUE, HUE_OBJECT_TYPES);
    alTypes | HUE_STANDARD;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    // Cancelling or failing leaves rxValues untouched. On success the objects are appended, so
    // entries the caller already had stay in front.
    if (!HueRelay::Instance().GetObject(RegisterTopWindow::GetActiveTopWindow(), alTypes, alChosen, true, true))
        return false;
    // The cast gives null for an object that is no TPtMesswert, and the null is still appended.
    // Callers must test each entry.
    for (const boost::shared_ptr<objectId>& rlObject : alChosen)
        rxValues.push_back(boost::dynamic_pointer_cast<TPtMesswert>(rlObject));
    return true;
}

bool AppFrameServices::ChangeUser()
{
    TintWardenApplicationController* plController = rmApp.GetController();
    return plController && plController->Login();
}

// Answers true only after another database was opened. No controller, no databases, a cancelled
// choice, the current database chosen again and a failed opening all give false.
bool AppFrameServices::SwitchDatabase()
{
    TintWardenApplicationController* plController = rmApp.GetController();
    if (!plController)
        return false;
    const std::string& rlFolder = plController->GetDataFolder();
    const std::vector<std::string> alNames = Database::GetAllDatabases(rlFolder);
    if (alNames.empty())
        return false;
    RadioSelectionDialog<std::string> alChoice(RegisterTopWindow::GetActiveTopWindow());
    String alTitle = TextSegment("ManageDB")[33];
    alTitle.EraseAllChars('~');
    alChoice.SetText(alTitle);
    // Stays empty while no database is open. The paths are compared, not the names, since the name
    // alone does not tell the folder.
    const std::string alCurrent = DBServer::IsOpen() ? DBServer::GetPath() : std::string();
    unsigned short alSelected = 0;
    for (std::size_t i = 0; i < alNames.size(); ++i)
    {
        // The choices are added in the order of alNames, so the loop index serves as the selection
        // index. If the third name is the open database, alSelected becomes 2; without a match the
        // first is preselected.
        alChoice.AddChoice(String(alNames[i]), alNames[i]);
        if (Database::GetPath(rlFolder, alNames[i]) == alCurrent)
            alSelected = static_cast<unsigned short>(i);
    }
    alChoice.SetSelection(alSelected);
    if (!(Chooser() ? Chooser()(alChoice) : alChoice.Execute()))
        return false;
    const std::string alName = alChoice.GetSelection();
    // Choosing the open database again ends here, without reopening it or asking for a new login.
    if (Database::GetPath(rlFolder, alName) == alCurrent)
        return false;
    ObjectOpenDB alDatabase(String(alName), plController->GetUIProvider(), rlFolder);
    if (!alDatabase.SetDatabase(alName))
        return false;
    // The users and their rights live in the database.
    plController->Login();
    return true;
}

void AppFrameServices::UpdateTitle()
{
    if (AppWindow* plWindow = rmApp.GetMainWindow())
        plWindow->UpdateTitle();
}

void AppFrameServices::ShowAboutBox(bool axBuildStamp)
{
    Window* plParent = RegisterTopWindow::GetActiveTopWindow();
    // The build stamp comes in a box of its own, and the about box opens after that one is closed.
    if (axBuildStamp)
        InfoBox(plParent, String(__DATE__ ", " __TIME__)).Execute();
    Logo alAbout(plParent);
    alAbout.PlaceControl(true, Point(560, 330));
    alAbout.Execute();
}

bool AppFrameServices::RunFilterDialog()
{
    ControlPannel* plPanel = GetControlPanel();
    // Declared outside the block so that the result survives the dialog, which is destroyed before
    // the panel and the display windows are updated.
    bool alOk = false;
    {
        MDFilter alDialog(rmApp.GetModel(), plPanel);
        alOk = alDialog.Execute() == 1;
    }
    // After OK and Cancel alike.
    if (plPanel)
        plPanel->UpdateSampleInfo();
    GetWindowList().UpdateAll();
    return alOk;
}

bool AppFrameServices::RunDisplayActivationDialog()
{
    MyModalDialogSADIAG alDialog(rmApp.GetMainWindow(), rmApp.GetModel());
    return alDialog.Execute() == 1;
}

bool AppFrameServices::SendPartnerMessage(int axMessage, const MyMemoryBlock& rxBlock, int axWaitMode)
{
    return CommunicationSettings::GetCommunicationSettings().SendToOrvana(static_cast<unsigned short>(axMessage),
                                                                          rxBlock, axWaitMode);
}
