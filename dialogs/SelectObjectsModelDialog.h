#pragma once
// The card index over a selection model: the model gives the title, the
// help, the functions, the way of choosing, the filter list, the search
// filter and the objects listed; the dialog hands the highlighted objects
// back to the model and lets it delete objects. It is a view of the model
// while it lives: every change the model announces refreshes the list.

#include "platform/objui/SelectObjects.h"
#include "platform/util/AbstractModalView.h"

class SelectObjectsModel;

class SelectObjectsModelDialog : public SelectObjects, public AbstractModalView
{
public:
    // The parent is the active top window; the model must outlive the dialog.
    explicit SelectObjectsModelDialog(SelectObjectsModel& rxModel);
    ~SelectObjectsModelDialog() override;

    // The button flags of the model's functions and selection mode.
    static long GetButtonFlags(SelectObjectsModel& rxModel);
    long FilterSelectHdl(void*);

    void DoDelete() override;
    void DoSearch() override;
    long HighlightItemHdl(ListBox* pxList) override;

    // Lays out, fills the list and runs the dialog; on OK in modes 1 and 2
    // the chosen objects go to the model.
    bool ExecuteView() override;
    // Selects the model's filter, lists the model's objects afresh.
    void Refresh(bool axKeepSelection) override;

protected:
    void ModelChanged() override;
    SelectObjectsModel& GetModel() { return rmSelectModel; }

private:
    SelectObjectsModel& rmSelectModel;
};
