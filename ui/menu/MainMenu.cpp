#include "ui/menu/MainMenu.h"

#include "ui/menu/AuftragMenu.h"

MainMenu::MainMenu() : pmAuftragMenu(std::make_unique<AuftragMenu>())
{
    InsertItem(File, amSharedTexts[0]);
    InsertItem(Edit, amTexts[1]);
    InsertItem(Job, amTexts[0]);
    InsertItem(CxF, String("CxF"));
    InsertItem(Database, amSharedTexts[1]);
    InsertItem(Settings, amSharedTexts[2]);
    InsertItem(Window, amSharedTexts[3]);
    InsertItem(Help, amSharedTexts[4], MIB_HELP);
    ChangePopupMenu(Job, pmAuftragMenu.get());
}

MainMenu::~MainMenu()
{
    ChangePopupMenu(Job, nullptr);
}

void MainMenu::EnableEntries()
{
    // The other popups are not built yet; their entries stay disabled.
    for (uint16_t alPos = 0; alPos < GetItemCount(); ++alPos)
        EnableItem(GetItemId(alPos), GetItemId(alPos) == Job);
}
