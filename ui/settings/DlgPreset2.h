#pragma once
// The default measuring condition and the default tolerance set of a
// configuration, side by side; OK writes both, Cancel neither.

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/PresetLayouts.h"

#include <memory>

class Config;
class SpmSetVisual;
class TolSetVisual;

class DlgPreset2 : public ModalDialogPRESET2, public RegisterTopWindow
{
public:
    DlgPreset2(Window* pxParent, Config* pxConfig);
    ~DlgPreset2() override;

    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    // For tests.
    SpmSetVisual& GetConditionEditor() { return *pmCondition; }
    TolSetVisual& GetToleranceEditor() { return *pmTolerance; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    TextSegment amTexts{String("DlgPreset2Str")};
    std::unique_ptr<SpmSetVisual> pmCondition;
    std::unique_ptr<TolSetVisual> pmTolerance;
    TOBottomBitmapButtonBar amBottomBar;
};
