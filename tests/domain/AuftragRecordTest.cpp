/*
 * Checks the text record of a job and of its body: the lines written and their order, what a read
 * restores, and what is left when a record is refused or cut short. The helpers build jobs and
 * conditions and turn windows and series into short strings that can be compared. A typical test
 * writes a job with RecordLines, may alter the lines, and reads them through a RecordFile into a
 * new object. The last test stores its job in the settings database, because writing a stored job
 * refreshes it first.
 */
#include "domain/Auftrag.h"
#include "tests/domain/OpenDisplayIds.h"
#include "domain/AuftragId.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"
#include "TextRecord.h"

#include "domain/Kunde.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace SerieTestData;
using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

namespace
{
using Lines = std::vector<std::string>;

// The displays are cleared first, so the settings hold just the ones given, whatever a new
// Einstellung starts with.
Einstellung Settings(std::initializer_list<short> axDisplays, float axCheckFactor)
{
    Einstellung alSettings;
    alSettings.ClearOpenDisplays();
    for (short alDisplay : axDisplays)
        alSettings.AddOpenDisplay(alDisplay);
    alSettings.SetCheckFactor(axCheckFactor);
    FilterData alFilter;
    alFilter.FilterMode = F_Last;
    alFilter.LastN = 4;
    alSettings.SetFilterData(alFilter);
    return alSettings;
}

// The names must be known to the repositories. The last number is the same for every condition
// built here, so two of them differ only through the five parameters.
MeasuringCondition Condition(ValueFilterType axFilter, StoredWBaseType axWhiteBase, const char* pxIlluminant,
                             ObserverType axObserver, const char* pxDensityStandard)
{
    return MeasuringCondition(IllumClass(IlluminantRepository::Get(pxIlluminant)), ObserverClass(axObserver),
                              DStdClass(DensityStandardRepository::Get(pxDensityStandard)),
                              PhysicalConditions(ActualFilterClass(axFilter), WBaseClass(axWhiteBase), 4));
}

// Neither the default illuminant nor the default density standard.
MeasuringCondition JobCondition()
{
    return Condition(PolFilter, Pap, "D50", TwoDeg, "Status E");
}

boost::shared_ptr<Serie> Named(const std::string& rxName, int axSamples)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(axSamples);
    alSerie->SetBezeichnung(String(rxName));
    return alSerie;
}

// Windows placed here are 300 by 200, which sets them apart from those that AddSerie opens: these
// read back with a size of 0 by 0.
boost::shared_ptr<OpenWindow> Placed(int axDisplay, int axSeriePos, long axX, long axY)
{
    boost::shared_ptr<OpenWindow> alWindow(new OpenWindow(axDisplay, axSeriePos));
    alWindow->SetPosition(Point(axX, axY));
    alWindow->SetSize(Size(300, 200));
    return alWindow;
}

void GivePaperWhite(Auftrag& rxJob)
{
    rxJob.GetPaperWhite() = *Named("White", 1);
    rxJob.GetPaperWhite().SetBezeichnung(String("White"));
}

// Two series with samples, windows in both modes, a paper white, in series
// mode with display 4 and the first series current.
void FillJob(Auftrag& rxJob)
{
    // Adding a series in job mode also opens a job-mode window for it, so index 1 below is the
    // window of B. The mode changes only after that, and before the display and windows of the
    // series mode are set.
    rxJob.AddSerie(Named("A", 2));
    rxJob.AddSerie(Named("B", 3));
    rxJob.GetOpenWindows(false)[1]->SetPosition(Point(40, 50));
    rxJob.SetEditingMode(SerieModus);
    rxJob.SetCurrentDisplay(4);
    rxJob.AddSerieModeWindow(Placed(4, 0, 10, 20));
    rxJob.AddSerieModeWindow(Placed(39, 0, 30, 40));
    rxJob.SetCurrentSeriePos(0);
    GivePaperWhite(rxJob);
}

