/*
 * Appends log lines to a list that fills the window, dropping the oldest at the limit.
 */
#include "platform/util/ui/UILogger.h"

namespace
{
const uint16_t cgMaxLines = 1000;
}

UILogger::UILogger(Window* pxParent) : ModelessDialog(pxParent), amList(this)
{
    SetText(String("Log"));
    SetOutputSizePixel(Size(600, 300));
    amList.SetPosSizePixel(Point(0, 0), Size(600, 300));
    amList.Show();
}

UILogger::~UILogger() = default;

void UILogger::Log(const std::string& rxText, const std::string& rxCategory)
{
    if (amList.GetEntryCount() >= cgMaxLines)
        amList.RemoveEntry(0);
    amList.InsertEntry(String(rxCategory.empty() ? rxText : "[" + rxCategory + "] " + rxText));
}
