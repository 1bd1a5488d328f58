#pragma once
// The base of the controls: a child window built in code with a style, or
// from the entry of its kind and id in the parent's dialog resource.

#include "platform/gui/Window.h"

struct ControlResource;

class Control : public Window
{
public:
    ~Control() override;

protected:
    using ImplFactory = WindowImpl* (*)(Window* pxParent, WinBits axStyle);
    Control(Window* pxParent, WinBits axStyle, ImplFactory axFactory);
    Control(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory);

    // The resource entry the control was built from, or null.
    const ControlResource* GetResourceEntry() const { return pmEntry; }

private:
    Control(Window* pxParent, const ControlResource* pxEntry, ImplFactory axFactory);

    const ControlResource* pmEntry = nullptr;
};
