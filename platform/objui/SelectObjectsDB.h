#pragma once
// The card index over the database: it lists every readable object of its
// class that passes the search filter, or the objects given to it, and
// deletes the highlighted ones after a confirmation.

#include "platform/objui/SelectObjects.h"

class SelectObjectsDB : public SelectObjects
{
public:
    SelectObjectsDB(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool axMultiSelect, long axFlags,
                    bool axShowsSortInfo, int axWidth, int axHeight);
    ~SelectObjectsDB() override;

    // Reads the objects of the class afresh, unless ResetObjects gave them.
    void DoQuery() override;
    void DoDelete() override;
    // Shows these objects in place of the class's; an empty list returns
    // to the database's objects.
    void ResetObjects(const Objects& rxObjects);
    // Runs the card index over the class for choosing: true and the chosen
    // objects (with PT_WRITE_LOCK each locked until the card index goes or
    // chooses again) when the user ended it with objects highlighted.
    bool getSelectedObject(ClassIDTYPE axClassID, Objects& rxChosen, PtLockMode axMode);
    // Runs the card index over the class for managing its objects.
    void ManageObjects(ClassIDTYPE axClassID);
    virtual bool IsDBLoadedWithQuery() { return true; }

protected:
    // The objects DoQuery filters next, without listing them yet.
    void SetGivenObjects(const Objects& rxObjects) { amGiven = rxObjects; }

private:
    Objects amGiven;
};
