/*
 * Puts the restore's two questions to the user in dialogs, unless Install has set another object,
 * which Get then hands out in place of the default one.
 */
#include "exchange/backup/RestoreQuestions.h"

#include "platform/objui/AskDBBackup.h"
#include "platform/objui/RadioSelectionDialog.h"

namespace
{
boost::shared_ptr<RestoreQuestions>& Installed()
{
    static boost::shared_ptr<RestoreQuestions> agQuestions;
    return agQuestions;
}
} // namespace

short RestoreQuestions::AskRestoreMode(Window* pxParent)
{
    AskDBBackup alDialog(pxParent, false);
    return alDialog.Execute();
}

bool RestoreQuestions::AskOwners(Window* pxParent, const String& rxCaption, const String& rxPrompt,
                                 const String& rxKeep, const String& rxMine, bool& rxKeepOwners)
{
    RadioSelectionDialog<bool> alDialog(pxParent);
    alDialog.SetText(rxCaption);
    alDialog.GetPrompt().SetText(rxPrompt);
    alDialog.AddChoice(rxKeep, true);
    alDialog.AddChoice(rxMine, false);
    // Preselects the first choice added, keeping the owners.
    alDialog.SetSelection(0);
    // On cancel rxKeepOwners stays untouched, so it counts only after true.
    if (!alDialog.Execute())
        return false;
    rxKeepOwners = alDialog.GetSelection();
    return true;
}

RestoreQuestions& RestoreQuestions::Get()
{
    static RestoreQuestions agDialogs;
    // Looked up on each call: a reference from here must not be held across an Install, which lets
    // go of the object installed before.
    return Installed() ? *Installed() : agDialogs;
}

void RestoreQuestions::Install(const boost::shared_ptr<RestoreQuestions>& rxQuestions)
{
    Installed() = rxQuestions;
}
