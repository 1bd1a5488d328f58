/*
 * Checks what a job sends to a printer. RecordingPrinter turns the printer calls into lines of
 * text, and the tests compare these with lists built here. The fixture works on the settings
 * database and needs the text resource loaded and a scripted box runner installed before a test
 * prints. StoredJob builds and stores a job with two series, while TitleAndBase and SerieLines
 * give the expected lines of single parts, which a test joins in printing order.
 */
#include "domain/AuftragId.h"

#include "SettingsDatabase.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/RecordingPrinter.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace
{
using namespace pellucor::cmetry;

class AuftragPrintTest : public SettingsDatabaseTest
{
protected:
    // The texts are loaded first because labels such as Job and Date are compared word for word. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        SettingsDatabaseTest::SetUp();
        ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }

    // Not the defaults, so that each value shows where it comes from: the
    // last illuminant and density standard, two degrees, polarisation
    // filter, paper white.
    static MeasuringCondition PrintedCondition()
    {
        // back() needs a list that is not empty. The expected names come from GetDisplayString, so
        // the test holds for whatever entry is last.
        const IllumClass alIllum(IlluminantRepository::Get(IlluminantRepository::GetNames().back()));
        const DStdClass alDStd(DensityStandardRepository::Get(DensityStandardRepository::GetNames().back()));
        return MeasuringCondition(alIllum, ObserverClass(TwoDeg), alDStd,
                                  PhysicalConditions(ActualFilterClass(PolFilter), WBaseClass(Pap)));
    }

    // The day also serves as the seconds, so each series prints its own date and time: day 2 gives
    // 02.03.2026 and 09:05:02.
    static boost::shared_ptr<Serie> NamedSerie(const TPtMesswert& rxStandard, const char* pxName, uint8_t axDay)
    {
        boost::shared_ptr<Serie> alSerie(new Serie(rxStandard));
        alSerie->SetBezeichnung(String(pxName));
        alSerie->SetDate(PtDate(2026, 3, axDay));
        alSerie->SetTime(PtTime(9, 5, axDay));
        return alSerie;
    }

    // The customer is stored before the job that refers to it, and both series are added before
    // the job's Store. The checks are EXPECT because an ASSERT cannot stand in a function that
    // returns a value.
    boost::shared_ptr<AuftragId> StoredJob()
    {
        boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String("Printer Ltd"));
        EXPECT_EQ(alCustomer->Store(), PT_OK);
        boost::shared_ptr<AuftragId> alJob =
            boost::make_shared<AuftragId>(Einstellung(), PrintedCondition(), alCustomer);
        alJob->SetBezeichnung(String("Brochure"));
        alJob->SetDate(PtDate(2026, 3, 1));
        alJob->SetTime(PtTime(8, 0, 0));
        TPtMesswert alLab;
        alLab.SetLab(LABVector(50.0f, 10.0f, -20.0f));
        alJob->GetAuftrag()->AddSerie(NamedSerie(alLab, "Cyan", 2));
        // A perfect reflector is L* 100, a* 0, b* 0 under every illuminant.
        alJob->GetAuftrag()->AddSerie(NamedSerie(TPtMesswert(ReflectanceSpectrum(1.0)), "White", 3));
        EXPECT_EQ(alJob->Store(), PT_OK);
        return alJob;
    }

    // Holds for a print with both PRINT_NAME and PRINT_DATE. The last WriteLn does not depend on
    // them: it is still printed when no option is set.
    static std::vector<std::string> TitleAndBase(const std::string& rxDate)
    {
        return {"Titel", "WriteString 0 Job", "WriteLn 1", "Normal", "WriteString 0 Brochure", "WriteLn 1",
                "WriteString 0 " + rxDate, "WriteLn 1", "WriteLn 1"};
    }

    // Labels stand at column 0 and values at 700. The tolerance text is asked from the series
    // itself, so the test checks that it is printed and where, not how it is worded.
    static std::vector<std::string> SerieLines(const Serie& rxSerie, const std::string& rxName,
                                               const std::string& rxDateTime, const std::string& rxLab)
    {
        return {"SubTitel",
                "WriteString 0 " + rxName,
                "WriteLn 1",
                "Normal",
                "WriteString 0 Date",
                "WriteString 700 " + rxDateTime,
                "WriteLn 1",
                "WriteString 0 Lab:",
                "WriteString 700 " + rxLab,
                "WriteLn 1",
                "WriteString 0 Tolerance",
                "WriteString 700 " + rxSerie.GetToleranz().GetToleranzStringForView().ToStdString(),
                "WriteLn 2"};
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};

