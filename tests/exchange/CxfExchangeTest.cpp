/*
 * Drives the CxF exporters and importers end to end: jobs and standards are built in memory,
 * written to the fixture's folder and then read back through CxF3, CxfBridge or the standards
 * import, or checked by xmllint against a schema. The fixture installs recording displays and a
 * scripted box runner before each test, so progress windows and message boxes turn into lists of
 * text that can be compared. Most job exports go through a subclass that answers the samples
 * question itself, while the last test opens the real dialog and operates it through Qt. Several
 * sums and names, such as "Red 1" and five objects per job, rest on the two series and two samples
 * that the job helper supplies.
 */
#include "ExchangeFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/cxf/CXFJobExporter.h"
#include "exchange/cxf/CXFStandardExporter.h"
#include "exchange/cxf/CxF3ObjectConverter.h"
#include "exchange/cxf/CxFStandardsImport.h"
#include "exchange/cxf/CxFStandardsImportExportFormat.h"
#include "exchange/cxf/CxfExchangeServices.h"
#include "exchange/cxf/CxfFiles.h"
#include "platform/base/NumberText.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxF3Job.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/TextSegment.h"
#include "platform/util/VisualizerDisplays.h"
#include "platform/util/XMLException.h"

#include "tests/platform/gui/GuiTest.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QDialog>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
// The export question answered as scripted.
class ScriptedJobExporter : public CXFJobExporter
{
public:
    // The answer the exporter gets. False exports the samples along with the references, which is
    // also what cancelling the real dialog leads to.
    bool amReferencesOnly = false;
    // Counts the questions, so a test can also prove that none was put: the older format and an
    // empty job list leave it at 0.
    int amAsked = 0;

protected:
    // The comma operator counts first and then yields the answer, so the count goes up whichever
    // answer is scripted.
    bool AskReferencesOnly(Window*) override { return ++amAsked, amReferencesOnly; }
};

// Builds conditions that differ from the default in their filter alone. In the CxF3 exports here
// the filter decides the geometry: D8iFilter and D8eFilter come out as CxF3GeometryCode0, the
// default conditions as CxF3GeometryCode10.
PhysicalConditions WithFilter(ValueFilterType axFilter)
{
    PhysicalConditions alPhysical;
    alPhysical.SetActualFilterClass(ActualFilterClass(axFilter));
    return alPhysical;
}

// Gives one value per point of the 10 nm grid from 380 to 730 nm, hence 36 of them. Ramp(0.2) runs
// from 0.2 at 380 nm to 0.55 at 730 nm, so a shifted or reversed spectrum shows up, which a flat
// one would hide.
std::vector<double> Ramp(double axFirst)
{
    std::vector<double> alValues;
    for (int i = 0; i < 36; ++i)
        alValues.push_back(float(axFirst + 0.01 * i));
    return alValues;
}

// The two flags are independent: both give a value with L*a*b* and a spectrum, neither gives one
// that has a name and no colour. The L*a*b* values carry a default measuring condition, so a
// geometry other than the default one must come from elsewhere.
TPtMesswert Measured(const std::string& rxName, bool axSpectrum, bool axLab)
{
    TPtMesswert alValue;
    alValue.SetBezeichnung(String(rxName));
    if (axLab)
        alValue.SetLab(LABVector(50.0f, 10.0f, -5.0f, MeasuringCondition()));
    if (axSpectrum)
        alValue.SetSpectrum(ReflectanceSpectrum(Ramp(0.2)));
    return alValue;
}

// Makes a standard without a customer and without storing it. Its tolerance has mode 4, while the
// series of the helper's jobs have mode 3, so the mode read from a file tells which kind of source
// it was written from.
boost::shared_ptr<Standard> NewStandard(const std::string& rxName, double axLevel)
{
    auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(Ramp(axLevel))),
                                                   boost::shared_ptr<Kunde>());
    alStandard->SetBezeichnung(String(rxName));
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(4);
    alTolerance.SetV(0.75f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    alStandard->SetToleranz(alTolerance);
    return alStandard;
}

// Keeps the order of the list and its duplicates, so comparing the result also checks the order in
// which an import appends.
std::vector<std::string> NamesOf(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}

// Matches whole entries, so "show" does not count a longer event that merely contains the word.
int Count(const std::vector<std::string>& rxEvents, const std::string& rxEvent)
{
    return int(std::count(rxEvents.begin(), rxEvents.end(), rxEvent));
}

// "" when the file validates, else xmllint's complaint.
std::string Validate(const std::string& rxFile, const std::string& rxSchema)
{
    // The output goes to a file beside the checked one, for "job.cxf" to "job.cxf.lint", because
    // std::system hands back no text, just a status.
    const std::string alOut = rxFile + ".lint";
    // The single quotes keep a path with spaces, such as "with samples.cxf", one argument for the
    // shell. The complaints come on stderr, so 2>&1 has to follow the redirection of stdout to
    // land in the same file.
    const std::string alCommand =
        "xmllint --noout --schema '" + rxSchema + "' '" + rxFile + "' >'" + alOut + "' 2>&1";
    const int alResult = std::system(alCommand.c_str());
    std::ifstream alIn(alOut);
    std::string alText((std::istreambuf_iterator<char>(alIn)), std::istreambuf_iterator<char>());
    // The status decides, not the text: xmllint also prints a line when a file validates, and
    // returning it would make a good file look refused.
    return alResult == 0 ? std::string() : alText;
}

// Holds the global services of the tests: the displays and the box runner are installed for the
// whole process, so they are put in place before each test and taken out after it.
class CxfExchangeTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
        VisualizerDisplays::Install(pmDisplays);
        // The runner reports its complaints through this callback. ADD_FAILURE marks the running
        // test as failed without leaving the function, so it can be used from code deep inside an
        // export.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    void TearDown() override
    {
        // The runner and the displays are uninstalled before the base class tears down, the
        // reverse of the order in SetUp. Otherwise they would stay installed for whatever runs
        // after this test.
        BoxRunner::Install({});
        VisualizerDisplays::Install({});
        ExchangeTest::TearDown();
    }

    // A job of two series (the first with two samples), a valid paper white
    // unless axWhite is false.
    boost::shared_ptr<AuftragId> Job(const std::string& rxName, bool axWhite = true)
    {
        // The customer's name is derived from the job's, so two jobs in one test, such as "Old"
        // and "No white", belong to customers of different names.
        boost::shared_ptr<AuftragId> alJob = FullJob(StoredCustomer("Customer " + rxName));
        alJob->SetBezeichnung(String(rxName));
        // The id object and the job body each have a designation of their own, and both get the
        // name, so that the expected name does not depend on which of the two an exporter reads.
        alJob->GetAuftrag()->SetBezeichnung(String(rxName));
        // The spectrum is what makes the paper white valid. Without one the CxF3 export writes no
        // substrate object and the older export no paper white.
        if (axWhite)
            alJob->GetAuftrag()->GetPaperWhite().SetSpectrum(ReflectanceSpectrum(0.9));
        return alJob;
    }

    // Reads a document back without the import, so that the content of the file can be examined by
    // itself. The load is checked with EXPECT because ASSERT returns without a value and cannot be
    // used in a function that has a result.
    boost::shared_ptr<CxF3> Read(const std::string& rxPath)
    {
        boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        EXPECT_TRUE(alDocument->LoadCxF(rxPath));
        return alDocument;
    }

    std::string Schema() const { return TestPaths::Fixture("cxf3/cxf3-subset.xsd"); }

    // Kept beside the installed pointer so that tests can read and clear its events. A test that
    // puts a new recorder here must install it as well, or it would look at a list nobody writes
    // to.
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};
} // namespace

