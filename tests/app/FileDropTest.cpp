#include "tests/exchange/ExchangeFixture.h"

#include "app/AppExchangeServices.h"
#include "app/AppWindow.h"
#include "app/MyApp.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "exchange/ImportCustomerChoice.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/TextSegment.h"
#include "tests/support/KeptColorimetry.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <boost/make_shared.hpp>

namespace
{
// Files dropped on the main window of the program in this process.
class FileDropTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        guiqt::EnsureQtApplication();
        pmApp = std::make_unique<MyApp>();
        ExchangeTest::SetUp();
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard",
                               ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
        VisualizerDisplays::Install(pmDisplays);
        pmAcme = StoredCustomer("ACME");
        ImportCustomerChoice::Install([this](Window*, const String&, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
            ++amAsked;
            rxChosen.push_back(pmAcme);
            return true;
        });
        pmModel = boost::make_shared<TintWardenModel>();
        ApplicationModel::Install(pmModel);
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        ExchangeServices::Install(boost::make_shared<AppExchangeServices>());
        pmWindow = std::make_unique<AppWindow>(*pmModel, 4);
        pmWindow->Show();
        pmWindow->SetOutputSizePixel(Size(800, 600));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        pmWindow.reset();
        ExchangeServices::Install({});
        AppServices::Install({});
        ApplicationModel::Install({});
        ImportCustomerChoice::Install({});
        VisualizerDisplays::Install({});
        BoxRunner::Install({});
        ExchangeTest::TearDown();
        pmApp.reset();
    }

    // Drags the file over the window's work area and drops it.
    bool DropFile(const std::string& rxPath)
    {
        QMimeData alData;
        alData.setUrls({QUrl::fromLocalFile(QString::fromStdString(rxPath))});
        QWidget* plFrame = guiqt::FrameOf(pmWindow.get());
        const QPoint alAt = guiqt::OutputOf(pmWindow.get())->mapTo(plFrame, QPoint(200, 200));
        QDragEnterEvent alEnter(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alEnter);
        QDropEvent alDrop(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alDrop);
        return alDrop.isAccepted();
    }

    std::string JobFile()
    {
        auto alJob = FullJob(pmAcme);
        alJob->SetBezeichnung(String("Dropped"));
        return WriteFile("dropped.twjx", Exported({alJob}, "Jobs"));
    }

    // Declared first, so that it gives the colorimetry back last.
    KeptColorimetry amColorimetry;
    std::unique_ptr<MyApp> pmApp;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    boost::shared_ptr<Kunde> pmAcme;
    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<AppWindow> pmWindow;
    int amAsked = 0;
};
} // namespace

TEST_F(FileDropTest, ADroppedJobFileIsStoredForTheChosenCustomer)
{
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    EXPECT_TRUE(DropFile(JobFile()));
    EXPECT_EQ(amAsked, 1);
    const auto alJobs = JobQuery().Execute(true);
    ASSERT_EQ(alJobs.size(), 1u);
    EXPECT_EQ(alJobs[0]->GetBezeichnung().ToStdString(), "Dropped");
    EXPECT_EQ(boost::dynamic_pointer_cast<AuftragId>(alJobs[0])->GetKunde()->GetBezeichnung().ToStdString(), "ACME");
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(FileDropTest, WithoutAnOpenJobNothingIsDropped)
{
    const auto alCounts = RowCounts();
    EXPECT_FALSE(DropFile(JobFile()));
    EXPECT_EQ(amAsked, 0);
    EXPECT_EQ(RowCounts(), alCounts);
}

TEST(AppExchangeServices, TheCardIndexesOfJobsAndStandardsOfferTheMifFormats)
{
    AppExchangeServices alServices;
    const auto alJobs = alServices.GetImportExportFormats(ClassIDs::AuftragId);
    ASSERT_TRUE(alJobs);
    ASSERT_EQ(alJobs->GetCount(), 1u);
    EXPECT_EQ(alJobs->Get(0)->GetName(), "ShadeVault");
    const auto alStandards = alServices.GetImportExportFormats(ClassIDs::Standard);
    ASSERT_TRUE(alStandards);
    ASSERT_EQ(alStandards->GetCount(), 1u);
    EXPECT_EQ(alStandards->Get(0)->GetName(), "ShadeVault standards");
    EXPECT_FALSE(alServices.GetImportExportFormats(ClassIDs::Kunde));
}

// A colour of another physical filter dropped on the main window gets the
// job's filter warning and is not added.
TEST_F(FileDropTest, AColourOfAnotherFilterGetsTheJobsWarning)
{
    const auto plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    const ValueFilterType alRequired =
        plJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    const ValueFilterType alDropped = alRequired == PolFilter ? D65Filter : PolFilter;
    TPtMesswert alValue(ReflectanceSpectrum(std::vector<double>(36, 0.4),
                                            PhysicalConditions(ActualFilterClass(alDropped), WBaseClass())));
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(alValue);
    ASSERT_TRUE(alDrag.Drag());
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(pmWindow->Drop(DropEvent()));
    EXPECT_TRUE(plJob->GetSeries().empty()) << "nothing added";
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    const std::string alText = pmBoxes->ShownTexts()[0];
    EXPECT_NE(alText.find(ActualFilterClass(alDropped).GetShownName().ToStdString()), std::string::npos) << alText;
    EXPECT_NE(alText.find(ActualFilterClass(alRequired).GetShownName().ToStdString()), std::string::npos) << alText;
    DragServer::Clear();
}