// A window as "display seriepos x y width height".
std::string Place(OpenWindow& rxWindow)
{
    std::ostringstream alText;
    alText << rxWindow.GetDisplay() << ' ' << rxWindow.GetSeriePos() << ' ' << rxWindow.GetPosition().X() << ' '
           << rxWindow.GetPosition().Y() << ' ' << rxWindow.GetSize().Width() << ' ' << rxWindow.GetSize().Height();
    return alText.str();
}

Lines Places(const Auftrag::WindowList& rxWindows)
{
    Lines alPlaces;
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxWindows)
        alPlaces.push_back(Place(*rlWindow));
    return alPlaces;
}

Lines SerieNames(const Auftrag& rxJob)
{
    Lines alNames;
    for (const boost::shared_ptr<Serie>& rlSerie : rxJob.GetSeries())
        alNames.push_back(rlSerie->GetBezeichnung().ToStdString() + ":" + std::to_string(rlSerie->GetNrOfSamples()));
    return alNames;
}

Lines Join(std::initializer_list<Lines> axParts)
{
    Lines alAll;
    for (const Lines& rlPart : axParts)
        alAll.insert(alAll.end(), rlPart.begin(), rlPart.end());
    return alAll;
}

// Compares whole lines, so counting Serie does not count SerieWin.
long CountOf(const Lines& rxLines, const std::string& rxLine)
{
    return std::count(rxLines.begin(), rxLines.end(), rxLine);
}

// Searches all recent log lines, so a caller clears them first, or an earlier refresh would count
// too.
bool LoggedRefresh()
{
    const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
    return std::any_of(alLines.begin(), alLines.end(),
                       [](const std::string& rxLine) { return rxLine.find("Refresh") != std::string::npos; });
}

class AuftragRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pmReports.reset(new RecordingReportSink);
        ReportSink::Install(pmReports);
    }
    void TearDown() override { ReportSink::Install({}); }
    boost::shared_ptr<RecordingReportSink> pmReports;
};
} // namespace

TEST_F(AuftragRecordTest, TheBodyRecordHoldsItsLinesInOrderAndThePaperWhiteFromVersionThree)
{
    for (int alVersion : {2, 3})
    {
        SCOPED_TRACE(alVersion);
        Auftrag alJob(Settings({3, 4}, 1.5f), JobCondition());
        // Set for both versions, so its absence from the version 2 record can only come from the
        // version.
        GivePaperWhite(alJob);
        alJob.SetEditingMode(SerieModus);
        // Display 11 is not one of the open displays 3 and 4. The record still says 11, and only
        // afterwards does the job fall back to 3, so writing a job can change its current display.
        alJob.SetCurrentDisplay(11);
        alJob.AddJobModeWindow(Placed(3, 0, 10, 20));
        alJob.AddSerieModeWindow(Placed(39, 0, 0, 5));
        alJob.AddSerieModeWindow(Placed(4, 0, -3, 7));
        const boost::shared_ptr<Serie> alSerie = Named("A", 2);
        // Put straight into the list instead of through AddSerie, which would open a further
        // job-mode window and so add a Win line.
        alJob.GetSeries().push_back(alSerie);
        alJob.SetCurrentSeriePos(0);

        // A Win line starts with display, series position, x, y, width and height. Windows keep
        // the order in which they were added, 39 before 4, and a negative x is written as it is.
        const Lines alLines = RecordLines(alJob, alVersion);
        const Lines alHead = {
            "M_Cond\tPolFilter\tPaper\tD50\t2\u00B0\tStatus E",
            "JobWin",
            "Win\t3\t0\t10\t20\t300\t200\t0",
            "SerieWin",
            "Win\t39\t0\t0\t5\t300\t200\t0",
            "Win\t4\t0\t-3\t7\t300\t200\t0",
            "Mode\t1",
            "ActDisp\t11",
        };
        const Lines alPaperWhite = alVersion > 2 ? RecordLines(alJob.GetPaperWhite(), alVersion) : Lines();
        // The parts' own records serve as the expectation, so this check fixes the order of
        // settings, paper white and series, not what they contain.
        EXPECT_EQ(alLines, Join({alHead, RecordLines(alJob.GetEinstellung(), alVersion), alPaperWhite,
                                 RecordLines(*alSerie, alVersion)}));
        EXPECT_EQ(alJob.GetCurrentDisplay(), 3) << "the display check ran after the display was written";
        EXPECT_EQ(alJob.GetCurrentSerie(), alSerie);
    }
}

