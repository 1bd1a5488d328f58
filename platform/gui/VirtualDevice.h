#pragma once
// An off-screen device: a picture in memory of a given pixel size.

#include "platform/gui/OutputDevice.h"

#include <memory>

class VirtualDevice : public OutputDevice
{
public:
    // One pixel until a size is set.
    VirtualDevice();
    // Takes the other device's map mode, font, pen and brushes.
    explicit VirtualDevice(const OutputDevice& rxCompatible);
    ~VirtualDevice() override;

    // A new size; with axErase the picture is filled with the background
    // brush, otherwise the old pixels stay at the top left. False (and the
    // old picture kept) for a size outside 1 to 32767 pixels a side.
    bool SetOutputSizePixel(const Size& rxSize, bool axErase = true);
    bool SetOutputSize(const Size& rxSize, bool axErase = true);
    Size GetOutputSizePixel() const override;

protected:
    void Render(const DrawCall& rxCall) override;
    Size MeasureText(const String& rxText, const DrawCall& rxState) const override;
    Color ReadPixel(const Point& rxPixel) const override;
    Bitmap ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> pmImpl;
};
