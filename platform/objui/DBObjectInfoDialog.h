#pragma once
// The information pane beside a list of database objects: the object's name
// and a block of content lines under a title, filled by the subclass for
// each object shown.

#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>

#include <string>
#include <vector>

class objectId;

class DBObjectInfoDialog : public ModelessDialog
{
public:
    explicit DBObjectInfoDialog(Window* pxParent);
    ~DBObjectInfoDialog() override;

    // Shows the object; an empty pointer empties the pane.
    void ShowObject(const boost::shared_ptr<objectId>& rxObject);
    virtual bool HasCustomInfo() const { return true; }
    void Resize() override;

    void SetName(const std::string& rxName);
    void SetObjectContent(const std::string& rxTitle, const std::vector<std::string>& rxLines);
    const std::string& GetName() const { return amName; }
    const std::string& GetContentTitle() const { return amTitle; }
    const std::vector<std::string>& GetContentLines() const { return amLines; }

protected:
    // Fills name and content for the object (never empty).
    virtual void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) = 0;

private:
    FixedText amNameText;
    FixedText amTitleText;
    ListBox amContent;
    std::string amName;
    std::string amTitle;
    std::vector<std::string> amLines;
};