// Works on a document in memory, without a file. The converter puts colour specifications into the
// document itself but hands the object back, so the counts of objects and of specifications
// differ: 0 objects after the first conversion, 3 specifications after the third.
TEST_F(CxfExchangeTest, ObjectsAreNamedTypedAndSpecifiedFromTheCallersCondition)
{
    struct NameCase
    {
        const char* pmDesignation;
        const char* pmSuffix;
        const char* pmName;
    };
    // The hyphen joins two parts that both have text: "Red 12" and "Sample" give "Red 12-Sample",
    // while "Blue" with an empty suffix stays "Blue" and two empty parts give an empty name.
    for (const NameCase& rlCase : {NameCase{"Red 12", "Sample", "Red 12-Sample"}, NameCase{"", "Sample", "Sample"},
                                   NameCase{"Blue", "", "Blue"}, NameCase{"", "", ""}})
        EXPECT_EQ(CxF3ObjectConverter::ObjectName(rlCase.pmDesignation, rlCase.pmSuffix), rlCase.pmName);

    // The scale runs the other way round in CxF3: 0 becomes 3, 1 becomes 2, 2 becomes 1 and 3
    // becomes 0. Status 4 and the number 7, cast in to stand for an unforeseen value, both fall
    // back to CXFAuditrixStatus3.
    const std::pair<AuditrixStatus, CXFAuditrixStatus> clStatus[] = {
        {AuditrixStatus0, CXFAuditrixStatus3}, {AuditrixStatus1, CXFAuditrixStatus2},
        {AuditrixStatus2, CXFAuditrixStatus1}, {AuditrixStatus3, CXFAuditrixStatus0},
        {AuditrixStatus4, CXFAuditrixStatus3}, {AuditrixStatus(7), CXFAuditrixStatus3}};
    for (const auto& [alIn, alOut] : clStatus)
        EXPECT_EQ(CxF3ObjectConverter::ToCxF3Status(alIn), alOut) << int(alIn);

    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    const CxF3ObjectConverter alConverter(alDocument);
    MeasuringCondition alSphere;
    // The sphere is set in the condition passed as an argument and not in the measured value,
    // whose own condition stays the default. Geometry code 0 in the result can therefore come from
    // the argument alone.
    alSphere.SetPhysicalConditions(WithFilter(D8iFilter));
    TPtMesswert alBoth = Measured("Red 12", true, true);
    alBoth.SetAuditrixStatus(AuditrixStatus1);
    alBoth.SetInstrumentInfo(InstrumentInfo("Model 7", "SN 42", ""));
    alBoth.SetZusatzInfo(String("a note"));
    alBoth.SetDate(PtDate(2024, 3, 5));
    alBoth.SetTime(PtTime(7, 8, 9));
    const auto alObject = alConverter.CreateCxF3Object(alBoth, alSphere, CxF3ObjectSample, "Sample");
    EXPECT_EQ(alDocument->GetNrOfObjects(), 0) << "the caller adds the object";
    EXPECT_EQ(alObject->GetName(), "Red 12-Sample");
    EXPECT_EQ(alObject->GetObjectType(), CxF3ObjectSample);
    EXPECT_EQ(alObject->GetInfo(), "a note");
    // Date and time are joined with a T and padded to two digits. No time zone was set on the
    // value, so none is written after the seconds.
    EXPECT_EQ(alObject->GetCreationDate(), "2024-03-05T07:08:09");
    ASSERT_EQ(alObject->GetColorValues().size(), 1u) << "the spectrum takes precedence";
    EXPECT_EQ(alObject->GetColorValues()[0].amKind, CxF3ColorValues::eReflectanceSpectrum);
    // Compared exactly, without a tolerance. This works because Ramp rounds each value to float
    // before widening it again; the plain double 0.21 would not equal the one that went through a
    // float.
    EXPECT_EQ(alObject->GetColorValues()[0].amValues, Ramp(0.2));
    // A colour value holds just the id of its specification, and the document resolves it, even
    // though the object has not been added there.
    const auto plSpecification = alDocument->GetColorSpecification(alObject->GetColorValues()[0].amSpecificationId);
    ASSERT_TRUE(plSpecification);
    EXPECT_EQ(plSpecification->GetGeometry(), CxF3GeometryCode0) << "the caller's condition decides";
    EXPECT_EQ(plSpecification->GetAuditrixStatus(), CXFAuditrixStatus2);
    EXPECT_EQ(plSpecification->GetFilter(), "D8iFilter");
    EXPECT_EQ(plSpecification->GetInstrument(), "Model 7");
    EXPECT_EQ(plSpecification->GetSerialNumber(), "SN 42");
    EXPECT_EQ(plSpecification->GetObserver(), "TenDeg");

    const auto alLab = alConverter.CreateCxF3Object(Measured("Lab", false, true), MeasuringCondition(),
                                                    CxF3ObjectReference, "");
    ASSERT_EQ(alLab->GetColorValues().size(), 1u);
    EXPECT_EQ(alLab->GetColorValues()[0].amKind, CxF3ColorValues::eColorCIELab);
    EXPECT_NEAR(alLab->GetColorValues()[0].amValues[0], 50.0, 1e-4);
    EXPECT_EQ(alDocument->GetColorSpecification(alLab->GetLabColorSpecificationId())->GetGeometry(),
              CxF3GeometryCode10);
    const auto alEmpty = alConverter.CreateCxF3Object(Measured("None", false, false), MeasuringCondition(),
                                                      CxF3ObjectReference, "");
    EXPECT_TRUE(alEmpty->GetColorValues().empty());
    // The three objects are the one with both kinds of values, the one with L*a*b* and the one
    // without colour. The last has no value that could refer to a specification, yet adds one to
    // the document.
    EXPECT_EQ(alDocument->GetNrOfColorSpecifications(), 3) << "every object has its own specification";
}

// Covers the way back from object to measured value, by id and by pointer. The lookups by id
// search the document, so they find the object once AddObject has been called, not as soon as the
// converter has created it.
TEST_F(CxfExchangeTest, ObjectsAreFoundByIdAndTurnedBackIntoMeasuredValues)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    const CxF3ObjectConverter alConverter(alDocument);
    EXPECT_FALSE(alConverter.FindCxF3Object("Object1"));
    EXPECT_FALSE(alConverter.GetCxF3Measurement(std::string("nothing"), ValueFilterTypeDummy).IsValid());
    const auto alObject = alConverter.CreateCxF3Object(Measured("Red", true, false), MeasuringCondition(),
                                                       CxF3ObjectReference, "Reference");
    alDocument->AddObject(alObject);
    EXPECT_EQ(alConverter.FindCxF3Object(alObject->GetId()), alObject);
    // Drops the first six characters, the length of "Object", and puts the same word in small
    // letters before the rest: "Object1" becomes "object1".
    EXPECT_FALSE(alConverter.FindCxF3Object("object" + alObject->GetId().substr(6))) << "case-sensitive";
    // The same question as on the empty document. With one object present, an unknown id must
    // still give an invalid value and not the object that happens to be there.
    EXPECT_FALSE(alConverter.GetCxF3Measurement(std::string("nothing"), ValueFilterTypeDummy).IsValid());

    // Taken before the conversion so that the comparison afterwards shows that the measured value
    // holds no share in the object.
    const long alUses = alObject.use_count();
    const TPtMesswert alValue = alConverter.GetCxF3Measurement(alObject, ValueFilterTypeDummy);
    EXPECT_EQ(alObject.use_count(), alUses);
    EXPECT_EQ(alConverter.GetDocument(), alDocument);
    EXPECT_EQ(alValue.GetBezeichnung().ToStdString(), "Red-Reference");
    ASSERT_TRUE(alValue.IsSpectrum());
    // Index 35 is the last grid point, 730 nm, where the ramp reaches 0.2 + 0.35 = 0.55. Checking
    // the end shows that the spectrum kept its length as well as its start.
    EXPECT_NEAR(alValue.GetSpectrum()[35], Ramp(0.2)[35], 1e-6);
    const TPtMesswert alById = alConverter.GetCxF3Measurement(alObject->GetId(), ValueFilterTypeDummy);
    EXPECT_EQ(alById.GetBezeichnung().ToStdString(), "Red-Reference");
    EXPECT_FALSE(alConverter.GetCxF3Measurement(alObject->GetId(), PolFilter).IsValid())
        << "another filter finds no values";

    // Of two objects of one id the later in the document answers: here one
    // without values.
    const auto alSecond = CxF3Object::CreateCxFObject(alObject->GetId());
    alSecond->SetName("Blue");
    alDocument->AddObject(alSecond);
    const TPtMesswert alLater = alConverter.GetCxF3Measurement(alObject->GetId(), ValueFilterTypeDummy);
    // Checks what must be gone, the name and the spectrum of the first object, and leaves open
    // which name a value without colour gets.
    EXPECT_NE(alLater.GetBezeichnung().ToStdString(), "Red-Reference");
    EXPECT_FALSE(alLater.IsSpectrum());
}

// Exports one job per row and examines objects, palette, job record and entries of the file. The
// rows vary one thing each against the first: the answer to the question, the paper white, the
// series.
TEST_F(CxfExchangeTest, TheJobExportWritesWhatTheChoiceAndTheJobHold)
{
    struct Case
    {
        const char* pmName;
        bool amReferencesOnly;
        bool amSeries;
        bool amWhite;
        int amObjects;        // in the document
        int amSamplesInEntry; // of the first entry
    };
    // The sums are references, samples and substrate: 2 + 2 + 1 = 5 with samples, 2 + 1 = 3 for
    // references only. Without series the paper white is the one object left, and -1 marks a
    // sample count that is never compared.
    const Case clCases[] = {
        {"with samples", false, true, true, 2 + 2 + 1, 2},
        {"references only", true, true, true, 2 + 1, 0},
        {"no paper white", false, true, false, 2 + 2, 2},
        {"no series", false, false, true, 1, -1},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        boost::shared_ptr<AuftragId> alJob = Job(rlCase.pmName, rlCase.amWhite);
        // Empties the list but keeps the job body, so the job is still exported, with a palette
        // and a job record that hold nothing. A job whose body cannot be loaded is a different
        // case and is left out of the file.
        if (!rlCase.amSeries)
            alJob->GetAuftrag()->SetSeries({});
        ScriptedJobExporter alExporter;
        alExporter.amReferencesOnly = rlCase.amReferencesOnly;
        const std::string alPath = amFolder.File(std::string(rlCase.pmName) + ".cxf");
        EXPECT_TRUE(alExporter.Export(alPath, {alJob}, 3));
        EXPECT_EQ(alExporter.amAsked, 1);
        EXPECT_EQ(Validate(alPath, Schema()), "");
        const boost::shared_ptr<CxF3> alRead = Read(alPath);
        EXPECT_EQ(alRead->GetFileInformationDescription(), "TW Jobs");
        EXPECT_EQ(alRead->GetNrOfObjects(), rlCase.amObjects);
        ASSERT_EQ(alRead->GetJobs().size(), 1u);
        const auto plRecord = alRead->GetJobs()[0];
        EXPECT_EQ(plRecord->GetName(), rlCase.pmName);
        ASSERT_EQ(alRead->GetPalettes().size(), 1u);
        EXPECT_EQ(alRead->GetPalettes()[0].first, rlCase.pmName);
        // The palette lists the references alone: its size is 2 whether or not the two samples are
        // in the document.
        EXPECT_EQ(alRead->GetPalettes()[0].second.size(), rlCase.amSeries ? 2u : 0u);
        int alSubstrates = 0;
        for (const auto& rlObject : alRead->GetObjects())
            if (rlObject->GetObjectType() == CxF3ObjectSubstrate)
            {
                ++alSubstrates;
                EXPECT_EQ(rlObject->GetName(), "Paper-Substrate");
                // The type is present in the file with a value that reads as false. Checking
                // presence first tells this apart from a type that was left out, which could read
                // as false too.
                EXPECT_TRUE(rlObject->HasSubstrateType());
                EXPECT_FALSE(rlObject->GetSubstrateType());
                EXPECT_EQ(rlObject->GetTags(), (std::vector<std::pair<std::string, std::string>>{{"Job", rlCase.pmName}}));
            }
        EXPECT_EQ(alSubstrates, rlCase.amWhite ? 1 : 0);
        if (!rlCase.amSeries)
        {
            EXPECT_EQ(plRecord->GetNrOfEntries(), 0);
            // There are no entries to index from here on, and the checks below take the first and
            // the second.
            continue;
        }
        ASSERT_EQ(plRecord->GetNrOfEntries(), 2);
        // In the helper's job the first series has the two samples and the second has none, so the
        // two entries also show that samples are filed under their own series.
        const CxF3Job::Entry& rlEntry = plRecord->GetEntries()[0];
        EXPECT_EQ(int(rlEntry.amSampleIds.size()), rlCase.amSamplesInEntry);
        EXPECT_TRUE(plRecord->GetEntries()[1].amSampleIds.empty());
        const auto plReference = alRead->FindObject(rlEntry.amObjectId);
        ASSERT_TRUE(plReference);
        EXPECT_EQ(plReference->GetName(), "Red 1-Reference");
        EXPECT_EQ(rlEntry.amObjectName, "Red 1-Reference");
        EXPECT_EQ(rlEntry.amTolerance.GetToleranceModus(), 3);
        EXPECT_EQ(rlEntry.amTolerance[0], 1.5f);
        // Three places have to agree on one id: the tolerance in the object, the entry of the job
        // and the specification of the reference. An id that differed would tie the tolerance to
        // other values.
        EXPECT_EQ(plReference->GetTolerances().at(0).second, rlEntry.amSpecificationId)
            << "the tolerance sits on the series specification";
        for (const std::string& rlSample : rlEntry.amSampleIds)
            EXPECT_EQ(alRead->FindObject(rlSample)->GetObjectType(), CxF3ObjectSample);
    }
}