TEST_F(AuftragRecordTest, AJobReadsBackWithItsSeriesWindowsSettingsAndModes)
{
    for (int alVersion : {2, 3})
    {
        SCOPED_TRACE(alVersion);
        AuftragId alJob(Settings({3, 4, 39}, 1.5f), JobCondition(), boost::make_shared<Kunde>());
        alJob.SetBezeichnung(String("Job 7"));
        FillJob(*alJob.GetAuftrag());

        LogFile::Instance().ClearRecent();
        const Lines alLines = RecordLines(alJob, alVersion);
        EXPECT_FALSE(LoggedRefresh()) << "a job never stored is not refreshed";
        ASSERT_FALSE(alLines.empty());
        EXPECT_EQ(alLines[0], "Job");
        // The paper white is written under the same Serie key as a series, so two series give 3
        // such lines in version 3 and 2 in version 2.
        EXPECT_EQ(CountOf(alLines, "Serie"), alVersion > 2 ? 3 : 2) << "the paper white from version 3 on";
        EXPECT_EQ(alJob.GetAuftrag()->GetCurrentSeriePos(), 0) << "writing keeps the current series";

        RecordFile alFile(alLines, alVersion);
        AuftragId alRead;
        ASSERT_TRUE(alRead.read(*alFile));
        EXPECT_EQ(alRead.GetBezeichnung().ToStdString(), "Job 7");
        EXPECT_FALSE(alRead.GetKundeLink().Get()) << "the customer is not part of the record";
        const boost::shared_ptr<Auftrag> plBody = alRead.GetAuftrag();
        ASSERT_TRUE(plBody);
        EXPECT_EQ(plBody->MakeMeasuringCondition(), JobCondition());
        ASSERT_EQ(SerieNames(*plBody), (Lines{"A:2", "B:3"}));
        EXPECT_EQ(SampleNames(*plBody->GetSeries()[1]), Names(0, 3));
        EXPECT_EQ(Places(plBody->GetOpenWindows(false)), (Lines{"4 0 0 0 0 0", "4 1 40 50 0 0"}));
        EXPECT_EQ(Places(plBody->GetOpenWindows(true)), (Lines{"4 0 10 20 300 200", "39 0 30 40 300 200"}));
        EXPECT_EQ(OpenDisplayIds(plBody->GetEinstellung()), (std::vector<int>{3, 4, 39}));
        EXPECT_EQ(plBody->GetEinstellung().GetCheckFactor(), 1.5f);
        EXPECT_EQ(plBody->GetEinstellung().GetFilterData().LastN, 4u);
        EXPECT_EQ(plBody->GetPaperWhite().GetNrOfSamples(), alVersion > 2 ? 1 : 0);
        EXPECT_EQ(plBody->GetPaperWhite().GetBezeichnung().ToStdString(), alVersion > 2 ? "White" : "");

        EXPECT_EQ(plBody->GetEditingMode(), SerieModus);
        EXPECT_EQ(plBody->GetCurrentDisplay(), 4);
        EXPECT_FALSE(plBody->GetCurrentSerie()) << "a load selects no series of the series mode";
        // The current series depends on the mode, so the series mode has to be checked before this
        // switch. In job mode the first series is current after a load.
        plBody->SetEditingMode(AuftragModus);
        EXPECT_EQ(plBody->GetCurrentDisplay(), 4) << "both modes take the display read";
        EXPECT_EQ(plBody->GetCurrentSeriePos(), 0);
    }
}

