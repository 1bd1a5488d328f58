/*
 * Sets up what a job handler needs in a test: the simulated instrument, the recording frame and
 * the scripted editors are installed before the handler is built and taken out after it is
 * destroyed. Tests then open a stored job through the handler, while its first samples are added
 * straight to the model, without a measurement.
 */
#include "JobHandlerFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/System.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"

void JobHandlerTest::SetUp()
{
    ModelTest::SetUp();
    guiqt::EnsureQtApplication();
    pmApp = std::make_unique<TestApplication>();
    pmBackend = std::make_shared<SimulatedSpmBackend>();
    // The back end is in place before the library is created over it.
    InstallSpmBackend(pmBackend);
    SPMLib::CreateSPMLib(0);
    pmFrame.reset(new RecordingFrame);
    FrameServices::Install(pmFrame);
    pmEditors.reset(new ScriptedEditors);
    Editors::Install(pmEditors);
    Sound::SetBeepHandlerForTest([this](uint16_t) { ++amBeeps; });
    pmHandler = std::make_unique<JobHandler>(*pmModel);
}

void JobHandlerTest::TearDown()
{
    // The handler goes first, while the services it was built with are still installed.
    pmHandler.reset();
    Sound::SetBeepHandlerForTest({});
    Editors::Install({});
    FrameServices::Install({});
    AccessControl::Install({});
    SPMLib::DestroySPMLib();
    InstallSpmBackend(nullptr);
    ModelTest::TearDown();
    pmApp.reset();
}

boost::shared_ptr<Auftrag> JobHandlerTest::OpenJobWithSamples(const char* pxName, const std::vector<int>& rxSamples,
                                                             const char* pxOwnerGroup)
{
    const int alID = StoredJob(pxName, int(rxSamples.size()), pxOwnerGroup)->GetDbId("Job");
    pmHandler->OpenJob(Reloaded(alID));
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    for (size_t i = 0; i < rxSamples.size(); ++i)
        for (int n = 0; n < rxSamples[i]; ++n)
        {
            // With {2, 1}, series 0 gets two samples of 50/0/0 and series 1 one of 50/10/0.
            plJob->SetCurrentSeriePos(int(i));
            pmModel->AddMeasurement(LabMeasurement(50.0f, 10.0f * float(i), 0, "s"));
        }
    plJob->SetCurrentSeriePos(0);
    return plJob;
}

int JobHandlerTest::StoredSamples() const
{
    return Committed().Count("SerieToSample");
}
