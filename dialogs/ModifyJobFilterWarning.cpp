/*
 * Tells the user in an error box that a colour's filter does not fit the job. The query goes
 * through the notification and then refuses, so both entry points show the same text from
 * MakeText.
 */
#include "dialogs/ModifyJobFilterWarning.h"

#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"

String ModifyJobFilterWarning::MakeText(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired)
{
    String alText = TextSegment(String("AuftragAendernWin"))[30];
    // The placeholders must be spelled exactly as in text 30.
    StringHelpers::Replace(alText, String("%CURRENTFILTER%"), rxCurrent.GetShownName());
    StringHelpers::Replace(alText, String("%REQUIREDFILTER%"), rxRequired.GetShownName());
    return alText;
}

bool ModifyJobFilterWarning::QueryWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired)
{
    NotifyWrongFilter(rxCurrent, rxRequired);
    return false;
}

void ModifyJobFilterWarning::NotifyWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired)
{
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, MakeText(rxCurrent, rxRequired)).Execute();
}
