#pragma once
// The restore's question: delete the present data first, or keep them.

#include "platform/objui/RadioSelectionDialog.h"

class AskDBBackup : public RadioSelectionDialog<short>
{
public:
    enum Answer : short
    {
        CANCEL = 0,
        DELETE_FIRST = 1,
        KEEP_DATA = 2
    };
    // axDeleteMarked marks "delete first", else "keep" is marked.
    AskDBBackup(Window* pxParent, bool axDeleteMarked);
    // DELETE_FIRST, KEEP_DATA or CANCEL.
    short Execute();
};
