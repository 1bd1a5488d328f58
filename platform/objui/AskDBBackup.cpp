/*
 * Builds a two-way choice dialog and turns its outcome into one answer code.
 */
#include "platform/objui/AskDBBackup.h"

#include "platform/util/TextSegment.h"

AskDBBackup::AskDBBackup(Window* pxParent, bool axDeleteMarked) : RadioSelectionDialog<short>(pxParent)
{
    TextSegment alTexts("MyAppDBBackup");
    SetText(alTexts[0]);
    GetPrompt().SetText(alTexts[20]);
    AddChoice(alTexts[21], DELETE_FIRST);
    AddChoice(alTexts[22], KEEP_DATA);
    // Selection goes by position in the order added, not by answer value.
    SetSelection(axDeleteMarked ? 0 : 1);
}

short AskDBBackup::Execute()
{
    return RadioSelectionDialog<short>::Execute() ? GetSelection() : short(CANCEL);
}
