/*
 * Keeps a copy of each call in drawing order instead of drawing it, and measures texts by a fixed
 * pitch or by the real font.
 */
#include "platform/gui/RecordingDevice.h"

#include "platform/gui/QtPainting.h"

RecordingDevice::RecordingDevice(const Size& rxOutputSizePixel, double axDpi)
    : amOutputSize(rxOutputSizePixel), amDpi(axDpi)
{
}

RecordingDevice::~RecordingDevice() = default;

void RecordingDevice::SetFixedPitch(long axCharWidth, long axLineHeight)
{
    amFixedPitch = true;
    amCharWidth = axCharWidth;
    amLineHeight = axLineHeight;
}

std::vector<DrawCall> RecordingDevice::GetCalls(DrawKind axKind) const
{
    // The result holds copies, so it stays valid after Clear.
    std::vector<DrawCall> alResult;
    for (const DrawCall& rlCall : amCalls)
        if (rlCall.amKind == axKind)
            alResult.push_back(rlCall);
    return alResult;
}

void RecordingDevice::Render(const DrawCall& rxCall)
{
    amCalls.push_back(rxCall);
}

Size RecordingDevice::MeasureText(const String& rxText, const DrawCall& rxState) const
{
    // With a pitch of 8 by 16, five characters measure 40 by 16, and an empty text 0 by 16.
    if (amFixedPitch)
        return Size(amCharWidth * rxText.Len(), amLineHeight);
    return QtPainting::MeasureText(rxText, rxState, nullptr);
}