// The geometry of an entry follows the values of its reference, so the two series are given
// different kinds of values: a spectrum measured with D8eFilter and plain L*a*b* values.
TEST_F(CxfExchangeTest, TheJobExportTakesTheGeometryOfTheReferenceAndLeavesOutJobsWithoutBody)
{
    boost::shared_ptr<AuftragId> alJob = Job("Geometry");
    std::vector<boost::shared_ptr<Serie>>& rlSeries = alJob->GetAuftrag()->GetSeries();
    rlSeries[0]->SetSpectrum(ReflectanceSpectrum(0.5, WithFilter(D8eFilter)));
    // The series comes with a spectrum from the helper. It has to be cleared first, or the L*a*b*
    // values would stand beside it and the spectrum would decide.
    rlSeries[1]->ClearValues();
    rlSeries[1]->SetLab(LABVector(40.0f, 1.0f, 2.0f, MeasuringCondition()));
    auto alBroken = boost::make_shared<AuftragId>();
    alBroken->SetBezeichnung(String("Lost body"));
    // The link names a job body that was never stored, so the export cannot load it. The
    // designation of the id object is still there and is what the message box can name.
    alBroken->GetAuftragLink().SetFileName(String("Auftrag:999999"));
    // Has to precede the export, because the box comes up while that call is running.
    pmBoxes->Expect(1);
    ScriptedJobExporter alExporter;
    // The broken job stands first in the list, so the export must carry on after it. The result is
    // still true and the file holds the one job that could be loaded.
    EXPECT_TRUE(alExporter.Export(amFolder.File("geometry.cxf"), {alBroken, alJob}, 3));
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("Lost body"), std::string::npos) << pmBoxes->ShownTexts()[0];
    const boost::shared_ptr<CxF3> alRead = Read(amFolder.File("geometry.cxf"));
    ASSERT_EQ(alRead->GetJobs().size(), 1u);
    const auto& rlEntries = alRead->GetJobs()[0]->GetEntries();
    EXPECT_EQ(alRead->GetColorSpecification(rlEntries[0].amSpecificationId)->GetGeometry(), CxF3GeometryCode0);
    EXPECT_EQ(alRead->GetColorSpecification(rlEntries[1].amSpecificationId)->GetGeometry(), CxF3GeometryCode10)
        << "L*a*b* without a spectrum";

    ScriptedJobExporter alNothing;
    // An empty list counts as success but has no effect: no question is put and no file appears,
    // not even an empty one.
    EXPECT_TRUE(alNothing.Export(amFolder.File("empty.cxf"), {}, 3));
    EXPECT_EQ(alNothing.amAsked, 0);
    EXPECT_FALSE(std::filesystem::exists(amFolder.File("empty.cxf")));
    // A file that cannot be written is reported by an exception, not by a result of false.
    EXPECT_THROW(alNothing.Export(amFolder.File("no/such/folder.cxf"), {Job("Unwritable")}, 3), std::runtime_error);
}

// Type 2 selects the older format, which is read back through CxfBridge. It puts no question and
// always carries the samples here, and its references bear the plain name "Red 1" without the
// suffix "-Reference" that CxF3 adds.
TEST_F(CxfExchangeTest, TheOlderJobExportCarriesSeriesReferencesSamplesAndPaperWhite)
{
    ScriptedJobExporter alExporter;
    // The second job has no paper white, so one file shows both outcomes: a paper white for the
    // first job, none for the second.
    EXPECT_TRUE(alExporter.Export(amFolder.File("old.cxf"), {Job("Old"), Job("No white", false)}, 2));
    EXPECT_EQ(alExporter.amAsked, 0);
    const boost::shared_ptr<CxfBridge> alRead = CxfBridge::OpenCxF(amFolder.File("old.cxf"));
    ASSERT_EQ(alRead->GetJobs().size(), 2u);
    const auto plJob = alRead->GetJobs()[0];
    EXPECT_EQ(plJob->GetName(), "Old");
    ASSERT_EQ(plJob->GetSeries().size(), 2u);
    EXPECT_EQ(plJob->GetSeries()[0]->GetReference()->GetName(), "Red 1");
    EXPECT_EQ(plJob->GetSeries()[0]->GetReference()->GetTolerance().GetToleranceModus(), 3);
    EXPECT_EQ(plJob->GetSeries()[0]->GetSamples().size(), 2u);
    EXPECT_TRUE(plJob->GetPaperWhite());
    EXPECT_FALSE(alRead->GetJobs()[1]->GetPaperWhite());
}

