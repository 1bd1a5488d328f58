/*
 * Asks before an operation on a list of objects and, for deletion, also carries it out.
 * DeleteConfirmedObjects puts its question through ConfirmDialog, then deletes one object after
 * another and gathers the refusals, so that one failure does not stop the rest.
 */
#include "platform/objui/ConfirmDialog.h"

#include "platform/base/Boxes.h"
#include "platform/objdb/WriteRefusal.h"
#include "platform/util/TextSegment.h"

namespace
{
// Longer lists are cut off with "…" so that the box stays on the screen.
constexpr size_t MAX_LINES = 20;
} // namespace

ConfirmDialog::ConfirmDialog(Window* pxParent, const String& rxQuestion) : pmParent(pxParent), amQuestion(rxQuestion)
{
}

String ConfirmDialog::MakeText(const std::vector<boost::shared_ptr<objectId>>& rxObjects) const
{
    String alText = amQuestion;
    for (size_t i = 0; i < rxObjects.size() && i < MAX_LINES; ++i)
        alText += String("\n") + rxObjects[i]->GetBezeichnung();
    // Exactly 20 objects are listed in full; with 25 the first 20 names are followed by the
    // ellipsis line.
    if (rxObjects.size() > MAX_LINES)
        alText += String("\n…");
    return alText;
}

bool ConfirmDialog::DoConfirm(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    if (rxObjects.empty())
        return true;
    QueryBox alBox(pmParent, WB_YES_NO, MakeText(rxObjects));
    alBox.SetText(TextSegment("SelectObjects")[14]);
    return alBox.Execute() == RET_YES;
}

int DeleteConfirmedObjects(Window* pxParent, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                           const std::function<void()>& axDeleted)
{
    if (rxObjects.empty())
        return 0;
    const TextSegment alTexts("SelectObjects");
    if (!ConfirmDialog(pxParent, alTexts[15]).DoConfirm(rxObjects))
        return 0;
    int alDeleted = 0;
    String alFailed;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        if (const PtErrorCode alCode = rlObject->Delete(); alCode == PT_OK)
            ++alDeleted;
        else
            alFailed += String("\n") + WriteRefusal::OfObject(*rlObject, alCode);
    }
    // Runs before the error box, so the caller's follow-up does not wait for the user to close it.
    // It also runs when every deletion failed.
    if (axDeleted)
        axDeleted();
    if (!alFailed.IsEmpty())
        ErrorBox(pxParent, WB_OK, alTexts[16] + alFailed).Execute();
    return alDeleted;
}
