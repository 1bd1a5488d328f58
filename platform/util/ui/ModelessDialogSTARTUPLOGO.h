#pragma once
// The layout of the start-up logo: one picture control with "logo.bmp".
// Built from its dialog resource; a resource without the control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/FixedBitmap.h"

class ModelessDialogSTARTUPLOGO : public ModelessDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 501;
    ModelessDialogSTARTUPLOGO(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModelessDialogSTARTUPLOGO() override;

protected:
    struct Check
    {
        Check(const Window& rxWindow, const ResId& rxId);
    } amCheck;
    FixedBitmap amFixedBitmap1;
};
