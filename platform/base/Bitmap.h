#pragma once
// A handle on a bitmap: a resource id or a file, resolved by the GUI layer,
// or pixels held in memory (a copy of a device's pixels).

#include "platform/base/BitmapPixels.h"
#include "platform/base/ResId.h"

#include <boost/shared_ptr.hpp>
#include <string>

class Bitmap
{
public:
    Bitmap() = default;
    explicit Bitmap(const ResId& rxId) : amResId(rxId) {}
    explicit Bitmap(const std::string& rxFile) : amFile(rxFile) {}
    explicit Bitmap(const boost::shared_ptr<const BitmapPixels>& rxPixels) : amPixels(rxPixels) {}
    bool IsEmpty() const { return amResId.GetId() == 0 && amFile.empty() && !amPixels; }
    const ResId& GetResId() const { return amResId; }
    const std::string& GetFile() const { return amFile; }
    // Null unless the bitmap was made from pixels.
    const boost::shared_ptr<const BitmapPixels>& GetPixels() const { return amPixels; }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    ResId amResId;
    std::string amFile;
    boost::shared_ptr<const BitmapPixels> amPixels;
};
