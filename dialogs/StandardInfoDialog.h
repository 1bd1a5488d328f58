#pragma once
// The information pane of the standards card index: the standard's
// tolerance and its physical filter.

#include "platform/objui/DBObjectInfoDialog.h"

class StandardInfoDialog : public DBObjectInfoDialog
{
public:
    explicit StandardInfoDialog(Window* pxParent) : DBObjectInfoDialog(pxParent) {}
    ~StandardInfoDialog() override;

    bool HasCustomInfo() const override { return true; }

protected:
    void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) override;
};
