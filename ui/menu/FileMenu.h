#pragma once
// The file menu of the menu bar: printer setup, the database backup popup,
// the user change, the hand-over to the formulation program and exit. Its
// items are those of the user's rights.

#include "platform/gui/Menu.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

// Backup (2) and restore (1) of the database, by the user's rights.
class DBBackupMenu : public TORVELMenu
{
public:
    enum : uint16_t { Restore = 1, Backup = 2 };

    DBBackupMenu();
    ~DBBackupMenu() override;
    long SelectHdl(void* pxMenu);

private:
    TextSegment amTexts{String("DBBackupMenu")};
};

class FileMenu : public PopupMenu
{
public:
    enum : uint16_t { Exit = 1, PrinterSetup = 2, BackupPopup = 4, ChangeUser = 6, Formulation = 7 };

    FileMenu();
    ~FileMenu() override;
    long SelectHdl(void* pxMenu);
    long ActivateHdl(void* pxMenu);

    DBBackupMenu& GetBackupMenu() { return amBackupMenu; }

private:
    TextSegment amTexts{String("FileMenu")};
    DBBackupMenu amBackupMenu;
};
