#pragma once
// The step that takes one measurement from a CxF file the user opens: the
// file's palettes in a data view, one colour object chosen. A colour
// measured with another physical filter than the one required is refused.

#include "platform/base/StoredEnums.h"
#include "platform/wizard/WizardStep.h"

#include <memory>
#include <string>

class CxFDataView;
class FixedText;
class PushButton;
class TPtMesswert;

class CxFSelectionStep : public WizardStep
{
public:
    CxFSelectionStep(TPtMesswert& rxMeasurement, ValueFilterType& rxFilter);
    ~CxFSelectionStep() override;

    std::string GetName() const override { return "CxFSelection"; }
    std::string GetDirections() const override;
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }
    void AcceptData() override;
    bool CanContinue(std::string& rxMessage, bool axConfirm) const override;
    Size GetMinimalSize() const override { return Size(300, 200); }
    void Show(Window& rxPage, const Rectangle& rxArea) override;
    void Hide() override;

    // Opens the file in the view (the file dialog's choice, or a test's).
    void SetFile(const std::string& rxPath);
    const std::string& GetFile() const { return amPath; }
    // Whether colours held only as L*a*b* values may be chosen; they may
    // unless told otherwise.
    void AllowLabValues(bool axAllow) { amAllowLab = axAllow; }
    // For tests: the view, empty outside Show to Hide.
    CxFDataView* GetDataView() const { return pmDataView.get(); }
    PushButton* GetOpenButton() const { return pmOpen.get(); }

private:
    long OpenHdl(void*);

    TPtMesswert& rmMeasurement;
    ValueFilterType& rmFilter;
    std::string amPath;
    bool amAllowLab = true;
    std::unique_ptr<PushButton> pmOpen;
    std::unique_ptr<FixedText> pmPathText;
    std::unique_ptr<CxFDataView> pmDataView;
    Window* pmPage = nullptr;
};