TEST_F(AuftragRecordTest, TheConditionLineDecidesHowMuchOfTheBodyIsRead)
{
    Auftrag alSource(Settings({3, 4}, 2.5f), JobCondition());
    alSource.AddSerie(Named("A", 1));
    alSource.AddSerieModeWindow(4, 0);
    alSource.SetEditingMode(SerieModus);
    GivePaperWhite(alSource);
    const Lines alLines = RecordLines(alSource);
    // The cases below drop the first line and put their own in its place, which is only right if
    // the condition comes first.
    ASSERT_EQ(alLines[0].rfind("M_Cond\t", 0), 0u);

    // Each case gives a condition line and the condition the job must have after the read. An
    // unknown density standard ends as Status T and the read goes on, but an unknown illuminant or
    // the observer Custom fails it. A failed read keeps what it could take: D99 leaves PolFilter
    // and Pap set and D65 in place, while Custom leaves the observer at ten degrees and still
    // takes Status E. The two rows that end with UVCutFilter expect Abs, although the target was
    // given Pap.
    struct Case
    {
        const char* pmCondition; // nullptr: no condition line
        bool amResult;
        ValueFilterType amFilter;
        StoredWBaseType amWhiteBase;
        const char* pmIlluminant;
        ObserverType amObserver;
        const char* pmDensityStandard;
    };
    // The target starts with UVCutFilter, D65, 10 degrees and Status T.
    const Case cgCases[] = {
        {"M_Cond\tPolFilter\tPaper\tD50\t10\u00B0\tStatus E", true, PolFilter, Pap, "D50", TenDeg, "Status E"},
        {"M_Cond\tPolFilter\tPaper\tD50\t10\tStatus E", true, PolFilter, Pap, "D50", TenDeg, "Status E"},
        {"M_Cond\tPolFilter\tPaper\tD50\tCIE 1932\tStatus E", true, PolFilter, Pap, "D50", TwoDeg, "Status E"},
        {"M_Cond\tD8iFilter\tAbsolute\tA\t2\tStatus E", true, D8iFilter, Abs, "A", TwoDeg, "Status E"},
        {"M_Cond\tPolFilter\tPaper\tD50\t2\tStatus Q", true, PolFilter, Pap, "D50", TwoDeg, "Status T"},
        {"M_Cond\tHandIn\tPaper\tD50\t2\tStatus E", true, UVCutFilter, Abs, "D50", TwoDeg, "Status E"},
        {"M_Cond\tPolFilter\tBoth\tD50\t2\tStatus E", true, PolFilter, Abs, "D50", TwoDeg, "Status E"},
        {"M_Cond\tPolFilter\tPaper\tD50\tCustom\tStatus E", false, PolFilter, Pap, "D50", TenDeg, "Status E"},
        {"M_Cond\tPolFilter\tPaper\tD99\t2\tStatus E", false, PolFilter, Pap, "D65", TenDeg, "Status T"},
        {nullptr, false, UVCutFilter, Abs, "D65", TenDeg, "Status T"},
    };
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmCondition ? rlCase.pmCondition : "no condition line");
        Lines alRecord(alLines.begin() + 1, alLines.end());
        if (rlCase.pmCondition)
            alRecord.insert(alRecord.begin(), rlCase.pmCondition);
        RecordFile alFile(alRecord);
        Auftrag alRead;
        alRead.SetMeasuringCondition(Condition(UVCutFilter, Pap, "D65", TenDeg, "Status T"));

        EXPECT_EQ(alRead.read(*alFile), rlCase.amResult);
        EXPECT_EQ(alRead.MakeMeasuringCondition(), Condition(rlCase.amFilter, rlCase.amWhiteBase, rlCase.pmIlluminant,
                                                             rlCase.amObserver, rlCase.pmDensityStandard));
        EXPECT_EQ(alRead.GetEinstellung().GetCheckFactor(), 2.5f) << "the settings are read in any case";
        EXPECT_EQ(alRead.GetPaperWhite().GetBezeichnung().ToStdString(), "White");
        // The source has one series, one job-mode window opened by AddSerie and one series-mode
        // window, so one number serves the three counts.
        const int alRead1 = rlCase.amResult ? 1 : 0;
        EXPECT_EQ(alRead.GetNrOfSeries(), alRead1);
        EXPECT_EQ(alRead.GetNrOfJobModeWindows(), alRead1);
        EXPECT_EQ(alRead.GetNrOfSerieModeWindows(), alRead1);
        EXPECT_EQ(alRead.GetEditingMode(), rlCase.amResult ? SerieModus : AuftragModus);
    }
}

