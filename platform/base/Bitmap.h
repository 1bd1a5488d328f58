#pragma once
// A handle on a bitmap: a resource id or a file, resolved by the GUI layer.

#include "platform/base/ResId.h"
#include <string>

class Bitmap
{
public:
    Bitmap() = default;
    explicit Bitmap(const ResId& rxId) : amResId(rxId) {}
    explicit Bitmap(const std::string& rxFile) : amFile(rxFile) {}
    bool IsEmpty() const { return amResId.GetId() == 0 && amFile.empty(); }
    const ResId& GetResId() const { return amResId; }
    const std::string& GetFile() const { return amFile; }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    ResId amResId;
    std::string amFile;
};
