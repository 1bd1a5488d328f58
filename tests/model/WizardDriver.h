#pragma once
// Drives a wizard that a command runs modally, as the user would: the call
// runs once the wizard's dialog stands, with the wizard and its step.

#include "platform/gui/WindowImpl.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"
#include "platform/wizard/MeasurementStep.h"
#include "platform/wizard/Wizard.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline Wizard* RunningWizard() { return dynamic_cast<Wizard*>(guiqt::WindowOf(QApplication::activeModalWidget())); }

inline void InWizard(std::function<void(Wizard&)> axSteps)
{
    QTimer::singleShot(0, [axSteps] {
        if (Wizard* plWizard = RunningWizard())
            axSteps(*plWizard);
        else
            ADD_FAILURE() << "no wizard is shown";
    });
}

template <class Step>
Step* CurrentStep(Wizard& rxWizard)
{
    Step* plStep = dynamic_cast<Step*>(rxWizard.GetModel().GetCurrentStep().get());
    EXPECT_TRUE(plStep) << "step " << rxWizard.GetModel().GetCurrentStepID();
    return plStep;
}

// On a measurement step: measures at the instrument (the first source) and finishes.
inline void MeasureAndFinish(Wizard& rxWizard)
{
    auto* plStep = CurrentStep<MeasurementStep>(rxWizard);
    ASSERT_TRUE(plStep);
    ListBox& rlSources = *plStep->GetSourceList();
    rlSources.SelectEntryPos(0);
    rlSources.Select();
    plStep->GetMeasureButton()->Click();
    rxWizard.GetFinishButton().Click();
}

// In a measurement dialog: measures at the instrument and finishes.
inline void MeasureInWizard()
{
    InWizard([](Wizard& rxWizard) { MeasureAndFinish(rxWizard); });
}

// In the QuickCompare setup: keeps the measuring condition, measures the
// standard at the instrument and finishes.
inline void MeasureQuickCompareStandard()
{
    InWizard([](Wizard& rxWizard) {
        rxWizard.GetNextButton().Click();
        MeasureAndFinish(rxWizard);
    });
}