// Mode and display stand before the settings and the series in the record. Without one of them the
// read returns false and takes no series, yet it still finds the settings further down.
TEST_F(AuftragRecordTest, MissingModeOrDisplayFailsTheReadButKeepsTheSettings)
{
    Auftrag alSource(Settings({3, 4}, 2.5f), JobCondition());
    alSource.AddSerie(Named("A", 1));
    const Lines alLines = RecordLines(alSource);
    for (const char* plKey : {"Mode\t", "ActDisp\t"})
    {
        SCOPED_TRACE(plKey);
        Lines alRecord;
        std::copy_if(alLines.begin(), alLines.end(), std::back_inserter(alRecord),
                     [plKey](const std::string& rxLine) { return rxLine.rfind(plKey, 0) != 0; });
        // Exactly one line must be gone, otherwise the failed read would not show that this key is
        // needed.
        ASSERT_EQ(alRecord.size() + 1, alLines.size());
        RecordFile alFile(alRecord);
        Auftrag alRead;
        EXPECT_FALSE(alRead.read(*alFile));
        EXPECT_EQ(alRead.GetNrOfSeries(), 0);
        EXPECT_EQ(alRead.GetEinstellung().GetCheckFactor(), 2.5f);
    }
}

TEST_F(AuftragRecordTest, SeriesModeWindowsFarRightAreCascadedOnReading)
{
    // One window beyond x 5000 is enough to lay out both series-mode windows anew. At 5000 they
    // keep their places. At 5001 the first goes to 0, 0 and the second to 20, 20, each sized 500
    // by 400, even though the second stood at 100.
    struct Case
    {
        long amFarX;
        Lines amSerieWindows;
    };
    const Case cgCases[] = {
        {5000, {"4 0 5000 9 300 200", "39 0 100 9 300 200"}},
        {5001, {"4 0 0 0 500 400", "39 0 20 20 500 400"}},
    };
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.amFarX);
        Auftrag alSource(Settings({3, 4, 39}, 1.0f), JobCondition());
        alSource.AddJobModeWindow(Placed(3, 0, 6000, 9));
        alSource.AddSerieModeWindow(Placed(4, 0, rlCase.amFarX, 9));
        alSource.AddSerieModeWindow(Placed(39, 0, 100, 9));
        RecordFile alFile(RecordLines(alSource));
        Auftrag alRead;
        ASSERT_TRUE(alRead.read(*alFile));
        EXPECT_EQ(Places(alRead.GetOpenWindows(true)), rlCase.amSerieWindows);
        EXPECT_EQ(Places(alRead.GetOpenWindows(false)), Lines{"3 0 6000 9 300 200"}) << "job-mode windows stay";
    }
}