// Goes through both exporters in both formats, each once with a new file and once over one that
// others may read: eight exports, expected to end with read and write permission for the owner
// alone.
TEST_F(CxfExchangeTest, EveryCxfExportIsForTheUserAloneAlsoWhereItReplacesAnOpenFile)
{
    struct Case
    {
        const char* pmName;
        bool amJobs;
        int amType; // 3: CxF3, 2: the older format
    };
    for (const Case& rlCase : {Case{"jobs", true, 3}, Case{"older jobs", true, 2}, Case{"standards", false, 3},
                               Case{"older standards", false, 2}})
        for (const bool alReplaces : {false, true})
        {
            SCOPED_TRACE(std::string(rlCase.pmName) + (alReplaces ? ", replacing" : ", new"));
            const std::string alPath =
                amFolder.File(std::string(rlCase.pmName) + (alReplaces ? "-replaced" : "-new") + ".cxf");
            if (alReplaces)
            {
                // The stream is a temporary and closes at the end of the statement, so the file
                // exists on disk before its permissions are changed.
                std::ofstream(alPath) << "old";
                // Set explicitly with replace, because the mode a new file gets depends on the
                // umask of the process. Starting from 0644 makes the narrowing to 0600 visible.
                std::filesystem::permissions(alPath, std::filesystem::perms(0644), std::filesystem::perm_options::replace);
            }
            ScriptedJobExporter alJobs;
            CXFStandardExporter alStandards;
            // The conditional operator evaluates just one branch, so each round writes the path
            // once, with the exporter the row asks for.
            ASSERT_TRUE(rlCase.amJobs ? alJobs.Export(alPath, {Job("Mode")}, rlCase.amType)
                                      : alStandards.Export(alPath, {NewStandard("Mode", 0.3)}, rlCase.amType));
            // The mask limits the comparison to the nine permission bits for owner, group and
            // others, which must come to 0600.
            EXPECT_EQ(std::filesystem::status(alPath).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
}

// Each standard becomes an object and a job with a single entry. The three standards differ in
// their values, a spectrum, L*a*b* and none, because the tolerance is tied to the specification of
// the values it applies to.
TEST_F(CxfExchangeTest, TheStandardsExportCarriesTheToleranceWhereThereAreValues)
{
    auto alNone = boost::make_shared<Standard>();
    alNone->SetBezeichnung(String("No values"));
    auto alLab = boost::make_shared<Standard>(Measured("Lab only", false, true), boost::shared_ptr<Kunde>());
    CXFStandardExporter alExporter;
    const std::string alPath = amFolder.File("standards.cxf");
    EXPECT_TRUE(alExporter.Export(alPath, {NewStandard("Spectral", 0.3), alLab, alNone}, 3));
    EXPECT_EQ(Validate(alPath, Schema()), "");
    const boost::shared_ptr<CxF3> alRead = Read(alPath);
    EXPECT_EQ(alRead->GetFileInformationDescription(), "TW Standards");
    EXPECT_TRUE(alRead->GetPalettes().empty());
    ASSERT_EQ(alRead->GetNrOfObjects(), 3);
    ASSERT_EQ(alRead->GetJobs().size(), 3u);
    const auto alObjects = alRead->GetObjects();
    EXPECT_EQ(alObjects[0]->GetName(), "Spectral");
    // The second part of a tolerance is the id of its specification. For the spectral standard it
    // must be that of the reflectances, for the next one that of the L*a*b* values.
    EXPECT_EQ(alObjects[0]->GetTolerances().at(0).second, alObjects[0]->GetReflectanceColorSpecificationIds()[0]);
    EXPECT_EQ(alObjects[1]->GetTolerances().at(0).second, alObjects[1]->GetLabColorSpecificationId());
    // Without values there is nothing to tie a tolerance to. The standard is still exported, with
    // its object, its job and one entry whose specification id stays empty.
    EXPECT_TRUE(alObjects[2]->GetTolerances().empty());
    EXPECT_EQ(alRead->GetJobs()[2]->GetName(), "No values");
    EXPECT_EQ(alRead->GetJobs()[2]->GetEntries().at(0).amSpecificationId, "");
    EXPECT_EQ(alRead->GetJobs()[0]->GetEntries().at(0).amTolerance.GetToleranceModus(), 4);
    EXPECT_TRUE(alRead->GetJobs()[0]->GetEntries().at(0).amSampleIds.empty());
}

TEST_F(CxfExchangeTest, TheOlderStandardsExportIsNamedAfterTheFileAndShowsProgressAbove20)
{
    // The name starts after the last slash and ends at the first dot that follows:
    // "/data/lab.set.cxf" gives "lab", and the dot in the folder of "/a.b/c" does not count. A
    // backslash is an ordinary character, so "C:\\x\\y.cxf" loses just its ending.
    for (const auto& [pxPath, pxBase] : {std::pair{"/data/lab.set.cxf", "lab"}, {"/data/plain", "plain"},
                                         {"relative.cxf", "relative"}, {"/a.b/c", "c"}, {"C:\\x\\y.cxf", "C:\\x\\y"}})
        EXPECT_EQ(CxfFiles::BaseName(pxPath), pxBase) << pxPath;
    // 20 and 21 lie on either side of the limit: the window appears for more than 20 standards,
    // not for exactly 20.
    for (int n : {20, 21})
    {
        SCOPED_TRACE(n);
        // The recorder keeps its events over both rounds, so the first round's must go before the
        // second is judged.
        pmDisplays->amEvents.clear();
        std::vector<boost::shared_ptr<objectId>> alStandards;
        for (int i = 0; i < n; ++i)
            alStandards.push_back(NewStandard("S" + std::to_string(i), 0.01 * i));
        const std::string alPath = amFolder.File("lab.set" + std::to_string(n) + ".cxf");
        CXFStandardExporter alExporter;
        EXPECT_TRUE(alExporter.Export(alPath, alStandards, 2));
        const boost::shared_ptr<CxfBridge> alRead = CxfBridge::OpenCxF(alPath);
        EXPECT_EQ(alRead->GetName(), "lab");
        EXPECT_EQ(alRead->GetTitle(), "lab");
        EXPECT_EQ(alRead->GetNrOfSamples(), n);
        const auto& rlEvents = pmDisplays->amEvents;
        EXPECT_EQ(Count(rlEvents, "show") > 0, n > 20);
        if (n > 20)
        {
            // The last standard has index n - 1 and the divisor is n + 5, so for 21 standards the
            // last fraction while writing them is 20 / 26, "fraction 0.769". The bar therefore
            // never shows 1.000, which is checked next.
            const std::string alLast = "fraction " + NumberText::Decimals(float(double(n - 1) / double(n + 5)), 3);
            EXPECT_NE(std::find(rlEvents.begin(), rlEvents.end(), alLast), rlEvents.end());
            EXPECT_EQ(std::find(rlEvents.begin(), rlEvents.end(), "fraction 1.000"), rlEvents.end());
        }
    }
}

// One file is read in two ways that must differ. The tolerances written to the entries and to the
// objects are the same, so the text of the file is changed first; otherwise nothing would show
// which of them a reader took.
TEST_F(CxfExchangeTest, AJobExportReadsBackAsStandardsBothWays)
{
    ScriptedJobExporter alExporter;
    const std::string alExported = amFolder.File("exported.cxf");
    ASSERT_TRUE(alExporter.Export(alExported, {Job("Round")}, 3));
    // The job entries' tolerance made to differ from their objects' one.
    std::ifstream alIn(alExported);
    std::string alText((std::istreambuf_iterator<char>(alIn)), std::istreambuf_iterator<char>());
    int alEntries = 0;
    // Each search starts one character behind the last hit, so the loop moves on to the next entry
    // instead of finding the same one again.
    for (size_t alAt = alText.find("<tw:Entry "); alAt != std::string::npos; alAt = alText.find("<tw:Entry ", alAt + 1))
    {
        const size_t alValue = alText.find(" V1=\"2\"", alAt);
        // The value must lie inside the start tag of this entry, before its closing bracket. A
        // missing value fails here too, since npos is the largest size_t.
        ASSERT_LT(alValue, alText.find('>', alAt));
        // The 7 is the length of the text found: a space, V1, the equals sign, two quotes and the
        // digit. Only text behind an entry's start is touched, so the tolerances of the objects
        // keep their 2.
        alText.replace(alValue, 7, " V1=\"4.5\"");
        ++alEntries;
    }
    ASSERT_EQ(alEntries, 2);
    const std::string alPath = WriteFile("job.cxf", alText);

    // The format: one standard per object, references, samples and substrate.
    std::vector<boost::shared_ptr<objectId>> alByFormat;
    std::vector<std::string> alMessages;
    // The format goes through the objects of the document, so the samples and the paper white
    // become standards too: 2 references, 2 samples and 1 substrate.
    CxFStandardsImportExportFormat().Import(alPath, alByFormat, ClassIDs::Standard, alMessages);
    EXPECT_EQ(NamesOf(alByFormat), (std::vector<std::string>{"Red 1-Reference", "Sample 1-Sample", "Sample 2-Sample",
                                                             "Red 2-Reference", "Paper-Substrate"}));
    EXPECT_TRUE(alMessages.empty());
    const auto plFirst = boost::dynamic_pointer_cast<Standard>(alByFormat[0]);
    ASSERT_TRUE(plFirst && plFirst->IsSpectrum());
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(plFirst->GetSpectrum()[i], 0.25, 1e-6);
    EXPECT_EQ(plFirst->GetToleranz().GetToleranceModus(), 3);
    EXPECT_EQ(plFirst->GetToleranz()[1], 2.0f) << "the object's tolerance";
    EXPECT_NEAR(boost::dynamic_pointer_cast<Standard>(alByFormat[1])->GetSpectrum()[10], 0.3, 1e-6);

    // The import: one standard per job entry with the entry's tolerance.
    std::vector<boost::shared_ptr<objectId>> alByEntries;
    // Starts as true so that the check below proves that the import sets it and does not just
    // leave it alone.
    bool alAborted = true;
    // With a job in the file the import goes by its entries, so samples and substrate, which are
    // no entry of their own, do not become standards.
    EXPECT_TRUE(CxFStandardsImport::ImportStandardsFromCxFFile(alPath, alByEntries, alAborted, alMessages));
    EXPECT_FALSE(alAborted);
    EXPECT_EQ(NamesOf(alByEntries), (std::vector<std::string>{"Red 1-Reference", "Red 2-Reference"}));
    for (const auto& rlObject : alByEntries)
    {
        const Toleranz& rlTolerance = boost::dynamic_pointer_cast<Standard>(rlObject)->GetToleranz();
        EXPECT_EQ(rlTolerance.GetToleranceModus(), 3);
        EXPECT_EQ(rlTolerance[1], 4.5f) << "the entry's tolerance";
    }
    // The recorder was not cleared in this test, so this covers the export and both imports: so
    // few objects show no progress window.
    EXPECT_EQ(Count(pmDisplays->amEvents, "show"), 0);
}

// Reads the same older file through the import and through the format. The import puts the set's
// name in front when a file has more than one set; the format leaves the names as they are.
TEST_F(CxfExchangeTest, OlderSampleSetsArePrefixedOnlyByTheImportAndWhenThereAreSeveral)
{
    auto Write = [&](const std::string& rxName, int axSets) {
        const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF();
        // Each set is added before its sample, and the sample goes into the set added last. The
        // first set gets "Blue" and the next "Red".
        for (int s = 1; s <= axSets; ++s)
        {
            alDocument->AddSampleSet("Set" + std::to_string(s));
            alDocument->AddSample()->SetName(s == 1 ? "Blue" : "Red");
        }
        // The job adds a reference that belongs to no sample set. It is read after the samples and
        // gets no prefix, even where they do.
        const auto alJob = alDocument->AddJob();
        alJob->AddSerie()->GetReference()->SetName("Ref");
        EXPECT_TRUE(alDocument->Save(amFolder.File(rxName)));
        return amFolder.File(rxName);
    };
    const std::string alTwo = Write("two.cxf", 2);
    const std::string alOne = Write("one.cxf", 1);
    std::vector<std::string> alMessages;
    for (const auto& [rlPath, rlNames] :
         {std::pair{alTwo, std::vector<std::string>{"Set1 - Blue", "Set2 - Red", "Ref"}},
          std::pair{alOne, std::vector<std::string>{"Blue", "Ref"}}})
    {
        std::vector<boost::shared_ptr<objectId>> alRead;
        bool alAborted = false;
        CxFStandardsImport::ImportStandardsFromCxFFile(rlPath, alRead, alAborted, alMessages);
        EXPECT_EQ(NamesOf(alRead), rlNames);
    }
    std::vector<boost::shared_ptr<objectId>> alByFormat;
    CxFStandardsImportExportFormat().Import(alTwo, alByFormat, ClassIDs::Standard, alMessages);
    EXPECT_EQ(NamesOf(alByFormat), (std::vector<std::string>{"Blue", "Red", "Ref"}));
}

// The name check runs over the whole result list: a standard it held before
// keeps its name, and one read now that bears it is renamed.
TEST_F(CxfExchangeTest, TheNamesOfStandardsHeldBeforeAreReservedForTheOnesRead)
{
    // Stored nowhere, just written to a file, so the database holds neither name and the clash
    // below can come from the result list alone.
    std::vector<boost::shared_ptr<objectId>> alWritten{NewStandard("Std 0", 0.1), NewStandard("Std 1", 0.2)};
    const std::string alPath = amFolder.File("two.cxf");
    // Written by the format, which adds no jobs, so the import takes the objects themselves as its
    // source.
    CxFStandardsImportExportFormat().Export(alPath, alWritten, ExportSettings());
    std::vector<boost::shared_ptr<objectId>> alRead{NewStandard("Std 1", 0.3)};
    // Keeps the pointer, not just the name, to show that the standard held before is the same
    // object afterwards and was not replaced by one of equal name.
    const boost::shared_ptr<objectId> alHeld = alRead.front();
    bool alAborted = false;
    std::vector<std::string> alMessages;
    ASSERT_TRUE(CxFStandardsImport::ImportStandardsFromCxFFile(alPath, alRead, alAborted, alMessages));
    ASSERT_EQ(alRead.size(), 3u);
    EXPECT_EQ(alRead[0], alHeld);
    EXPECT_EQ(alRead[0]->GetBezeichnung().ToStdString(), "Std 1");
    EXPECT_EQ(alRead[1]->GetBezeichnung().ToStdString(), "Std 0");
    const std::string alRenamed = alRead[2]->GetBezeichnung().ToStdString();
    // A search backwards that may start at position 0 alone is a test for a prefix. The text in
    // the brackets is left open; what matters is that the new name begins with "Std 1 (".
    EXPECT_EQ(alRenamed.rfind("Std 1 (", 0), 0u) << alRenamed;
}

// Three parts that build on each other: the limit for the progress window, an abort after six
// standards with names already in the database, and a file without objects.
TEST_F(CxfExchangeTest, ProgressAbove20ObjectsAndAnAbortKeepsWhatWasReadRenamed)
{
    auto Write = [&](int n, const std::string& rxName) {
        std::vector<boost::shared_ptr<objectId>> alStandards;
        for (int i = 0; i < n; ++i)
            alStandards.push_back(NewStandard("Std " + std::to_string(i), 0.01 * i));
        CxFStandardsImportExportFormat().Export(amFolder.File(rxName), alStandards, ExportSettings());
        return amFolder.File(rxName);
    };
    std::vector<std::string> alMessages;
    for (int n : {20, 21})
    {
        // Cleared before the file is written, so the events counted below include those of the
        // format's export. A single "show" for 21 objects means that the export opened no window
        // of its own.
        pmDisplays->amEvents.clear();
        std::vector<boost::shared_ptr<objectId>> alRead;
        bool alAborted = false;
        CxFStandardsImport::ImportStandardsFromCxFFile(Write(n, "n" + std::to_string(n) + ".cxf"), alRead, alAborted,
                                                       alMessages);
        EXPECT_EQ(int(alRead.size()), n);
        EXPECT_EQ(Count(pmDisplays->amEvents, "show"), n > 20 ? 1 : 0) << n;
        if (n > 20)
        {
            const auto alShow = std::find(pmDisplays->amEvents.begin(), pmDisplays->amEvents.end(), "show");
            // Indices count from 0, so the text ending in "2" belongs to the third object. It is
            // set before the window is shown, which is why it stands directly in front of "show".
            EXPECT_EQ(*(alShow - 1), "text " + TextSegment("SelectObject")[29].ToStdString() + "2")
                << "shown while the third is read";
        }
    }
    // Names already taken in the database are renamed, the read ones too.
    const boost::shared_ptr<Kunde> alOwner = StoredCustomer("Owner");
    for (int i = 0; i < 3; ++i)
    {
        auto alTaken = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)), alOwner);
        alTaken->SetBezeichnung(String("Std " + std::to_string(i)));
        // The three standards have to be stored, as the name check finds them in the database and
        // not in the list passed to the import. They take "Std 0" to "Std 2".
        ASSERT_EQ(alTaken->Store(), PT_OK);
    }
    // This recorder ends the import early: with 6 given, six of the thirty standards are kept. It
    // is a new object, so it has to be installed again before the import runs.
    pmDisplays = boost::make_shared<RecordingVisualizerDisplays>(6);
    VisualizerDisplays::Install(pmDisplays);
    std::vector<boost::shared_ptr<objectId>> alRead;
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(Write(30, "abort.cxf"), alRead, alAborted, alMessages);
    EXPECT_TRUE(alAborted);
    ASSERT_EQ(alRead.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        const std::string alName = alRead[i]->GetBezeichnung().ToStdString();
        const std::string alOriginal = "Std " + std::to_string(i);
        // The name check also runs after an abort: of the six standards kept, those from 0 to 2
        // meet a stored name and get a bracketed ending, 3 to 5 keep theirs.
        if (i < 3)
            EXPECT_EQ(alName.rfind(alOriginal + " (", 0), 0u) << alName << ": a taken name is renamed";
        else
            EXPECT_EQ(alName, alOriginal);
    }

    pmDisplays->amEvents.clear();
    std::vector<boost::shared_ptr<objectId>> alNone;
    CxFStandardsImport::ImportStandardsFromCxFFile(TestPaths::Fixture("cxf3/minimal_cxf.cxf"), alNone,
                                                   alAborted, alMessages);
    // A file that has no objects gives an empty list and no events whatever, so not even a
    // progress text is set.
    EXPECT_TRUE(alNone.empty());
    EXPECT_TRUE(pmDisplays->amEvents.empty()) << "no progress window";
}

