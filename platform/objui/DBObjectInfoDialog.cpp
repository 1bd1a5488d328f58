/*
 * Keeps the pane's texts as plain data and rebuilds the visible list from them whenever they
 * change. ShowObject remembers the object and lets the subclass supply its texts through the
 * setters, which end in FillContent. The information link also affects the layout, because the
 * list gives up room for the button only while a link is set.
 */
#include "platform/objui/DBObjectInfoDialog.h"

#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"

namespace
{
constexpr long cgMargin = 8;
constexpr long cgLine = 18;
constexpr long cgButtonHeight = 26;
} // namespace

DBObjectInfoDialog::DBObjectInfoDialog(Window* pxParent)
    : ModelessDialog(pxParent), amNameText(this), amTitleText(this), amContent(this), amInfoButton(this)
{
    SetOutputSizePixel(Size(260, 240));
    amInfoButton.SetText(TextSegment("SelectObjects")[8]);
    amInfoButton.SetClickHdl(Link(this, &DBObjectInfoDialog::InfoButtonHdl));
    amInfoButton.Hide();
    amNameText.Show();
    amTitleText.Show();
    amContent.Show();
    // Gives the controls their first positions; no link is set yet, so the list gets the full
    // height.
    Resize();
}

DBObjectInfoDialog::~DBObjectInfoDialog() = default;

void DBObjectInfoDialog::ShowObject(const boost::shared_ptr<objectId>& rxObject)
{
    // Set before the subclass is called, so GetShownObject already returns the new object inside
    // ShowCustomInfo.
    pmShown = rxObject;
    if (!rxObject)
    {
        SetName(std::string());
        SetObjectContent(std::string(), {});
        return;
    }
    ShowCustomInfo(rxObject);
}

// At a height of 240 the list starts at 8 + 36 + 8 = 52 and is 180 high without a link. With one,
// 34 are taken off: the list ends at 198 and the button starts at 206. The lower limit of 0 keeps
// sizes from going negative in a very small window.
void DBObjectInfoDialog::Resize()
{
    const Size alArea = GetOutputSizePixel();
    const long alWidth = std::max(0L, alArea.Width() - 2 * cgMargin);
    amNameText.SetPosSizePixel(Point(cgMargin, cgMargin), Size(alWidth, cgLine));
    amTitleText.SetPosSizePixel(Point(cgMargin, cgMargin + cgLine + 4), Size(alWidth, cgLine));
    const long alTop = cgMargin + 2 * cgLine + 8;
    const long alBottom = amInfoLink.IsSet() ? cgButtonHeight + cgMargin : 0;
    amContent.SetPosSizePixel(Point(cgMargin, alTop),
                              Size(alWidth, std::max(0L, alArea.Height() - alTop - cgMargin - alBottom)));
    amInfoButton.SetPosSizePixel(Point(cgMargin, alArea.Height() - cgMargin - cgButtonHeight),
                                 Size(std::min(alWidth, 120L), cgButtonHeight));
}

void DBObjectInfoDialog::SetName(const std::string& rxName)
{
    amName = rxName;
    amNameText.SetText(String(rxName));
}

void DBObjectInfoDialog::SetObjectContent(const std::string& rxTitle, const std::vector<std::string>& rxLines)
{
    amTitle = rxTitle;
    amLines = rxLines;
    amTitleText.SetText(String(rxTitle));
    FillContent();
}

// A known block keeps its place among the blocks and only loses its lines. A new one goes to the
// end and has no lines yet, so the list needs no refill.
void DBObjectInfoDialog::AddContentBlock(const std::string& rxName, int)
{
    for (Block& rlBlock : amBlocks)
        if (rlBlock.amName == rxName)
        {
            rlBlock.amLines.clear();
            FillContent();
            return;
        }
    amBlocks.push_back({rxName, {}});
}

// Blocks are found by name, and lines for a name not added before are dropped: AddContentBlock
// must come first.
void DBObjectInfoDialog::SetContent(const std::string& rxName, const std::vector<std::string>& rxLines)
{
    for (Block& rlBlock : amBlocks)
        if (rlBlock.amName == rxName)
            rlBlock.amLines = rxLines;
    FillContent();
}

std::vector<std::string> DBObjectInfoDialog::GetBlockContent(const std::string& rxName) const
{
    for (const Block& rlBlock : amBlocks)
        if (rlBlock.amName == rxName)
            return rlBlock.amLines;
    return {};
}

std::vector<String> DBObjectInfoDialog::GetShownLines() const
{
    std::vector<String> alLines;
    for (uint16_t i = 0; i < amContent.GetEntryCount(); ++i)
        alLines.push_back(amContent.GetEntry(i));
    return alLines;
}

void DBObjectInfoDialog::SetInfoLink(const Link& rxLink)
{
    amInfoLink = rxLink;
    amInfoLink.IsSet() ? amInfoButton.Show() : amInfoButton.Hide();
    // The list height depends on whether a link is set, so the layout must be redone after each
    // change.
    Resize();
}

long DBObjectInfoDialog::InfoButtonHdl(void*)
{
    // The link receives this dialog as its argument, from which the handler can get the shown
    // object.
    return amInfoLink.IsSet() ? amInfoLink.Call(this) : 0;
}

// Builds the list anew: first the content lines, then the blocks in the order they were added. A
// block without lines adds nothing, not even the empty separating line.
void DBObjectInfoDialog::FillContent()
{
    amContent.Clear();
    for (const std::string& rlLine : amLines)
        amContent.InsertEntry(String(rlLine));
    for (const Block& rlBlock : amBlocks)
    {
        // An empty line sets a block apart from what stands above it.
        if (!rlBlock.amLines.empty() && amContent.GetEntryCount() > 0)
            amContent.InsertEntry(String());
        for (const std::string& rlLine : rlBlock.amLines)
            amContent.InsertEntry(String(rlLine));
    }
}
