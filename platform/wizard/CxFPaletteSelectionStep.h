#pragma once
// The step in which the user picks colour objects of a CxF file's palette;
// on acceptance the wizard's vectors hold their measurements and their
// tolerances, in the same order, only those with the physical filter of the
// first one. A selection that mixes filters is confirmed first.

#include "platform/cxf/CXFTolerance.h"
#include "platform/wizard/WizardStep.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CxFDataView;
class TPtMesswert;

class CxFPaletteSelectionStep : public WizardStep
{
public:
    CxFPaletteSelectionStep(std::vector<TPtMesswert>& rxSelectedMeasurements,
                            std::vector<CXFTolerance>& rxSelectedTolerances, std::string& rxCxFFile);
    ~CxFPaletteSelectionStep() override;

    void AllowLabValues(bool axAllow) { amAllowLab = axAllow; }
    // The step keeps no help topic.
    void SetHelpIndex(const std::string&) {}

    std::string GetName() const override { return "CxFPaletteSelection"; }
    std::string GetDirections() const override;
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }
    void AcceptData() override;
    bool CanContinue(std::string& rxMessage, bool axConfirm) const override;
    Size GetMinimalSize() const override { return Size(300, 200); }
    void Show(Window& rxPage, const Rectangle& rxArea) override;
    void Hide() override;
    std::string GetHelpIndex() const override { return std::string(); }

    // The names of the palettes preferred as default, in rising preference.
    static std::vector<std::string> DefaultPaletteNames();
    // For tests: the view, empty outside Show to Hide.
    CxFDataView* GetDataView() const { return pmDataView.get(); }

private:
    void SelectDefaultPalette();
    ValueFilterType GetFirstSelectedFilter() const;

    std::string& rmCxFFile;
    std::vector<TPtMesswert>& rmSelectedMeasurements;
    std::vector<CXFTolerance>& rmSelectedTolerances;
    boost::shared_ptr<CxFDataView> pmDataView;
    bool amAllowLab = false;
};
