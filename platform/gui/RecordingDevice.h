#pragma once
// A device for tests that draws nothing and keeps every call: the points as
// given and resolved to clipped device pixels, with the pen, brushes, font,
// map mode and clip region of the moment. Texts measure in the bundled font,
// or with a fixed pitch when one is set.

#include "platform/gui/OutputDevice.h"

#include <vector>

class RecordingDevice : public OutputDevice
{
public:
    explicit RecordingDevice(const Size& rxOutputSizePixel = Size(800, 600), double axDpi = 96.0);
    ~RecordingDevice() override;

    // Every character axCharWidth pixels wide, every text axLineHeight pixels high.
    void SetFixedPitch(long axCharWidth, long axLineHeight);
    void SetOutputSizePixel(const Size& rxSize) { amOutputSize = rxSize; }
    Size GetOutputSizePixel() const override { return amOutputSize; }

    const std::vector<DrawCall>& GetCalls() const { return amCalls; }
    std::vector<DrawCall> GetCalls(DrawKind axKind) const;
    void Clear() { amCalls.clear(); }

protected:
    double GetDpiX() const override { return amDpi; }
    double GetDpiY() const override { return amDpi; }
    void Render(const DrawCall& rxCall) override;
    Size MeasureText(const String& rxText, const DrawCall& rxState) const override;

private:
    Size amOutputSize;
    double amDpi;
    bool amFixedPitch = false;
    long amCharWidth = 0;
    long amLineHeight = 0;
    std::vector<DrawCall> amCalls;
};
