#pragma once
// The menu bar of the main window: file, edit, job, CxF, database, settings,
// window and help, in that order. It is built anew after every login, as its
// items follow the user's rights.

#include "platform/gui/Menu.h"
#include "platform/util/TextSegment.h"

#include <cstdint>
#include <memory>

class AuftragMenu;

class MainMenu : public MenuBar
{
public:
    enum : uint16_t { File = 1, Job = 2, Database = 3, Settings = 4, Window = 5, Help = 6, Edit = 7, CxF = 8 };

    MainMenu();
    ~MainMenu() override;

    AuftragMenu& GetAuftragMenu() { return *pmAuftragMenu; }
    // Enables the entries whose popups are built.
    void EnableEntries();

private:
    TextSegment amSharedTexts{String("SharedMenuBar")};
    TextSegment amTexts{String("MenuBar")};
    std::unique_ptr<AuftragMenu> pmAuftragMenu;
};
