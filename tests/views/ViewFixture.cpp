/*
 * Builds the surroundings the display-window tests run in and takes them down again. SetUp
 * installs the recording and scripted services, makes a job of two series and shows the main
 * window; TearDown empties the same global slots in reverse order. NewRecord and SerieAt work on
 * the job that SetUp made. SetUp does not call StartColourScience, so a test that needs the colour
 * data calls it itself.
 */
#include "tests/views/ViewFixture.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/colour/ColourTestData.h"

#include <boost/make_shared.hpp>

TPtMesswert ViewLabValue(float axL, float axA, float axB, const char* pxName)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, axA, axB));
    alValue.SetBezeichnung(String(pxName));
    return alValue;
}

void ViewFixture::SetUp()
{
    pmReports = boost::make_shared<RecordingReportSink>();
    ReportSink::Install(pmReports);
    // ADD_FAILURE marks the running test as failed but lets it go on, so TearDown still runs in
    // order.
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    pmModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(pmModel);
    // The services are built on the model itself, so the model has to exist first.
    AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    pmServices = boost::make_shared<RecordingDisplayServices>();
    DisplayServices::Install(pmServices);

    pmJob = boost::make_shared<Auftrag>();
    for (float alA : {10.0f, -20.0f})
    {
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(ViewLabValue(50, alA, 10, "standard"));
        // Gives L* 50.5, 51 and 48.5 with b* 9.5, 9 and 11.5; the filter from 0 to 2 then spans
        // all three samples.
        for (float alDelta : {0.5f, 1.0f, -1.5f})
            plSerie->AddSample(boost::make_shared<Sample>(ViewLabValue(50 + alDelta, alA, 10 - alDelta)));
        plSerie->SetMinFilterPos(0);
        plSerie->SetMaxFilterPos(2);
        plSerie->SetCurSamplePos(1);
        pmJob->AddSerie(plSerie);
    }
    pmModel->SetQuickCompareJob(pmJob);

    pmMain = std::make_unique<WorkWindow>(nullptr);
    pmMain->SetOutputSizePixel(Size(900, 700));
    pmMain->Show();
    Process();
}

void ViewFixture::TearDown()
{
    // pmServices stays alive as a member after its slot is emptied, so its window list is cleared
    // here, before the main window goes.
    pmServices->amWindows.clear();
    pmMain.reset();
    DragServer::Clear();
    DisplayServices::Install({});
    AppServices::Install({});
    ApplicationModel::Install({});
    BoxRunner::Install({});
    ReportSink::Install({});
}

void ViewFixture::StartColourScience()
{
    pellucor::cmetry::CMetryFilter::Initialize(ColourTestData::DataFile("CMetryFilters.xml"));
    pellucor::cmetry::DensityStandardRepository::Initialize(ColourTestData::DataFile("DensityStandards.xml"));
    CMetry::Instance().SetMeasuringConditions(MeasuringCondition());
    CMetry::Instance().EnterWhite(ReflectanceSpectrum());
    UserConfig::Instance()->EmptyGroup("DyeStrength");
    UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
}

boost::shared_ptr<OpenWindow> ViewFixture::NewRecord(int axDisplay, int axSeriePos)
{
    // At (20, 30) with 460 x 440 the record ends at (480, 470), inside the 900 x 700 main window.
    const boost::shared_ptr<OpenWindow> plRecord = boost::make_shared<OpenWindow>(axDisplay, axSeriePos);
    plRecord->SetPosition(Point(20, 30));
    plRecord->SetSize(Size(460, 440));
    pmJob->AddJobModeWindow(plRecord);
    return plRecord;
}

boost::shared_ptr<Serie> ViewFixture::SerieAt(int axPos) const { return pmJob->GetSeries()[size_t(axPos)]; }
