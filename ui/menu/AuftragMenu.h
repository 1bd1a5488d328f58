#pragma once
// The job menu of the menu bar: new, open and recent jobs, repeat, close and
// edit, QuickCompare, the sample, view-mode and print popups. Its items are
// those of the user's rights; the commands run through the job handler.

#include "platform/gui/Menu.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"
#include "ui/menu/JobMenuPopups.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class AuftragId;

class AuftragMenu : public TORVELMenu
{
public:
    enum : uint16_t
    {
        NewJob = 1, OpenJob = 2, RepeatJob = 3, CloseJob = 4, EditJob = 5, Samples = 6, ViewMode = 7,
        Activation = 8, Print = 9, QuickCompare = 11, NewJobFromCxF = 12, StoreQuickCompare = 13
    };

    AuftragMenu();
    ~AuftragMenu() override;

    // Runs one job-menu command; a second one while a command runs does
    // nothing. Always 0.
    long ExecuteCommand(uint16_t axId);
    void UpdateQuickCompareItems();

    long SelectHdl(void* pxMenu);
    long OpenMenuActivateHdl(void* pxMenu);
    long ActivateHdl(void* pxMenu);
    long DeactivateHdl(void* pxMenu);

    SampleMenu& GetSampleMenu() { return amSampleMenu; }
    AnzeigeModusMenu& GetAnzeigeModusMenu() { return amAnzeigeModusMenu; }
    DruckenMenu& GetDruckenMenu() { return amDruckenMenu; }
    PopupMenu& GetOpenJobMenu() { return amOpenJobMenu; }

private:
    TextSegment amTexts{String("JobMenu")};
    SampleMenu amSampleMenu;
    AnzeigeModusMenu amAnzeigeModusMenu;
    DruckenMenu amDruckenMenu;
    PopupMenu amOpenJobMenu;
};