// rxMore must not be rxLines itself, as insert may not take its range from the vector it changes.
void Append(std::vector<std::string>& rxLines, const std::vector<std::string>& rxMore)
{
    rxLines.insert(rxLines.end(), rxMore.begin(), rxMore.end());
}
} // namespace

TEST_F(AuftragPrintTest, AJobPrintsItsConditionAndEachSerieWithTextsColumnsAndStyles)
{
    boost::shared_ptr<AuftragId> alJob = StoredJob();
    const MeasuringCondition alCondition = PrintedCondition();
    RecordingPrinter alPrinter;
    alJob->Print(alPrinter, objectId::PRINT_NAME | objectId::PRINT_DATE);

    std::vector<std::string> alExpected = TitleAndBase("01.03.2026 08:00:00");
    Append(alExpected, {"WriteString 0 Filter", "WriteString 700 Polarisation filter", "WriteLn 1",
                        "WriteString 0 Illuminant",
                        "WriteString 700 " + alCondition.GetIllum().GetDisplayString().ToStdString(), "WriteLn 1",
                        "WriteString 0 Observer", "WriteString 700 2°", "WriteLn 1",
                        "WriteString 0 White base", "WriteString 700 Paper", "WriteLn 1",
                        "WriteString 0 Density standard",
                        "WriteString 700 " + alCondition.GetDStd().GetDisplayString().ToStdString(), "WriteLn 1",
                        "WriteLn 2", "Titel", "WriteString 0 Series:", "WriteLn 1", "Normal"});
    const Auftrag::SerieList& rlSeries = alJob->GetAuftrag()->GetSeries();
    ASSERT_EQ(rlSeries.size(), 2u);
    // A series has four spaces between date and time, where the job's own date line has one.
    Append(alExpected, SerieLines(*rlSeries[0], "Cyan", "02.03.2026    09:05:02", "50.00 / 10.00 / -20.00"));
    Append(alExpected, SerieLines(*rlSeries[1], "White", "03.03.2026    09:05:03", "100.00 / 0.00 / 0.00"));
    EXPECT_EQ(alPrinter.GetLines(), alExpected);
}

TEST_F(AuftragPrintTest, TheOptionsChooseWhatTheBasePartPrints)
{
    boost::shared_ptr<AuftragId> alJob = StoredJob();
    RecordingPrinter alPrinter;
    alJob->Print(alPrinter, 0);
    // The sixth line is already the first of the condition part, so the name and date lines are
    // gone together with their line ends.
    const std::vector<std::string> alHead(alPrinter.GetLines().begin(), alPrinter.GetLines().begin() + 6);
    EXPECT_EQ(alHead, (std::vector<std::string>{"Titel", "WriteString 0 Job", "WriteLn 1", "Normal", "WriteLn 1",
                                                "WriteString 0 Filter"}));
}

TEST_F(AuftragPrintTest, AJobWithoutBodyOrWithABodyThatIsGoneStopsAfterTheBasePart)
{
    // An empty link and a link to a job this test has not stored must print alike. The whole
    // output is compared, so neither the condition nor the Series title may follow.
    for (const char* plBody : {"", "Job:999"})
    {
        AuftragId alJob;
        alJob.SetBezeichnung(String("Brochure"));
        alJob.SetDate(PtDate(2026, 3, 1));
        alJob.SetTime(PtTime(8, 0, 0));
        alJob.GetAuftragLink().SetFileName(String(plBody));
        RecordingPrinter alPrinter;
        alJob.Print(alPrinter, objectId::PRINT_NAME | objectId::PRINT_DATE);
        EXPECT_EQ(alPrinter.GetLines(), TitleAndBase("01.03.2026 08:00:00")) << plBody;
    }
}
