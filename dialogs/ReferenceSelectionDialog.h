#pragma once
// The card index in which the user chooses a reference from one palette of
// a CxF3 document; when no reference of the measuring condition's filter is
// left, the list is disabled and names the filter.

#include "dialogs/SelectObjectsModelDialog.h"

class ReferenceSelectionModel;

class ReferenceSelectionDialog : public SelectObjectsModelDialog
{
public:
    explicit ReferenceSelectionDialog(ReferenceSelectionModel& rxModel);
    ~ReferenceSelectionDialog() override;

    bool ExecuteView() override;
    void ModelChanged() override;

private:
    ReferenceSelectionModel& rmModel;
};
