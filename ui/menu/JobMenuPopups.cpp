/*
 * Builds the sample, view mode and print popups and passes their picks to the job handler. Sample
 * and print picks share one path: a table maps the item id to a JobHandler method, and
 * RunMenuCommand calls it under its one-at-a-time rule. The view mode popup bypasses that path,
 * calling the handler directly and setting its check marks from the open job each time it opens.
 */
#include "ui/menu/JobMenuPopups.h"

#include "domain/Auftrag.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/base/WaitHandler.h"
#include "platform/gui/KeyCode.h"
#include "platform/users/AccessRights.h"
#include "ui/menu/DisabledFunctions.h"
#include "ui/menu/MenuCommand.h"

namespace
{
struct JobCommand
{
    uint16_t amId;
    // A pointer to a member function without arguments, called on the JobHandler singleton.
    void (JobHandler::*pmCommand)();
};

// Sample and print commands need an open job. An id outside the table runs
// nothing but still takes its turn.
template <size_t N>
void RunJobCommand(const char* pxName, void* pxMenu, const JobCommand (&rxTable)[N])
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu || !JobHandler::GetCurrentJob())
        return;
    // The id is read before the command starts and captured by value, so the command does not
    // touch the menu again.
    const uint16_t alId = plMenu->GetCurItemId();
    // The table may be captured by reference because RunMenuCommand calls the function before it
    // returns. Its result is dropped, so a pick made while another command runs is ignored without
    // notice.
    RunMenuCommand(pxName, [alId, &rxTable] {
        for (const JobCommand& rlEntry : rxTable)
            if (rlEntry.amId == alId)
                (JobHandler::Instance().*rlEntry.pmCommand)();
    });
}

// Matched by id, not by position, so the rows may stand in any order. A new sample item needs a
// row here, or picking it does nothing.
const JobCommand cgSampleCommands[] = {
    {SampleMenu::Measure, &JobHandler::MeasureSample},
    {SampleMenu::FromHueRelay, &JobHandler::MeasureFromHueRelay},
    {SampleMenu::DeleteCurrent, &JobHandler::DeleteCurrentSample},
    {SampleMenu::DeleteLast, &JobHandler::DeleteLastSamples},
    {SampleMenu::DeleteFromTo, &JobHandler::DeleteSamplesFromTo},
    {SampleMenu::Filter, &JobHandler::EditMeasurementFilter},
};

const JobCommand cgPrintCommands[] = {
    {DruckenMenu::ScreenCopy, &JobHandler::PrintScreenCopy},
    {DruckenMenu::ActiveWindow, &JobHandler::PrintCurrentWindow},
    {DruckenMenu::AllWindows, &JobHandler::PrintAllWindows},
};
} // namespace

SampleMenu::SampleMenu()
{
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Samples_Measure()))
    {
        InsertItem(Measure, amTexts[0]);
        ChangeAccelKey(Measure, KeyCode(KEY_F1 + 1, 0));
    }
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Samples_HueRelay()))
    {
        InsertItem(FromHueRelay, amTexts[2]);
        ChangeAccelKey(FromHueRelay, KeyCode(KEY_F1 + 2, 0));
    }
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Samples_Delete()))
    {
        InsertItem(DeleteCurrent, amTexts[1]);
        InsertItem(DeleteLast, amTexts[3]);
        InsertItem(DeleteFromTo, amTexts[4]);
    }
    // Inserted whatever rights the user holds.
    InsertItem(Filter, amTexts[5]);
    // Any nonzero value disables the deletions, with no mask to the low 8 bits: 256 disables them
    // here, whereas IsOffered would count it as 0. A value that reads 0 is written back as a plain
    // 0.
    if (DisabledFunctions::Read("DeleteSample") != 0)
        for (uint16_t alId : {DeleteCurrent, DeleteLast, DeleteFromTo})
            EnableItem(alId, false);
    else
        DisabledFunctions::Write("DeleteSample", 0);
    PushSelectHdl(Link(this, &SampleMenu::SelectHdl));
}

SampleMenu::~SampleMenu() = default;

long SampleMenu::SelectHdl(void* pxMenu)
{
    RunJobCommand("SampleMenu", pxMenu, cgSampleCommands);
    return 0;
}

AnzeigeModusMenu::AnzeigeModusMenu()
{
    InsertItem(JobMode, amTexts[0]);
    InsertItem(SeriesMode, amTexts[1]);
    PushSelectHdl(Link(this, &AnzeigeModusMenu::SelectHdl));
    PushActivateHdl(Link(this, &AnzeigeModusMenu::ActivateHdl));
}

AnzeigeModusMenu::~AnzeigeModusMenu() = default;

long AnzeigeModusMenu::SelectHdl(void* pxMenu)
{
    // A null menu gives id 0, which matches neither mode.
    const uint16_t alId = pxMenu ? static_cast<Menu*>(pxMenu)->GetCurItemId() : 0;
    if (alId == JobMode)
        ChangeViewMode(0);
    else if (alId == SeriesMode)
        ChangeViewMode(1);
    return 0;
}

long AnzeigeModusMenu::ActivateHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    // With no job open the check marks stay as they were.
    if (!plMenu || !plJob)
        return 0;
    const int alMode = int(plJob->GetEditingMode());
    // Each mark is set on its own, so mode 1 clears the first and sets the second, and a mode
    // other than 0 or 1 clears both.
    plMenu->CheckItem(JobMode, alMode == 0);
    plMenu->CheckItem(SeriesMode, alMode == 1);
    return 0;
}

void AnzeigeModusMenu::ChangeViewMode(int axMode)
{
    // Lives until the function returns and so spans the whole mode change.
    WaitHandler alWait(true);
    JobHandler::Instance().SetViewMode(axMode);
}

DruckenMenu::DruckenMenu()
{
    InsertItem(ScreenCopy, amTexts[0]);
    InsertItem(ActiveWindow, amTexts[1]);
    ChangeAccelKey(ActiveWindow, KeyCode(KEYFUNC_PRINT));
    InsertItem(AllWindows, amTexts[2]);
    PushSelectHdl(Link(this, &DruckenMenu::SelectHdl));
}

DruckenMenu::~DruckenMenu() = default;

long DruckenMenu::SelectHdl(void* pxMenu)
{
    RunJobCommand("DruckenMenu", pxMenu, cgPrintCommands);
    return 0;
}