TEST_F(AuftragRecordTest, AJobRecordNeedsItsKeyAndBaseRecordAndGetsANewBody)
{
    AuftragId alSource(Settings({3}, 1.0f), JobCondition(), boost::make_shared<Kunde>());
    alSource.SetBezeichnung(String("Read"));
    const Lines alLines = RecordLines(alSource);

    AuftragId alRead;
    // Held here for the whole test, so the old body stays alive and the new one cannot come to lie
    // at the same address.
    const boost::shared_ptr<Auftrag> plBefore(new Auftrag);
    alRead.GetAuftragLink().Set(plBefore);
    // Without the first line the Job key is missing. The second refused record has the key, but
    // goes straight on to the condition of the body with no base record between.
    RecordFile alWithoutKey(Lines(alLines.begin() + 1, alLines.end()));
    EXPECT_FALSE(alRead.read(*alWithoutKey));
    RecordFile alWithoutBase({"Job", "M_Cond\tNoFilter\tAbsolute\tD65\t10\tStatus T"});
    EXPECT_FALSE(alRead.read(*alWithoutBase));
    EXPECT_EQ(alRead.GetAuftrag(), plBefore) << "a refused record leaves the body";

    RecordFile alFile(alLines);
    ASSERT_TRUE(alRead.read(*alFile));
    ASSERT_TRUE(alRead.GetAuftrag());
    EXPECT_NE(alRead.GetAuftrag(), plBefore);
    EXPECT_EQ(alRead.GetAuftrag()->GetDbId("Job"), 0);
}

TEST_F(AuftragRecordTest, AJobWhoseBodyDoesNotLoadWritesNothingAndSaysSoAsItsCopyDoes)
{
    // The box runner and the texts are global. The destructor clears them even when an ASSERT
    // leaves the test early, so this object has to stand before the first ASSERT.
    struct Restore
    {
        ~Restore()
        {
            BoxRunner::Install({});
            Text::FreeResources();
        }
    } alRestore;
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    boost::shared_ptr<ScriptedBoxRunner> alBoxes =
        ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    // One answer is for the failed write and one for the copy made below, which shows the same
    // box. Both must be scripted before the calls.
    alBoxes->Expect(RET_OK);
    alBoxes->Expect(RET_OK);
    AuftragId alJob;
    alJob.SetBezeichnung(String("Lost"));

    std::stringstream alStream;
    {
        boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        EXPECT_FALSE(alJob.write(*alFile));
    }
    EXPECT_EQ(alStream.str(), "TWRecords\t3\n") << "nothing but the file's header";
    AuftragId alCopy(alJob, true);

    EXPECT_TRUE(alBoxes->AllAnswered());
    ASSERT_EQ(alBoxes->Shown().size(), 2u);
    const BoxRequest& rlBox = alBoxes->Shown()[0];
    EXPECT_EQ(rlBox.amKind, BoxKind::Error);
    EXPECT_EQ(rlBox.amStyle, WB_OK);
    const TextSegment alTexts("MyApp");
    EXPECT_EQ(rlBox.amText, alTexts[8] + String("Lost\n") + alTexts[9]);
    EXPECT_EQ(alBoxes->Shown()[1].amText, rlBox.amText);
}

namespace
{
using AuftragRecordStoreTest = SettingsDatabaseTest;
} // namespace

TEST_F(AuftragRecordStoreTest, AStoredJobIsRefreshedBeforeItIsWritten)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    ASSERT_EQ(alCustomer->Store(), PT_OK);
    AuftragId alJob(Settings({3}, 1.0f), JobCondition(), alCustomer);
    alJob.SetBezeichnung(String("Stored"));
    alJob.GetAuftrag()->AddSerie(Named("A", 2));
    ASSERT_EQ(alJob.Store(), PT_OK);
    // Changed in memory only. The refresh brings the stored name back, so the record says Stored
    // and not Renamed.
    alJob.SetBezeichnung(String("Renamed"));

    LogFile::Instance().ClearRecent();
    const Lines alLines = RecordLines(alJob);
    // The log has no Refresh line here either, so it is the name in the next check that shows the
    // refresh.
    EXPECT_FALSE(LoggedRefresh());
    EXPECT_EQ(alLines.at(1), "Name\tStored");
    // The job was given no paper white, but a record for it is written all the same.
    EXPECT_EQ(CountOf(alLines, "Serie"), 2) << "the paper white and the one series";
    EXPECT_TRUE(pmReports->Reports().empty());
}
