#pragma once
// A measuring condition that the caller owns, edited in the condition
// editor: OK hands the edited condition back, Cancel leaves it as it was.

#include "platform/gui/Dialog.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <memory>

class MeasuringCondition;
class SpmSetVisual;

class ConditionDialog : public ModalDialog
{
public:
    ConditionDialog(Window* pxParent, const String& rxTitle, MeasuringCondition& rxCondition);
    ~ConditionDialog() override;

    void Resize() override;
    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    // For tests.
    SpmSetVisual& GetEditor() { return *pmEditor; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    MeasuringCondition& rmCondition;
    std::unique_ptr<SpmSetVisual> pmEditor;
    TOBottomBitmapButtonBar amBottomBar;
};