// Separates two kinds of trouble. A file that cannot be read as CxF throws and changes neither
// list; a readable file with unusable objects gives the usable ones and one message for each of
// the others.
TEST_F(CxfExchangeTest, BadFilesThrowBeforeAnythingIsAppendedAndUnusableObjectsAreNamed)
{
    const std::string alBad = TestPaths::Fixture("cxf3/bad/");
    // One standard is in the list from the start, so its size of 1 after the failed reads shows
    // both that nothing was added and that nothing was removed.
    std::vector<boost::shared_ptr<objectId>> alRead{NewStandard("Kept", 0.1)};
    std::vector<std::string> alMessages;
    bool alAborted = false;
    for (const char* plFile : {"truncated.cxf", "doctype.cxf", "entity.cxf", "latin1.cxf", "a_directory.cxf"})
    {
        // The import must throw XMLException itself, while any standard exception will do for the
        // format below. Both get the same lists, so a partial result of either would show
        // afterwards.
        EXPECT_THROW(CxFStandardsImport::ImportStandardsFromCxFFile(alBad + plFile, alRead, alAborted, alMessages),
                     XMLException)
            << plFile;
        EXPECT_THROW(CxFStandardsImportExportFormat().Import(alBad + plFile, alRead, ClassIDs::Standard, alMessages),
                     std::exception)
            << plFile;
    }
    // Well-formed XML whose root element is not CxF. The parser has nothing to object to, so the
    // refusal must come from the check of the document, as a std::runtime_error.
    std::ofstream(amFolder.File("other.xml")) << "<?xml version=\"1.0\"?><Jobs/>";
    EXPECT_THROW(CxFStandardsImport::ImportStandardsFromCxFFile(amFolder.File("other.xml"), alRead, alAborted, alMessages),
                 std::runtime_error);
    EXPECT_EQ(alRead.size(), 1u);
    EXPECT_TRUE(alMessages.empty());

    struct Case
    {
        const char* pmFile;
        std::vector<std::string> amTaken;
        std::vector<std::string> amNamed; // part of each message, in order
    };
    // Each row names the standards taken and a part of each message, in order. With duplicate ids
    // both objects are taken without a message, although a lookup by id would give just the later
    // one. The file of ten objects without colour values yields ten messages and no standard.
    const Case clCases[] = {
        {"bad/startwl_1e9.cxf", {"Good"}, {"\"Far away\": spectrum not taken: the start wavelength"}},
        {"bad/increment_zero.cxf", {}, {"\"No step\": spectrum not taken: the wavelength increment"}},
        {"bad/overflow_value.cxf", {"Good"}, {"\"Overflow\": spectrum not taken: \"1e999\""}},
        {"bad/duplicate_ids.cxf", {"First", "Second"}, {}},
        {"geometry_edge_cases.cxf",
         {"MultiAngle Sample", "MultiAngle with Azimuth", "Unknown Geometry Sample", "Sphere Geometry Sample",
          "Emissive Mode Sample"},
         {}},
        {"multiple_objects.cxf", {}, std::vector<std::string>(10, "no colour values")},
        {"spectral_data_boundaries.cxf", {"Fluorescent Material"},
         {"\"Extreme Reflectance Sample\": spectrum not taken: it does not cover",
          "\"Minimal Wavelength Range\": spectrum not taken: it does not cover"}},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmFile);
        // Both lists are new for each file, since the import appends and the comparison is with
        // the complete result.
        std::vector<boost::shared_ptr<objectId>> alObjects;
        std::vector<std::string> alNamed;
        CxFStandardsImport::ImportStandardsFromCxFFile(TestPaths::Fixture("cxf3/") + rlCase.pmFile, alObjects,
                                                       alAborted, alNamed);
        std::vector<std::string> alExpected = rlCase.amTaken;
        if (std::string(rlCase.pmFile) == "bad/duplicate_ids.cxf")
            alExpected = {"First", "Second"};
        EXPECT_EQ(NamesOf(alObjects), alExpected);
        // The sizes are asserted first because the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(alNamed.size(), rlCase.amNamed.size());
        for (std::size_t i = 0; i < alNamed.size(); ++i)
            EXPECT_NE(alNamed[i].find(rlCase.amNamed[i]), std::string::npos) << alNamed[i];
    }
}

namespace
{
// The values of custom_spectrum.cxf: 0.1 at 380 nm and 0.002 more per nm.
double Linear(std::size_t k)
{
    // One grid step is 10 nm, hence 0.02 per index: k = 0 gives 0.1 at 380 nm and k = 35 gives 0.8
    // at 730 nm.
    return 0.1 + 0.02 * double(k);
}

// Returns the first match. A missing name is recorded as a failure and answered with an empty
// standard instead of a null pointer, so that the caller can go on to its other checks without
// crashing.
boost::shared_ptr<Standard> Named(const std::vector<boost::shared_ptr<objectId>>& rxObjects, const char* pxName)
{
    for (const auto& rlObject : rxObjects)
        if (rlObject->GetBezeichnung().ToStdString() == pxName)
            return boost::dynamic_pointer_cast<Standard>(rlObject);
    ADD_FAILURE() << "no standard " << pxName;
    return boost::make_shared<Standard>();
}

// Reads the file anew on each call, so a test may add to its list or change its standards without
// effect on others. The messages go to the caller's list, as one of the tests compares them.
std::vector<boost::shared_ptr<objectId>> CustomSpectra(std::vector<std::string>& rxMessages)
{
    std::vector<boost::shared_ptr<objectId>> alRead;
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(TestPaths::Fixture("cxf3/custom_spectrum.cxf"), alRead, alAborted,
                                                   rxMessages);
    return alRead;
}

// The object of that name in a document written by the program.
boost::shared_ptr<CxF3Object> ObjectNamed(const CxF3& rxDocument, const std::string& rxName)
{
    for (const auto& rlObject : rxDocument.GetObjects())
        if (rlObject->GetName() == rxName)
            return rlObject;
    ADD_FAILURE() << "no object " << rxName;
    return CxF3Object::CreateCxFObject();
}
} // namespace

