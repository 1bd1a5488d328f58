/*
 * Assembles the menu bar from eight popups that it owns through unique_ptr. The popups are built
 * first, then the entries are inserted in display order, and last each popup is hooked to its
 * entry by id. The bar itself holds plain pointers, so the destructor unhooks them before the
 * popups go.
 */
#include "ui/menu/MainMenu.h"

#include "ui/menu/AuftragMenu.h"
#include "ui/menu/CxFMenu.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/EditMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/HelpMenu.h"
#include "ui/menu/SettingsMenu.h"
#include "ui/menu/WindowMenu.h"

MainMenu::MainMenu()
    : pmFileMenu(std::make_unique<FileMenu>()), pmEditMenu(std::make_unique<EditMenu>()),
      pmAuftragMenu(std::make_unique<AuftragMenu>()), pmCxFMenu(std::make_unique<CxFMenu>()),
      pmDatabaseMenu(std::make_unique<DatabaseMenu>()), pmSettingsMenu(std::make_unique<SettingsMenu>()),
      pmWindowMenu(std::make_unique<WindowMenu>()), pmHelpMenu(std::make_unique<HelpMenu>())
{
    InsertItem(File, amSharedTexts[0]);
    InsertItem(Edit, amTexts[1]);
    InsertItem(Job, amTexts[0]);
    InsertItem(CxF, String("CxF"));
    InsertItem(Database, amSharedTexts[1]);
    InsertItem(Settings, amSharedTexts[2]);
    InsertItem(Window, amSharedTexts[3]);
    InsertItem(Help, amSharedTexts[4], MIB_HELP);
    // An entry must be inserted before its popup is attached, since the id is what links them.
    ChangePopupMenu(File, pmFileMenu.get());
    ChangePopupMenu(Edit, pmEditMenu.get());
    ChangePopupMenu(Job, pmAuftragMenu.get());
    ChangePopupMenu(CxF, pmCxFMenu.get());
    ChangePopupMenu(Database, pmDatabaseMenu.get());
    ChangePopupMenu(Settings, pmSettingsMenu.get());
    ChangePopupMenu(Window, pmWindowMenu.get());
    ChangePopupMenu(Help, pmHelpMenu.get());
}

MainMenu::~MainMenu()
{
    // The members are destroyed before the MenuBar base, which would otherwise be left with
    // pointers to deleted popups.
    for (uint16_t alId : {File, Edit, Job, CxF, Database, Settings, Window, Help})
        ChangePopupMenu(alId, nullptr);
}

void MainMenu::EnableEntries()
{
    // Positions and ids differ, for example position 1 holds Edit with id 7, so each position is
    // translated first.
    for (uint16_t alPos = 0; alPos < GetItemCount(); ++alPos)
        EnableItem(GetItemId(alPos), true);
}
