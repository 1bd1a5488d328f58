#include "dialogs/InputColorStandardData.h"

#include "platform/util/TextSegment.h"

namespace
{
// A drop-down list with a frame.
constexpr WinBits MODEL_LIST_STYLE = 2057;
constexpr long LEFT = 20;
constexpr long LIST_HEIGHT = 24;
constexpr long GAP = 10;
const char* const INSTRUMENT_MODELS[] = {"Handheld 45/0", "Handheld d/8", "Scanning table"};
} // namespace

InputColorStandardData::InputColorStandardData(Window* pxParent)
    : TextInputDialog(pxParent, TextSegment("InputColorStandardData")[0], TextSegment("InputColorStandardData")[1],
                      String()),
      amModels(this, MODEL_LIST_STYLE)
{
    // The list above the prompt and the input, each as wide as the input;
    // the drop-down list opens over what lies below it.
    const long alWidth = GetOutputSizePixel().Width() - 2 * LEFT;
    GetPrompt().SetPosSizePixel(Point(LEFT, 45), Size(alWidth, GetPrompt().GetSizePixel().Height()));
    GetEdit().SetPosSizePixel(Point(LEFT, 64), Size(alWidth, GetEdit().GetSizePixel().Height()));
    amModels.SetPosSizePixel(Point(LEFT, 15), Size(alWidth, LIST_HEIGHT));
    const long alBottom = 64 + GetEdit().GetSizePixel().Height() + GAP;
    SetOutputSizePixel(Size(GetOutputSizePixel().Width(), alBottom + TOBottomBitmapButtonBar::BAR_HEIGHT));
    GetButtonBar().PlaceBottom();
    for (const char* pxModel : INSTRUMENT_MODELS)
        amModels.InsertEntry(String(pxModel));
    amModels.SelectEntryPos(0);
    amModels.Show();
}

InputColorStandardData::~InputColorStandardData() = default;