// Values under the equal-energy illuminant E are read with E as their
// illuminant. A flat reflectance R under E is neutral with L* = 116 R^(1/3) - 16
// (CIE 15), 76.0693 for R = 0.5.
TEST_F(CxfExchangeTest, ValuesUnderIlluminantEAreRead)
{
    std::vector<boost::shared_ptr<objectId>> alRead;
    std::vector<std::string> alMessages;
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(TestPaths::Fixture("cxf3/illuminant_e.cxf"), alRead, alAborted,
                                                   alMessages);
    // The condition guards front(), which may not be called on an empty vector; the message is
    // built from the first report if there is one.
    EXPECT_TRUE(alMessages.empty()) << (alMessages.empty() ? "" : alMessages.front());
    ASSERT_EQ(NamesOf(alRead), (std::vector<std::string>{"Grey under E", "Lab under E"}));

    const boost::shared_ptr<Standard> alGrey = Named(alRead, "Grey under E");
    EXPECT_EQ(alGrey->GetMeasuringCondition().GetIllum().GetName(), String("E"));
    EXPECT_EQ(alGrey->GetMeasuringCondition().GetObserver().GetObserverType(), TwoDeg);
    ASSERT_TRUE(alGrey->IsSpectrum());
    const LABVector alGreyLab = alGrey->GetLab();
    // The L*a*b* values are calculated from the spectrum here, so the limit is wider than for the
    // second standard, whose values were in the file and must come back within 0.0001.
    EXPECT_NEAR(alGreyLab[0], 116.0 * std::cbrt(0.5) - 16.0, 0.005);
    EXPECT_NEAR(alGreyLab[1], 0.0, 0.05);
    EXPECT_NEAR(alGreyLab[2], 0.0, 0.05);

    const boost::shared_ptr<Standard> alLab = Named(alRead, "Lab under E");
    EXPECT_EQ(alLab->GetMeasuringCondition().GetIllum().GetName(), String("E"));
    EXPECT_EQ(alLab->GetMeasuringCondition().GetObserver().GetObserverType(), TenDeg);
    const LABVector alLabValues = alLab->GetLab();
    EXPECT_NEAR(alLabValues[0], 62.5, 1e-4);
    EXPECT_NEAR(alLabValues[1], 12.25, 1e-4);
    EXPECT_NEAR(alLabValues[2], -8.5, 1e-4);
}

// An object with values under several ColorSpecifications keeps its first
// spectrum; the report names each value under another ColorSpecification,
// and a creation date that is no xs:dateTime, once for the file however
// many job entries name the object. The values under the one taken are
// that measurement's own.
TEST_F(CxfExchangeTest, TheReportNamesEachValueLeftOutOncePerFile)
{
    std::string alSpectrum;
    for (int i = 0; i < 36; ++i)
        alSpectrum += "0.5 ";
    const std::string alLab = "<L>40</L><A>1</A><B>2</B>";
    // "Two" has four values in mixed order. Its first spectrum is under d65, so d65 is taken
    // although the first value of all is under d50, and both d50 values are left out. The
    // character reference in its date is a carriage return, which no xs:dateTime may contain.
    // "One" has d50 values alone, so they are taken and nothing is reported.
    const std::string alText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">\n"
        "<Resources><ObjectCollection>\n"
        "<Object ObjectType=\"Standard\" Name=\"Two\" Id=\"two\"><CreationDate>2025-08-14&#xD;T13:01:00Z</CreationDate>"
        "<ColorValues><ColorCIELab ColorSpecification=\"d50\">" + alLab + "</ColorCIELab>"
        "<ReflectanceSpectrum ColorSpecification=\"d65\">" + alSpectrum + "</ReflectanceSpectrum>"
        "<ColorCIELab ColorSpecification=\"d65\">" + alLab + "</ColorCIELab>"
        "<ReflectanceSpectrum ColorSpecification=\"d50\">" + alSpectrum + "</ReflectanceSpectrum></ColorValues></Object>\n"
        "<Object ObjectType=\"Standard\" Name=\"One\" Id=\"one\"><CreationDate>2025-08-14T13:01:00Z</CreationDate>"
        "<ColorValues><ColorCIELab ColorSpecification=\"d50\">" + alLab + "</ColorCIELab></ColorValues></Object>\n"
        "</ObjectCollection><ColorSpecificationCollection>\n"
        R"(            <ColorSpecification Id="d65">
                <TristimulusSpec><Illuminant>D65</Illuminant><Observer>2_Degree</Observer></TristimulusSpec>
                <MeasurementSpec><MeasurementType>Spectrum_Reflectance</MeasurementType>
                    <WavelengthRange StartWL="380" Increment="10"/></MeasurementSpec>
            </ColorSpecification>
            <ColorSpecification Id="d50">
                <TristimulusSpec><Illuminant>D50</Illuminant><Observer>2_Degree</Observer></TristimulusSpec>
                <MeasurementSpec><MeasurementType>Spectrum_Reflectance</MeasurementType>
                    <WavelengthRange StartWL="380" Increment="10"/></MeasurementSpec>
            </ColorSpecification>
)"
        "</ColorSpecificationCollection></Resources>\n</CxF>\n";
    const std::string alPath = amFolder.File("several.cxf");
    std::ofstream(alPath, std::ios::binary) << alText;
    // The complete list in its order: the date first, then the values as they stand in the file.
    // The L*a*b* values under d65 are missing from it, as they belong to the spectrum that was
    // taken.
    const std::vector<std::string> alExpected = {
        "Value left out of \"Two\": the creation date, which is no xs:dateTime",
        "Value left out of \"Two\": the L*a*b* values of ColorSpecification \"d50\"",
        "Value left out of \"Two\": the spectrum of ColorSpecification \"d50\""};

    std::vector<boost::shared_ptr<objectId>> alRead;
    std::vector<std::string> alMessages;
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(alPath, alRead, alAborted, alMessages);
    ASSERT_EQ(NamesOf(alRead), (std::vector<std::string>{"Two", "One"}));
    EXPECT_EQ(alMessages, alExpected);
    const boost::shared_ptr<Standard> alTwo = Named(alRead, "Two");
    ASSERT_TRUE(alTwo->IsSpectrum());
    // Both spectra have the same numbers, so the illuminant is what tells that the one under d65
    // was taken.
    EXPECT_EQ(alTwo->GetMeasuringCondition().GetIllum().GetName(), String("D65"));

    // Written as a job whose two entries name the object: still once.
    const boost::shared_ptr<CxF3> alDocument = Read(alPath);
    // The first file had no job, so the import went by its objects. Two entries for one object
    // make it convert that object twice, which would double the messages if they were collected
    // per entry.
    const boost::shared_ptr<CxF3Job> alJob = CxF3Job::CreateCxFJob();
    alJob->AddEntry("two", "Two", CXFTolerance(), "d65", {});
    alJob->AddEntry("two", "Two", CXFTolerance(), "d65", {});
    alDocument->AddTWJob(alJob);
    const std::string alJobPath = amFolder.File("job-entries.cxf");
    ASSERT_TRUE(alDocument->SaveCxF(alJobPath));
    // The import appends to both lists, so the results of the first read have to go before the
    // second is compared.
    alRead.clear();
    alMessages.clear();
    CxFStandardsImport::ImportStandardsFromCxFFile(alJobPath, alRead, alAborted, alMessages);
    // Each entry gives a standard of its own, and the second one is renamed. "One" has no entry
    // and is therefore not read this time.
    EXPECT_EQ(NamesOf(alRead), (std::vector<std::string>{"Two", "Two (2)"}));
    // Skips the first of the three expected messages, the one about the date, so two remain.
    EXPECT_EQ(alMessages, std::vector<std::string>(alExpected.begin() + 1, alExpected.end()))
        << "the date left out on the first read is not written";
}

// CxF3 files of other programs: a CustomSpectrum (its
// wavelengths listed) whose ColorSpecification measures reflectances is
// read onto the 10 nm grid when it covers it.
TEST_F(CxfExchangeTest, CustomSpectraOfOtherProgramsAreReadOntoTheGrid)
{
    std::vector<std::string> alMessages;
    const std::vector<boost::shared_ptr<objectId>> alRead = CustomSpectra(alMessages);
    EXPECT_EQ(NamesOf(alRead), (std::vector<std::string>{"On the grid", "Every 5 nm from 400",
                                                         "Every 20 nm, listed backwards", "Uneven steps",
                                                         "Not a date"}));
    // Gives the start of each message, up to the reason. The messages are compared in order: the
    // four refused spectra, then the date of an object that is read all the same.
    const char* const clLeftOut[] = {"\"Too narrow\": spectrum not taken: it does not cover 380 to 730 nm",
                                     "\"Listed twice\": spectrum not taken: the wavelength 450 nm is listed twice",
                                     "\"Too far apart\": spectrum not taken: two neighbouring wavelengths are more",
                                     "\"Transmittance\": spectrum not taken: its ColorSpecification measures no",
                                     "Value left out of \"Not a date\": the creation date, which is no xs:dateTime"};
    ASSERT_EQ(alMessages.size(), std::size(clLeftOut));
    for (std::size_t i = 0; i < alMessages.size(); ++i)
        EXPECT_NE(alMessages[i].find(clLeftOut[i]), std::string::npos) << alMessages[i];

    // The source values lie on a straight line, so interpolating between uneven steps must give
    // the same numbers as reading them straight off the grid.
    for (const char* plName : {"On the grid", "Uneven steps", "Not a date"})
    {
        const boost::shared_ptr<Standard> alStandard = Named(alRead, plName);
        ASSERT_TRUE(alStandard->IsSpectrum()) << plName;
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_NEAR(alStandard->GetSpectrum()[k], Linear(k), 1e-6) << plName << " " << k;
    }
    // Ends beyond the listed range take the nearest value.
    const boost::shared_ptr<Standard> alFive = Named(alRead, "Every 5 nm from 400");
    ASSERT_TRUE(alFive->IsSpectrum());
    // The list runs from 400 to 700 nm, which are the indices 2 and 32. Clamping gives the
    // expected ends: 380 and 390 nm take the 0.14 of 400 nm, and 710 to 730 nm take the 0.74 of
    // 700 nm.
    for (std::size_t k = 0; k < 36; ++k)
        EXPECT_NEAR(alFive->GetSpectrum()[k], Linear(std::clamp<std::size_t>(k, 2, 32)), 1e-6) << k;
    const boost::shared_ptr<Standard> alTwenty = Named(alRead, "Every 20 nm, listed backwards");
    ASSERT_TRUE(alTwenty->IsSpectrum());
    // 380 nm takes the value of index 1, 0.12 at 390 nm, so that is where the list begins. At
    // steps of 20 nm every other grid point lies between two listed ones and is interpolated, and
    // the backward order must not matter.
    EXPECT_NEAR(alTwenty->GetSpectrum()[0], Linear(1), 1e-6);
    for (std::size_t k = 1; k < 36; ++k)
        EXPECT_NEAR(alTwenty->GetSpectrum()[k], Linear(k), 1e-6) << k;
    EXPECT_EQ(alTwenty->GetMeasuringCondition().GetObserver().GetObserverType(), ObserverType(1));
}

