#pragma once
// One page of a wizard. The wizard sets itself on the step, shows it in its
// page area, asks whether the user may go on, lets it accept its data and
// takes it down again.

#include "platform/base/Geometry.h"
#include "platform/colour/MeasuringCondition.h"

#include <string>

class DropEvent;
class TPtMesswert;
class Window;
class WizardInterface;

class WizardStep
{
public:
    virtual ~WizardStep();
    virtual std::string GetName() const = 0;
    virtual std::string GetDirections() const = 0;
    virtual void CheckStepExecutability() const = 0;
    virtual bool IsStepActive() const = 0;
    virtual void AbortStep();
    virtual void AcceptData() = 0;
    // rxMessage may say why not; axConfirm is true when the user asks to go on.
    virtual bool CanContinue(std::string& rxMessage, bool axConfirm) const = 0;
    virtual Size GetMinimalSize() const = 0;
    virtual void Show(Window& rxPage, const Rectangle& rxArea) = 0;
    virtual void Hide() = 0;
    virtual bool CanResize() const;
    virtual void ResizeStep(Window& rxPage, const Rectangle& rxArea);
    virtual bool HasUserInterface() const;
    virtual MeasuringCondition GetMeasuringCondition() const;
    virtual bool CanMeasure() const;
    virtual void MeasurementAtSPM(const TPtMesswert& rxValue);
    virtual unsigned char QueryDrop(const DropEvent& rxEvent);
    virtual unsigned char Drop(const DropEvent& rxEvent);
    virtual std::string GetHelpIndex() const;

    void SetWizard(WizardInterface* pxWizard) { pmWizard = pxWizard; }
    WizardInterface* GetWizard() const { return pmWizard; }

private:
    WizardInterface* pmWizard = nullptr;
};
