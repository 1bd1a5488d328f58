/*
 * Checks the dialog resource, then builds and shows its picture.
 */
#include "platform/util/ui/ModelessDialogSTARTUPLOGO.h"

#include "platform/gui/Resource.h"

ModelessDialogSTARTUPLOGO::Check::Check(const Window& rxWindow, const ResId& rxId)
{
    Resource::RequireControls(rxWindow, "ModelessDialogSTARTUPLOGO", rxId, {{"FixedBitmap", 1}});
}

// amCheck is declared before amFixedBitmap1 and so runs first: a missing control throws before the
// picture is built.
ModelessDialogSTARTUPLOGO::ModelessDialogSTARTUPLOGO(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModelessDialog(pxParent, rxId), amCheck(*this, rxId), amFixedBitmap1(this, ResId(1))
{
    amFixedBitmap1.Show();
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModelessDialogSTARTUPLOGO::~ModelessDialogSTARTUPLOGO() = default;
