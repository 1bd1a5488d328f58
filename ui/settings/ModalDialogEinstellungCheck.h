#pragma once
// The check-area settings: the factor on the tolerance limits, 0.5 to 2.0.
// OK sets it on the open job; the default button stores it in the basic
// settings that new jobs copy.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Edit.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/BitmapPushButton.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/CodeBuiltLayouts.h"

class ModalDialogEinstellungCheck : public ModalDialogEINST, public RegisterTopWindow
{
public:
    static constexpr float cgMinFactor = 0.5f, cgMaxFactor = 2.0f;

    explicit ModalDialogEinstellungCheck(Window* pxParent);
    ~ModalDialogEinstellungCheck() override;

    void Paint(const Rectangle& rxRect) override;
    long DefaultClickHdl(void*);
    long OkClickHdl(void*);
    long CancelClickHdl(void*);

    // The whole text, blanks around it aside, as a decimal number with a
    // point; false for anything else.
    static bool ConvertCheckFactor(const String& rxText, float& rxFactor);

    Edit& GetFactorEdit() { return amFactor; }
    BitmapPushButton& GetDefaultButton() { return amDefault; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    // The factor in range, or the error box and the focus back on the field.
    bool TakeFactor(float& rxFactor);

    TextSegment amTexts{String("EinstellungCheck")};
    Edit amFactor;
    BitmapPushButton amDefault;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
