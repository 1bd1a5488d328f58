#pragma once
// The series and standard editors under test: the simulated instrument
// (a table only where a test attaches one), a scripted table-position
// dialog, and a way to act in an editor while it stands.

#include "DialogFixture.h"

#include "dialogs/EditMesswertMitToleranz.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"

#include <functional>
#include <optional>

class ReferenceEditorTest : public DialogTest
{
protected:
    struct ScanCall
    {
        std::string amTitle;
        std::string amPrompt;
        Point amStart;
    };

    void SetUp() override
    {
        DialogTest::SetUp();
        SPMLib::CreateSPMLib(0);
        pmBackend = std::make_shared<SimulatedSpmBackend>();
        pmBackend->SetSample(RedSpectrum());
        InstallSpmBackend(pmBackend);
    }
    void TearDown() override
    {
        SPMLib::SetScanPositionRunner({});
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
        DialogTest::TearDown();
    }

    // What the instrument measures: a red, so that it has a colour name.
    static ReflectanceSpectrum RedSpectrum()
    {
        std::vector<double> alValues(SpectralBands::Count, 0.05);
        for (int i = SpectralBands::Count / 2 + 4; i < SpectralBands::Count; ++i)
            alValues[i] = 0.7;
        return ReflectanceSpectrum(alValues);
    }

    // The table position dialog confirms the position given, or is cancelled.
    void AnswerScanPosition(std::optional<Point> axAnswer)
    {
        SPMLib::SetScanPositionRunner([this, axAnswer](Window*, const String& rxTitle, const String& rxPrompt,
                                                       Point& rxPosition) {
            amScanCalls.push_back({rxTitle.ToStdString(), rxPrompt.ToStdString(), rxPosition});
            if (axAnswer)
                rxPosition = *axAnswer;
            return axAnswer.has_value();
        });
    }

    // Runs axWhileOpen once the editor's dialog stands, then presses OK or Cancel.
    static void WhileOpen(EditMesswertMitToleranz& rxEditor, bool axOk, std::function<void()> axWhileOpen = {})
    {
        Later([&rxEditor, axOk, axWhileOpen] {
            EXPECT_TRUE(rxEditor.IsInExecute());
            if (axWhileOpen)
                axWhileOpen();
            axOk ? rxEditor.OkButton() : rxEditor.EndDialog(0);
        });
    }

    std::shared_ptr<SimulatedSpmBackend> pmBackend;
    std::vector<ScanCall> amScanCalls;
};
