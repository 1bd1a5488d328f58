#pragma once
// The step that obtains one measurement from a source the user picks:
// measured with the instrument here ("Measure"), or a source whose own step
// follows ("CxF"). Sources whose peers this workstation lacks ("HueRelay",
// "ColorLibrary") are listed as unavailable and cannot be taken. The source
// taken is recorded in the repository.

#include "platform/base/StoredEnums.h"
#include "platform/wizard/SelectionRepository.h"
#include "platform/wizard/WizardStep.h"

#include <memory>

class FixedText;
class ListBox;
class PushButton;
class TPtMesswert;

class MeasurementStep : public WizardStep
{
public:
    enum MeasurementSelectionType { eMeasure = 0, eColorLibrary = 2, eCxF = 3, eHueRelay = 4 };
    // What the step measures; kept for the callers.
    enum MeasurementType { eStandard = 1 };

    MeasurementStep(ValueFilterType& rxFilter, SelectionRepository<MeasurementSelectionType>& rxSources,
                    TPtMesswert& rxMeasurement, const std::string& rxDirections, bool axFlag,
                    MeasurementType axType);
    ~MeasurementStep() override;

    std::string GetName() const override { return "Measurement"; }
    std::string GetDirections() const override { return amDirections; }
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }
    void AcceptData() override;
    bool CanContinue(std::string& rxMessage, bool axConfirm) const override;
    Size GetMinimalSize() const override { return Size(300, 200); }
    void Show(Window& rxPage, const Rectangle& rxArea) override;
    void Hide() override;
    void ResizeStep(Window& rxPage, const Rectangle& rxArea) override;
    bool CanMeasure() const override;
    // A measurement triggered at the instrument while "Measure" is chosen.
    void MeasurementAtSPM(const TPtMesswert& rxValue) override;

    // Whether this workstation can take a source.
    static bool IsAvailable(MeasurementSelectionType axType);
    // Measures with the instrument now; false (and the reason shown) when it failed.
    bool Measure();
    // For tests: the controls, empty outside Show to Hide.
    ListBox* GetSourceList() const { return pmSources.get(); }
    PushButton* GetMeasureButton() const { return pmMeasure.get(); }
    FixedText* GetStateText() const { return pmState.get(); }

private:
    // The source the list shows selected; none when nothing or an unavailable one is.
    bool GetChosen(MeasurementSelectionType& rxType) const;
    void UpdateControls();
    long SourceHdl(void*);
    long MeasureHdl(void*);

    ValueFilterType& rmFilter;
    SelectionRepository<MeasurementSelectionType>& rmSources;
    TPtMesswert& rmMeasurement;
    std::string amDirections;
    bool amMeasured = false;
    std::unique_ptr<ListBox> pmSources;
    std::unique_ptr<PushButton> pmMeasure;
    std::unique_ptr<FixedText> pmState;
    Window* pmPage = nullptr;
};
