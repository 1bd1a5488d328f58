#include "platform/objui/DBObjectInfoDialog.h"

#include "platform/objdb/objectId.h"

namespace
{
constexpr long cgMargin = 8;
constexpr long cgLine = 18;
} // namespace

DBObjectInfoDialog::DBObjectInfoDialog(Window* pxParent)
    : ModelessDialog(pxParent), amNameText(this), amTitleText(this), amContent(this)
{
    SetOutputSizePixel(Size(260, 240));
    amNameText.Show();
    amTitleText.Show();
    amContent.Show();
    Resize();
}

DBObjectInfoDialog::~DBObjectInfoDialog() = default;

void DBObjectInfoDialog::ShowObject(const boost::shared_ptr<objectId>& rxObject)
{
    if (!rxObject)
    {
        SetName(std::string());
        SetObjectContent(std::string(), {});
        return;
    }
    ShowCustomInfo(rxObject);
}

void DBObjectInfoDialog::Resize()
{
    const Size alArea = GetOutputSizePixel();
    const long alWidth = std::max(0L, alArea.Width() - 2 * cgMargin);
    amNameText.SetPosSizePixel(Point(cgMargin, cgMargin), Size(alWidth, cgLine));
    amTitleText.SetPosSizePixel(Point(cgMargin, cgMargin + cgLine + 4), Size(alWidth, cgLine));
    const long alTop = cgMargin + 2 * cgLine + 8;
    amContent.SetPosSizePixel(Point(cgMargin, alTop), Size(alWidth, std::max(0L, alArea.Height() - alTop - cgMargin)));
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
    amContent.Clear();
    for (const std::string& rlLine : rxLines)
        amContent.InsertEntry(String(rlLine));
}
