#pragma once
// The default measuring condition of a configuration, edited in the
// condition editor; OK writes it to the configuration, Cancel writes nothing.

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/PresetLayouts.h"

#include <memory>

class Config;
class SpmSetVisual;

class DlgPreset1 : public ModalDialogPRESET1, public RegisterTopWindow
{
public:
    // The two last values are not used.
    DlgPreset1(Window* pxParent, Config* pxConfig, const String& rxTitle, long axUnused1 = 0, long axUnused2 = 0);
    ~DlgPreset1() override;

    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    // For tests.
    SpmSetVisual& GetEditor() { return *pmEditor; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    std::unique_ptr<SpmSetVisual> pmEditor;
    TOBottomBitmapButtonBar amBottomBar;
};
