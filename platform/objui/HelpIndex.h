#pragma once
// A help reference: a help id and the help page it opens.

#include "platform/base/String.h"

#include <cstdint>

class HelpIndex
{
public:
    HelpIndex() = default;
    HelpIndex(uint32_t axId, const String& rxPage) : amId(axId), amPage(rxPage) {}
    uint32_t GetId() const { return amId; }
    const String& GetPage() const { return amPage; }
    bool IsEmpty() const { return amPage.IsEmpty(); }
    friend bool operator==(const HelpIndex& a, const HelpIndex& b) { return a.amId == b.amId && a.amPage == b.amPage; }

private:
    uint32_t amId = 0;
    String amPage;
};
