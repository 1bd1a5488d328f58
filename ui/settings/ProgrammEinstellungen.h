#pragma once
// The program settings: the default tolerance, the substrate of densities,
// the colorant, method and substrate of dye strength, and the ICC profile.
// OK stores them all in the user configuration; Cancel stores nothing.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <array>
#include <memory>

class TolSetVisual;

class ProgrammEinstellungen : public ModalDialog, public RegisterTopWindow
{
public:
    enum List { DensitySubstrate, Colorant, Method, DyeSubstrate, NrOfLists };

    explicit ProgrammEinstellungen(Window* pxParent);
    ~ProgrammEinstellungen() override;

    void Resize() override;
    long OkHdl(void*);
    long CancelHdl(void*);

    ListBox& GetList(List axList) { return *pmLists[axList]; }
    CheckBox& GetIccBox() { return amIcc; }
    TolSetVisual& GetToleranceEditor() { return *pmTolerance; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    TextSegment amTexts{String("ProgrammEinstellungen")};
    std::unique_ptr<TolSetVisual> pmTolerance;
    GroupBox amDensityBox;
    GroupBox amDyeBox;
    std::array<std::unique_ptr<FixedText>, NrOfLists> pmLabels;
    std::array<std::unique_ptr<ListBox>, NrOfLists> pmLists;
    // What each list read, written back when it shows no entry.
    std::array<long, NrOfLists> amRead{};
    CheckBox amIcc;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
