#pragma once
// The CxF menu: the browser of a CxF file's objects.

#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

class CxFMenu : public TORVELMenu
{
public:
    enum : uint16_t { Browser = 1 };

    CxFMenu();
    ~CxFMenu() override;
    long SelectHdl(void* pxMenu);
};