// A sphere geometry read from a file is kept in the
// value's physical conditions (a filter of geometry 2), so that the
// standard is written back as a sphere, not as 45/0.
TEST_F(CxfExchangeTest, AnImportedSphereIsWrittenBackAsASphere)
{
    std::vector<std::string> alMessages;
    std::vector<boost::shared_ptr<objectId>> alRead = CustomSpectra(alMessages);
    // Expects D8iFilter and D8eFilter for the two spheres and NoFilter for the standard that was
    // measured with another geometry, so that the filter is not simply set on whatever is read.
    const struct
    {
        const char* pmName;
        ValueFilterType amFilter;
    } clCases[] = {{"On the grid", D8iFilter}, {"Every 5 nm from 400", D8eFilter}, {"Uneven steps", NoFilter}};
    for (const auto& rlCase : clCases)
    {
        const boost::shared_ptr<Standard> alStandard = Named(alRead, rlCase.pmName);
        EXPECT_EQ(alStandard->GetMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType(),
                  rlCase.amFilter)
            << rlCase.pmName;
        // The spectrum has physical conditions of its own beside those of the measuring condition.
        // Both are checked, as a filter set in just one of them would leave the standard at odds
        // with itself.
        EXPECT_EQ(alStandard->GetSpectrum().GetPhysicalConditions().GetActualFilter().GetFilterType(), rlCase.amFilter)
            << rlCase.pmName;
    }
    // A sphere of L*a*b* values only, from another file.
    std::vector<boost::shared_ptr<objectId>> alEdges;
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(TestPaths::Fixture("cxf3/geometry_edge_cases.cxf"), alEdges,
                                                   alAborted, alMessages);
    const boost::shared_ptr<Standard> alLabSphere = Named(alEdges, "Sphere Geometry Sample");
    EXPECT_EQ(alLabSphere->GetMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType(),
              D8eFilter);
    // Joins the others so that one export covers spheres with a spectrum and one with L*a*b*
    // values only.
    alRead.push_back(alLabSphere);

    CXFStandardExporter alExporter;
    const std::string alPath = amFolder.File("spheres.cxf");
    ASSERT_TRUE(alExporter.Export(alPath, alRead, 3));
    EXPECT_EQ(Validate(alPath, Schema()), "");
    const boost::shared_ptr<CxF3> alWritten = Read(alPath);
    // The way back from the filter: D8iFilter is written as Specular_Included and D8eFilter as
    // Specular_Excluded, both under geometry code 0. NoFilter gives code 10 and no sphere text.
    const struct
    {
        const char* pmName;
        CxF3GeometryType amGeometry;
        const char* pmSphere;
    } clWritten[] = {{"On the grid", CxF3GeometryCode0, "Specular_Included"},
                     {"Every 5 nm from 400", CxF3GeometryCode0, "Specular_Excluded"},
                     {"Uneven steps", CxF3GeometryCode10, ""},
                     {"Sphere Geometry Sample", CxF3GeometryCode0, "Specular_Excluded"}};
    for (const auto& rlCase : clWritten)
    {
        const boost::shared_ptr<CxF3Object> alObject = ObjectNamed(*alWritten, rlCase.pmName);
        // Asserted because the next line takes the first colour value, and the object returned for
        // a missing name has none.
        ASSERT_FALSE(alObject->GetColorValues().empty()) << rlCase.pmName;
        const auto plSpecification = alWritten->GetColorSpecification(alObject->GetColorValues()[0].amSpecificationId);
        ASSERT_TRUE(plSpecification) << rlCase.pmName;
        EXPECT_EQ(plSpecification->GetGeometry(), rlCase.amGeometry) << rlCase.pmName;
        EXPECT_EQ(plSpecification->GetSphereGeometry(), rlCase.pmSphere) << rlCase.pmName;
    }
    // Read back once more, the geometry stays.
    std::vector<boost::shared_ptr<objectId>> alAgain;
    // The second read uses what the exporter wrote, so the filter must survive a full circle from
    // file to file and back.
    CxFStandardsImport::ImportStandardsFromCxFFile(alPath, alAgain, alAborted, alMessages);
    EXPECT_EQ(Named(alAgain, "Every 5 nm from 400")
                  ->GetMeasuringCondition()
                  .GetPhysicalConditions()
                  .GetActualFilter()
                  .GetFilterType(),
              D8eFilter);
}

// Each object's creation date is the standard's date and time as the file
// has it, and is written back with its time zone.
TEST_F(CxfExchangeTest, EachObjectKeepsItsCreationDateAsRead)
{
    std::vector<std::string> alMessages;
    const std::vector<boost::shared_ptr<objectId>> alRead = CustomSpectra(alMessages);
    const struct
    {
        const char* pmName;
        // Counts quarters of an hour: 8 is 120 minutes or +02:00, and -22 is -330 minutes or
        // -05:30. UTC and no zone at all have marks of their own, because the first is written as
        // Z and the second leaves the text without an ending.
        int8_t amZone;
        const char* pmWritten;
    } clCases[] = {{"On the grid", 8, "2024-03-05T07:08:09+02:00"},
                   {"Every 5 nm from 400", TPtMesswert::UtcTimeZone, "2024-03-05T07:08:09Z"},
                   {"Every 20 nm, listed backwards", -22, "2024-03-05T07:08:09-05:30"},
                   {"Uneven steps", TPtMesswert::NoTimeZone, "2024-03-05T07:08:09"}};
    for (const auto& rlCase : clCases)
    {
        const boost::shared_ptr<Standard> alStandard = Named(alRead, rlCase.pmName);
        EXPECT_EQ(alStandard->GetDate(), PtDate(2024, 3, 5)) << rlCase.pmName;
        EXPECT_EQ(alStandard->GetTime(), PtTime(7, 8, 9)) << rlCase.pmName;
        // Converted to int for the output, since int8_t is a character type and a failure would
        // print a character instead of the number.
        EXPECT_EQ(int(alStandard->GetTimeZone()), int(rlCase.amZone)) << rlCase.pmName;
        // Copies keep it.
        EXPECT_EQ(int(Standard(*alStandard).GetTimeZone()), int(rlCase.amZone)) << rlCase.pmName;
    }
    const boost::shared_ptr<Standard> alUndated = Named(alRead, "Not a date");
    EXPECT_EQ(alUndated->GetDate(), PtDate()) << "a text that is no date leaves the time of the import";
    EXPECT_EQ(int(alUndated->GetTimeZone()), int(TPtMesswert::NoTimeZone));

    CXFStandardExporter alExporter;
    const std::string alPath = amFolder.File("dated.cxf");
    ASSERT_TRUE(alExporter.Export(alPath, alRead, 3));
    EXPECT_EQ(Validate(alPath, Schema()), "");
    const boost::shared_ptr<CxF3> alWritten = Read(alPath);
    for (const auto& rlCase : clCases)
        EXPECT_EQ(ObjectNamed(*alWritten, rlCase.pmName)->GetCreationDate(), rlCase.pmWritten) << rlCase.pmName;
}

// Shows how the format differs from CXFStandardExporter for the same standards: no description, no
// jobs and no tolerances, although NewStandard sets one, but a palette named "Standards" with both
// objects.
TEST_F(CxfExchangeTest, TheFormatExportIsAPlainDocumentWithTheStandardsPalette)
{
    std::vector<boost::shared_ptr<objectId>> alStandards{NewStandard("One", 0.2), NewStandard("Two", 0.4)};
    const std::string alPath = amFolder.File("format.cxf");
    CxFStandardsImportExportFormat alFormat;
    EXPECT_EQ(alFormat.GetDisplayText(), "Color eXchange Format");
    EXPECT_EQ(alFormat.GetExtension(), "cxf");
    alFormat.Export(alPath, alStandards, ExportSettings());
    EXPECT_EQ(Validate(alPath, Schema()), "");
    const boost::shared_ptr<CxF3> alRead = Read(alPath);
    EXPECT_EQ(alRead->GetFileInformationDescription(), "");
    EXPECT_TRUE(alRead->GetJobs().empty());
    ASSERT_EQ(alRead->GetPalettes().size(), 1u);
    EXPECT_EQ(alRead->GetPalettes()[0].first, "Standards");
    EXPECT_EQ(alRead->GetPalettes()[0].second.size(), 2u);
    for (const auto& rlObject : alRead->GetObjects())
        EXPECT_TRUE(rlObject->GetTolerances().empty());
    EXPECT_THROW(alFormat.Export(amFolder.File("missing/format.cxf"), alStandards, ExportSettings()),
                 std::runtime_error);
}

