/*
 * Fills a card index from the database or from a given list, and runs it for choosing or managing
 * objects. DoQuery stores the filtered objects and Refresh then shows them, so each path that
 * changes the content calls the two in that order, and the dialog starts only afterwards.
 */
#include "platform/objui/SelectObjectsDB.h"

#include "platform/base/WaitHandler.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/ConfirmDialog.h"

#include <algorithm>

SelectObjectsDB::SelectObjectsDB(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool axMultiSelect,
                                 long axFlags, bool axShowsSortInfo, int axWidth, int axHeight)
    : SelectObjects(pxParent, rxTitle, rxHelp, axMultiSelect, axFlags, axShowsSortInfo, axWidth, axHeight)
{
}

SelectObjectsDB::~SelectObjectsDB() = default;

void SelectObjectsDB::DoQuery()
{
    WaitHandler alWait;
    Objects alObjects = amGiven;
    // With no given objects and class 0, the value before SetClassType, nothing is read and the
    // list becomes empty.
    if (alObjects.empty() && GetClassType() != 0)
        DB::Instance().GetAllCurrentObjects(alObjects, GetClassType(), true);
    std::erase_if(alObjects, [this](const boost::shared_ptr<objectId>& rxObject) { return !MatchFilter(*rxObject); });
    SetShownObjects(alObjects);
}

void SelectObjectsDB::DoDelete()
{
    Objects alSelected;
    GetSelected(alSelected, PT_WRITE_LOCK);
    // The callback drops the row locks before the list is read again; the release after this call
    // covers a callback that did not run.
    DeleteConfirmedObjects(this, alSelected, [this] {
        ReleaseLocks();
        DoQuery();
        Refresh(false);
    });
    ReleaseLocks();
}

void SelectObjectsDB::ResetObjects(const Objects& rxObjects)
{
    amGiven = rxObjects;
    DoQuery();
    Refresh(false);
}

bool SelectObjectsDB::getSelectedObject(ClassIDTYPE axClassID, Objects& rxChosen, PtLockMode axMode)
{
    rxChosen.clear();
    SetClassType(axClassID, IsDBLoadedWithQuery());
    DoQuery();
    Refresh(false);
    if (Execute() == 0)
        return false;
    // Objects locked elsewhere are left out under PT_WRITE_LOCK, so the result can be false even
    // after OK.
    GetSelected(rxChosen, axMode);
    return !rxChosen.empty();
}

void SelectObjectsDB::ManageObjects(ClassIDTYPE axClassID)
{
    SetClassType(axClassID, IsDBLoadedWithQuery());
    DoQuery();
    Refresh(false);
    Execute();
}
