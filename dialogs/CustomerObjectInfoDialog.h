#pragma once
// The information pane beside a list of customers: the customer's name and
// its jobs' names in the order the job query gives them.

#include "platform/objui/DBObjectInfoDialog.h"

class CustomerObjectInfoDialog : public DBObjectInfoDialog
{
public:
    explicit CustomerObjectInfoDialog(Window* pxParent) : DBObjectInfoDialog(pxParent) {}
    ~CustomerObjectInfoDialog() override;

protected:
    void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) override;
};