// Guards the schema that the other tests rely on. A valid export is damaged in one place per case,
// and the schema has to refuse each; one that let them pass would make the validations elsewhere
// worthless.
TEST_F(CxfExchangeTest, TheSubsetSchemaRefusesWhatTheCoreSchemaRefuses)
{
    ScriptedJobExporter alExporter;
    const std::string alPath = amFolder.File("job.cxf");
    ASSERT_TRUE(alExporter.Export(alPath, {Job("Tagged", true)}, 3));
    // The undamaged file must validate first, or a refusal below would say nothing about the
    // damage.
    ASSERT_EQ(Validate(alPath, Schema()), "");
    std::ifstream alIn(alPath);
    const std::string alGood((std::istreambuf_iterator<char>(alIn)), std::istreambuf_iterator<char>());
    // The text between the first pxFrom and the end of the next pxTo.
    auto Span = [&alGood](const std::string& rxFrom, const std::string& rxTo) {
        // A start that is not found makes the end npos as well, so asserting the two ends covers
        // both searches.
        const size_t alStart = alGood.find(rxFrom);
        const size_t alEnd = alStart == std::string::npos ? alStart : alGood.find(rxTo, alStart);
        return std::make_pair(alStart, alEnd == std::string::npos ? alEnd : alEnd + rxTo.size());
    };
    const auto [alTagsStart, alTagsEnd] = Span("<TagCollection", "</TagCollection>");
    const auto [alInfoStart, alInfoEnd] = Span("<FileInformation>", "</FileInformation>");
    // The inner search finds the substrate object, the outer one the first creation date that
    // closes behind it. This is where the tags will be moved to, ahead of the colour values.
    const size_t alObjectDate = alGood.find("</CreationDate>", alGood.find("ObjectType=\"Substrate\""));
    ASSERT_NE(alTagsEnd, std::string::npos);
    ASSERT_NE(alInfoEnd, std::string::npos);
    ASSERT_LT(alObjectDate, alTagsStart);
    const std::string alTags = alGood.substr(alTagsStart, alTagsEnd - alTagsStart);
    std::string alTagsFirst = alGood;
    // The tags are cut out before they are put back in. The new place lies in front of the old
    // one, as asserted above, so the cut does not shift it.
    alTagsFirst.erase(alTagsStart, alTags.size());
    alTagsFirst.insert(alObjectDate + std::string("</CreationDate>").size(), alTags);
    // Gives an empty text when there is nothing to replace. The loop asserts that no case is
    // empty, so a changed wording of the export fails there and does not leave an undamaged file
    // to be tested.
    auto Replaced = [&alGood](const std::string& rxFrom, const std::string& rxTo) {
        std::string alText = alGood;
        const size_t alAt = alText.find(rxFrom);
        return alAt == std::string::npos ? std::string() : alText.replace(alAt, rxFrom.size(), rxTo);
    };
    // Each row breaks a rule of the schema, a required attribute, the order or a required element,
    // and leaves the tags balanced. "Tagged" is the name given to the job, which the export writes
    // as the value of its tag.
    const std::pair<const char*, std::string> clCases[] = {
        {"a tag collection without its name", Replaced("<TagCollection Name=\"TintWard\">", "<TagCollection>")},
        {"a tag without its value", Replaced(" Value=\"Tagged\"", "")},
        {"a substrate without its id", Replaced("ObjectType=\"Substrate\" Name=\"Paper-Substrate\" Id=",
                                                "ObjectType=\"Substrate\" Name=\"Paper-Substrate\" Other=")},
        {"the tag collection before the colour values", alTagsFirst},
        {"no file information", std::string(alGood).erase(alInfoStart, alInfoEnd - alInfoStart)},
    };
    for (const auto& [plWhat, rlBad] : clCases)
    {
        ASSERT_FALSE(rlBad.empty()) << plWhat;
        const std::string alBadPath = amFolder.File("bad.cxf");
        std::ofstream(alBadPath, std::ios::binary | std::ios::trunc) << rlBad;
        const std::string alErrors = Validate(alBadPath, Schema());
        EXPECT_NE(alErrors, "") << plWhat;
        // A parser error would mean that the damage made the text unreadable as XML. The file
        // would then be refused before the schema had been asked.
        EXPECT_EQ(alErrors.find("parser error"), std::string::npos) << plWhat << ": still well-formed\n" << alErrors;
    }
}

TEST_F(CxfExchangeTest, ExportsValidateAgainstAFullCoreSchemaWhenOneIsNamed)
{
    const char* plSchema = std::getenv("TW_CXF3_SCHEMA");
    // The pointer is tested before it is followed: an unset variable gives null, and one set to an
    // empty text counts as unset. The test is then skipped, not passed, so the run shows that this
    // check did not take place.
    if (!plSchema || !*plSchema)
        GTEST_SKIP() << "TW_CXF3_SCHEMA names no CxF3 core schema; only our own subset was checked";
    ScriptedJobExporter alJobs;
    ASSERT_TRUE(alJobs.Export(amFolder.File("jobs.cxf"), {Job("Full")}, 3));
    CXFStandardExporter alStandards;
    ASSERT_TRUE(alStandards.Export(amFolder.File("standards.cxf"), {NewStandard("S", 0.3)}, 3));
    std::vector<boost::shared_ptr<objectId>> alList{NewStandard("F", 0.3)};
    // The third of the writers of CxF3 files; together with the job and the standards exporter it
    // makes one file each to be held against the named schema.
    CxFStandardsImportExportFormat().Export(amFolder.File("format.cxf"), alList, ExportSettings());
    for (const char* plFile : {"jobs.cxf", "standards.cxf", "format.cxf"})
        EXPECT_EQ(Validate(amFolder.File(plFile), plSchema), "") << plFile;
}

// Goes through the entry points the rest of the program uses. The kind of object selects the
// exporter or the formats, and a kind without one gets a null pointer instead of an exception.
TEST_F(CxfExchangeTest, TheServicesOfferTheExportersTheFormatAndTheImport)
{
    CxfExchangeServices alServices;
    EXPECT_TRUE(boost::dynamic_pointer_cast<CXFJobExporter>(alServices.GetCXFExporter(ClassIDs::AuftragId)));
    EXPECT_TRUE(boost::dynamic_pointer_cast<CXFStandardExporter>(alServices.GetCXFExporter(ClassIDs::Standard)));
    EXPECT_FALSE(alServices.GetCXFExporter(ClassIDs::Kunde));
    const auto alFormats = alServices.GetImportExportFormats(ClassIDs::Standard);
    ASSERT_TRUE(alFormats);
    ASSERT_EQ(alFormats->GetCount(), 1u);
    EXPECT_EQ(alFormats->Get(0)->GetExtension(), "cxf");
    EXPECT_FALSE(alServices.GetImportExportFormats(ClassIDs::AuftragId));
    EXPECT_FALSE(alServices.IsJobUploadImplemented());
    std::vector<boost::shared_ptr<objectId>> alRead;
    std::vector<std::string> alMessages;
    EXPECT_TRUE(alServices.ImportCxFStandards(TestPaths::Fixture("cxf3/unicode_special_characters.cxf"),
                                              alRead, alMessages));
    EXPECT_EQ(alRead.size(), 12u);
    // The list still holds the twelve standards of the call before, so false speaks of this file,
    // from which nothing was read, and not of the list.
    EXPECT_FALSE(alServices.ImportCxFStandards(TestPaths::Fixture("cxf3/minimal_cxf.cxf"), alRead,
                                               alMessages));
}

// Uses the real CXFJobExporter, whose question opens a modal dialog. Its title, its choices and
// the preselected one are recorded before an answer is given, and the number of objects in the
// file shows how the answer was understood.
TEST_F(CxfExchangeTest, TheSamplesQuestionOffersReferencesOnlyAndCancelExportsWithSamples)
{
    guiqt::EnsureQtApplication();
    TestApplication alApp;
    struct Case
    {
        const char* pmName;
        // Otherwise the index of the radio button to check: 0 for the references only, 1 for the
        // references with their samples.
        int amCheck; // -1: Cancel
        // Five objects are 2 references, 2 samples and the paper white; three are the same without
        // the samples.
        std::size_t amObjects;
    };
    for (const Case& rlCase : {Case{"cancelled", -1, 5}, Case{"references only", 0, 3}, Case{"with samples", 1, 5}})
    {
        SCOPED_TRACE(rlCase.pmName);
        std::vector<std::string> alSeen;
        // Export does not return while the dialog is open, so the answer has to be queued
        // beforehand. The timer of 0 ms fires once the dialog's event loop runs, which is inside
        // Export, while the variables captured by reference still exist.
        QTimer::singleShot(0, [&] {
            QWidget* plDialog = QApplication::activeModalWidget();
            ASSERT_TRUE(plDialog);
            alSeen.push_back(plDialog->windowTitle().toStdString());
            const QList<QRadioButton*> alChoices = plDialog->findChildren<QRadioButton*>();
            for (QRadioButton* plChoice : alChoices)
                alSeen.push_back(plChoice->text().toStdString() + (plChoice->isChecked() ? " *" : ""));
            // The image is saved relative to the working directory. QPixmap creates no folder, and
            // a folder that exists already is no error here.
            std::filesystem::create_directories("grabs");
            EXPECT_TRUE(plDialog->grab().save("grabs/CxF3ExportQuestion.png"));
            if (rlCase.amCheck < 0)
                qobject_cast<QDialog*>(plDialog)->reject();
            else
            {
                // Set explicitly in both cases, even though the second button is checked from the
                // start, so that the row decides and not the default.
                alChoices.at(rlCase.amCheck)->setChecked(true);
                qobject_cast<QDialog*>(plDialog)->accept();
            }
        });
        CXFJobExporter alExporter;
        const std::string alPath = amFolder.File(std::string(rlCase.pmName) + ".cxf");
        EXPECT_TRUE(alExporter.Export(alPath, {Job(rlCase.pmName)}, 3));
        // Title first, then the buttons in order. The star marks the one checked when the dialog
        // opened, so samples are included unless the user chooses otherwise, and cancelling gives
        // the same five objects.
        EXPECT_EQ(alSeen, (std::vector<std::string>{"CxF3 Export", "References only",
                                                    "References with their samples *"}));
        EXPECT_EQ(std::size_t(Read(alPath)->GetNrOfObjects()), rlCase.amObjects);
    }
}
