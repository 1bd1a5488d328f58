// Language::InitListBox: the list of the languages present, for the device setup.

#include "platform/gui/ListBox.h"
#include "platform/util/Language.h"

void Language::InitListBox(ListBox& rxList)
{
    rxList.Clear();
    const Language* plLanguage = Instance();
    if (!plLanguage)
        return;
    for (const LanguageFile& rlFile : plLanguage->GetLanguageFiles())
        rxList.InsertEntry(String(rlFile.amName));
    const int alPosition = plLanguage->GetLanguagePosition();
    if (alPosition >= 0)
        rxList.SelectEntryPos(uint16_t(alPosition));
    else
        rxList.SetNoSelection();
}
