#pragma once
// The information pane beside a list of database objects: the object's name
// and a block of content lines under a title, filled by the subclass for
// each object shown.

#include "platform/gui/Link.h"
#include "platform/gui/Button.h"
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
    // Further named blocks below the content, each with its lines; a block
    // added again is emptied. Their texts follow the content in the list.
    void AddContentBlock(const std::string& rxName, int axLines);
    void SetContent(const std::string& rxName, const std::vector<std::string>& rxLines);
    // The lines of a block; empty for a block not added.
    std::vector<std::string> GetBlockContent(const std::string& rxName) const;
    // The object shown last; empty after an empty pointer.
    const boost::shared_ptr<objectId>& GetShownObject() const { return pmShown; }
    // The lines of the pane's list as shown, content and blocks.
    std::vector<String> GetShownLines() const;
    // The pane's information button runs the link; without one it is hidden.
    void SetInfoLink(const Link& rxLink);
    PushButton& GetInfoButton() { return amInfoButton; }

protected:
    // Fills name and content for the object (never empty).
    virtual void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) = 0;

private:
    void FillContent();
    long InfoButtonHdl(void*);

    struct Block
    {
        std::string amName;
        std::vector<std::string> amLines;
    };
    FixedText amNameText;
    FixedText amTitleText;
    ListBox amContent;
    std::string amName;
    std::string amTitle;
    std::vector<std::string> amLines;
    std::vector<Block> amBlocks;
    PushButton amInfoButton;
    Link amInfoLink;
    boost::shared_ptr<objectId> pmShown;
};
