#pragma once
// The information pane of the job card index: the job's name, its series in
// the job's order and the physical filter of its measuring condition.

#include "platform/objui/DBObjectInfoDialog.h"

class AuftragObjectInfoDialog : public DBObjectInfoDialog
{
public:
    explicit AuftragObjectInfoDialog(Window* pxParent);
    ~AuftragObjectInfoDialog() override;

    bool HasCustomInfo() const override { return true; }

    // The name of the pane's block of the physical filter.
    static const std::string FILTER_BLOCK;

protected:
    void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) override;
};
