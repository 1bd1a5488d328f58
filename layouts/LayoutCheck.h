#pragma once
// The first member of a resource-built layout: it checks, before the
// controls are built, that the dialog's resource holds all of them.

#include "platform/gui/Resource.h"
#include "platform/gui/Window.h"

#include <initializer_list>

struct LayoutCheck
{
    LayoutCheck(const Window& rxWindow, const char* pxLayout, const ResId& rxId,
                std::initializer_list<ResourceControl> axControls)
    {
        Resource::RequireControls(rxWindow, pxLayout, rxId, axControls);
    }
};

// Controls built from a resource stand visible, as the resource has them.
inline void ShowControls(Window& rxLayout)
{
    for (uint16_t i = 0; i < rxLayout.GetChildCount(); ++i)
        rxLayout.GetChild(i)->Show();
}
