#pragma once
// The menu bar of the main window: file, edit, job, CxF, database, settings,
// window and help, in that order. It is built anew after every login, as its
// items follow the user's rights.

#include "platform/gui/Menu.h"
#include "platform/util/TextSegment.h"

#include <cstdint>
#include <memory>

class AuftragMenu;
class CxFMenu;
class DatabaseMenu;
class EditMenu;
class FileMenu;
class HelpMenu;
class SettingsMenu;
class WindowMenu;

class MainMenu : public MenuBar
{
public:
    enum : uint16_t { File = 1, Job = 2, Database = 3, Settings = 4, Window = 5, Help = 6, Edit = 7, CxF = 8 };

    MainMenu();
    ~MainMenu() override;

    AuftragMenu& GetAuftragMenu() { return *pmAuftragMenu; }
    FileMenu& GetFileMenu() { return *pmFileMenu; }
    EditMenu& GetEditMenu() { return *pmEditMenu; }
    CxFMenu& GetCxFMenu() { return *pmCxFMenu; }
    DatabaseMenu& GetDatabaseMenu() { return *pmDatabaseMenu; }
    SettingsMenu& GetSettingsMenu() { return *pmSettingsMenu; }
    WindowMenu& GetWindowMenu() { return *pmWindowMenu; }
    HelpMenu& GetHelpMenu() { return *pmHelpMenu; }
    // Enables every entry of the bar.
    void EnableEntries();

private:
    TextSegment amSharedTexts{String("SharedMenuBar")};
    TextSegment amTexts{String("MenuBar")};
    std::unique_ptr<FileMenu> pmFileMenu;
    std::unique_ptr<EditMenu> pmEditMenu;
    std::unique_ptr<AuftragMenu> pmAuftragMenu;
    std::unique_ptr<CxFMenu> pmCxFMenu;
    std::unique_ptr<DatabaseMenu> pmDatabaseMenu;
    std::unique_ptr<SettingsMenu> pmSettingsMenu;
    std::unique_ptr<WindowMenu> pmWindowMenu;
    std::unique_ptr<HelpMenu> pmHelpMenu;
};
