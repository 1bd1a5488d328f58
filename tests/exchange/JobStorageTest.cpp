/*
 * Checks the XML exchange form of jobs in both directions. A job built in memory is exported and
 * compared with a fixture file, and the fixture's text, whole or edited, is read back into objects
 * through a storage that the StorageFactory creates. The editing helpers derive older, damaged or
 * foreign variants from that one text, so a change to the fixture reaches nearly all the tests.
 * Customers are named in the text but looked up among the stored ones, so a test stores them
 * before it reads.
 */
#include "ExchangeFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/IllumClass.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "tests/platform/colour/ForeignIlluminant.h"
#include "platform/util/XML.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <optional>
#include <sstream>

namespace
{
std::string ReadText(const std::string& rxPath)
{
    // Binary mode keeps the line ends as the file has them. A file that cannot be opened gives an
    // empty text, not an error.
    std::ifstream alIn(rxPath, std::ios::binary);
    std::ostringstream alText;
    alText << alIn.rdbuf();
    return alText.str();
}

// getline drops the line end, and a final one adds no empty line: "a\nb\n" and "a\nb" both give
// two lines. Comparing by lines therefore does not notice a missing last line end.
std::vector<std::string> Lines(const std::string& rxText)
{
    std::vector<std::string> alLines;
    std::istringstream alIn(rxText);
    for (std::string alLine; std::getline(alIn, alLine);)
        alLines.push_back(alLine);
    return alLines;
}

// Reads every object of the class from the text.
std::vector<boost::shared_ptr<objectId>> ReadAll(const std::string& rxText, ClassIDTYPE axClass,
                                                 const std::string& rxName = "Jobs",
                                                 const StorageSwitches& rxSwitches = StorageSwitches())
{
    XML alDocument(rxName, "", "", "", XML_TYPE_STREAM);
    std::istringstream alIn(rxText);
    // Only EXPECT is possible here, because ASSERT needs a function that returns void; after a
    // failed load the reading still goes on.
    EXPECT_TRUE(alDocument.Load(alIn));
    auto alStorage = StorageFactory::Instance().Create(axClass, alDocument, nullptr, rxSwitches);
    std::vector<boost::shared_ptr<objectId>> alObjects;
    // Each successful Load leaves one object, which ReleaseObject hands over. A StorageException
    // is not caught here; the tests of faulty input rely on it reaching them.
    while (alStorage->Load())
        alObjects.push_back(alStorage->ReleaseObject());
    return alObjects;
}

std::string Fixture()
{
    return ReadText(TestPaths::Fixture("exchange/job.twjx"));
}

// The text with the first (or last) element of that name taken out whole.
std::string Without(std::string axText, const std::string& rxName, bool axLast = false)
{
    // The closing bracket is part of the search text, so "Serie" does not match "<Series>".
    // Elements with attributes are not found.
    const std::string alOpen = "<" + rxName + ">", alClose = "</" + rxName + ">";
    const std::size_t alStart = axLast ? axText.rfind(alOpen) : axText.find(alOpen);
    // The first closing tag after the start ends the cut, so the element must not contain another
    // of its own name. If the start was not found, this search fails too.
    const std::size_t alEnd = axText.find(alClose, alStart);
    if (alStart == std::string::npos || alEnd == std::string::npos)
        ADD_FAILURE() << rxName;
    else
        axText.erase(alStart, alEnd + alClose.size() - alStart);
    return axText;
}

// Changes the first occurrence only. A text that is not found is a test failure, so a changed
// fixture cannot quietly turn a variant back into the plain file.
std::string Replaced(std::string axText, const std::string& rxFrom, const std::string& rxTo)
{
    const std::size_t alAt = axText.find(rxFrom);
    if (alAt == std::string::npos)
        ADD_FAILURE() << rxFrom;
    else
        axText.replace(alAt, rxFrom.size(), rxTo);
    return axText;
}
} // namespace

TEST_F(ExchangeTest, JobWritesTheHandWrittenFixtureAndReadsBackFieldEqual)
{
    auto alCustomer = StoredCustomer("ACME");
    const std::string alWritten = Exported({FullJob(alCustomer)});
    const std::vector<std::string> alExpected = Lines(Fixture()), alActual = Lines(alWritten);
    // Must stop the test on a difference, as the loop indexes both vectors by the expected size.
    ASSERT_EQ(alActual.size(), alExpected.size());
    for (std::size_t i = 0; i < alExpected.size(); ++i)
        EXPECT_EQ(alActual[i], alExpected[i]) << "line " << i + 1;

    // Counted after the customer is stored, so the comparison at the end covers only the reading
    // and the second export.
    const auto alCounts = RowCounts();
    // With this switch the job takes the owner named in the file, which the second export has to
    // write again.
    auto alRead = ReadAll(Fixture(), ClassIDs::AuftragId, "Jobs", {{"ImportOwnerOwnerGroup", true}});
    ASSERT_EQ(alRead.size(), 1u);
    auto alJob = boost::dynamic_pointer_cast<AuftragId>(alRead[0]);
    ASSERT_TRUE(alJob);
    ASSERT_TRUE(alJob->GetKunde());
    EXPECT_EQ(alJob->GetKunde()->GetBezeichnung().ToStdString(), "ACME");
    auto alBody = alJob->GetAuftrag();
    ASSERT_EQ(alBody->GetNrOfSeries(), 2);
    EXPECT_EQ(alBody->GetSeries()[0]->GetNrOfSamples(), 2);
    EXPECT_FLOAT_EQ(alBody->GetSeries()[0]->GetToleranz()[0], 1.5f);
    EXPECT_EQ(alBody->GetEinstellung().GetFilterData().FromTime, PtTime(8, 0, 0));
    // Every field the file holds comes back: written again, the text is the same.
    EXPECT_TRUE(Lines(Exported({alJob})) == alExpected);
    EXPECT_EQ(RowCounts(), alCounts) << "reading writes no row";
}

namespace
{
// The logged-in "ann" reads the group "Lab"; the user "tester" reads
// "Sales"; "stranger" is not known here.
class OwnersAccess : public FixedAccessControl
{
public:
    // The arguments are the user, the groups read, the groups written and the rights: ann reads
    // and writes "Lab" and has no further rights.
    OwnersAccess() : FixedAccessControl("ann", {"Lab"}, {"Lab"}, {}) {}
    std::optional<std::vector<std::string>> GetReadableDataAccessGroupsOf(const std::string& rxUser) const override
    {
        if (rxUser == "tester")
            return std::vector<std::string>{"Sales"};
        return FixedAccessControl::GetReadableDataAccessGroupsOf(rxUser);
    }
};
} // namespace

// The job's customer and the "Default" customer are those the
// job's owner may read, not those of the user who reads the file. An owner
// that is not a user here has no rights to go by: the reader's hold.
TEST_F(ExchangeTest, TheCustomersOfAJobAreThoseItsOwnerMayRead)
{
    // Stores a customer and returns it, so that its database id can be compared later.
    auto StoredIn = [this](const char* pxName, const char* pxGroup) {
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(pxName));
        alCustomer->SetOwnerGroup(pxGroup);
        EXPECT_EQ(alCustomer->Store(), PT_OK);
        return alCustomer;
    };
    // Both names exist once in each group, so a lookup by name alone could not tell which customer
    // is right.
    auto alLabDefault = StoredIn("Default", "Lab");
    auto alSalesDefault = StoredIn("Default", "Sales");
    auto alSalesAcme = StoredIn("ACME", "Sales");
    auto alLabAcme = StoredIn("ACME", "Lab");
    // Installed after the storing, since ann writes only "Lab" and two of the customers belong to
    // "Sales".
    AccessControl::Install(boost::make_shared<OwnersAccess>());
    struct Case
    {
        const char* pmOwner;
        const char* pmCustomer;
        boost::shared_ptr<Kunde> amExpected;
    };
    // "Nobody" matches no stored customer and so leads to "Default". For example, tester reads
    // "Sales": "ACME" gives the ACME of Sales, "Nobody" the Default of Sales. For stranger the
    // groups of ann count, which gives the customers of Lab.
    for (const Case& rlCase : {Case{"tester", "ACME", alSalesAcme}, Case{"tester", "Nobody", alSalesDefault},
                               Case{"stranger", "ACME", alLabAcme}, Case{"stranger", "Nobody", alLabDefault},
                               Case{"ann", "Nobody", alLabDefault}})
    {
        SCOPED_TRACE(std::string(rlCase.pmOwner) + " " + rlCase.pmCustomer);
        // As a restore reads it: the job keeps the owner its file names.
        std::string alJob = Replaced(Fixture(), "<Customer>ACME</Customer>",
                                     std::string("<Customer>") + rlCase.pmCustomer + "</Customer>");
        alJob = Replaced(alJob, "<Owner>tester</Owner>", std::string("<Owner>") + rlCase.pmOwner + "</Owner>");
        const auto alObjects = ReadAll(alJob, ClassIDs::AuftragId, "Jobs", {{"ImportOwnerOwnerGroup", true}});
        ASSERT_EQ(alObjects.size(), 1u);
        auto alRead = boost::dynamic_pointer_cast<AuftragId>(alObjects[0]);
        // Without the file's owner in the job, the customer checks below would prove nothing about
        // the owner's rights.
        ASSERT_EQ(alRead->GetOwner(), rlCase.pmOwner);
        ASSERT_TRUE(alRead->GetKunde());
        // The id decides, because the customers of both groups bear the same name.
        EXPECT_EQ(alRead->GetKunde()->GetDbId("Customer"), rlCase.amExpected->GetDbId("Customer"));
        EXPECT_EQ(alRead->GetKunde()->GetOwnerGroup(), rlCase.amExpected->GetOwnerGroup());
    }
    AccessControl::Install({});
}

TEST_F(ExchangeTest, AJobIsWrittenWithTheSameBytesUnderACommaLocale)
{
    auto alCustomer = StoredCustomer("ACME");
    // The export runs once under each locale; a number such as 1.5 must not become 1,5 in the
    // second.
    const auto alFiles = WrittenUnderCAndComma([&] { return Exported({FullJob(alCustomer)}); });
    EXPECT_EQ(alFiles.first, alFiles.second);
    // Two equal files could still both be wrong, so one is also held against the fixture.
    EXPECT_TRUE(Lines(alFiles.second) == Lines(Fixture()));
}

TEST_F(ExchangeTest, OlderJobFormsRead)
{
    StoredCustomer("ACME");
    std::string alText = Fixture();
    // No "WindowState"; the job-mode windows in a second "OpenWindowsSeriesMode".
    alText = Replaced(alText, "          <WindowState>Maximized</WindowState>\n", "");
    // Replaced changes one place per call, so the opening and the closing tag each need their own.
    alText = Replaced(alText, "<OpenWindowsJobMode>", "<OpenWindowsSeriesMode>");
    alText = Replaced(alText, "</OpenWindowsJobMode>", "</OpenWindowsSeriesMode>");
    // A range starting and ending in 1975.
    alText = Replaced(alText, "<FilterFromDateTime>20240201<", "<FilterFromDateTime>19750601<");
    alText = Replaced(alText, "<FilterToDateTime>20240430<", "<FilterToDateTime>19750601<");
    alText = Replaced(alText, "<CurrentDisplay>4<", "<CurrentDisplay>5<");
    auto alRead = ReadAll(alText, ClassIDs::AuftragId);
    ASSERT_EQ(alRead.size(), 1u);
    auto alBody = boost::dynamic_pointer_cast<AuftragId>(alRead[0])->GetAuftrag();
    boost::shared_ptr<OpenWindow> alWindow;
    // The second element of the same name fills the job-mode windows: one window in each list, not
    // two in the series list.
    ASSERT_EQ(alBody->GetNrOfJobModeWindows(), 1);
    alBody->GetJobModeWindow(alWindow, 0);
    EXPECT_EQ(alWindow->GetDisplay(), 4);
    EXPECT_EQ(alWindow->GetWindowState(), Normal) << "as constructed";
    EXPECT_EQ(alWindow->GetPosition().X(), -10);
    EXPECT_EQ(alBody->GetNrOfSerieModeWindows(), 1);
    const FilterData& rlFilter = alBody->GetEinstellung().GetFilterData();
    // The start 19750601 comes back as 1 January 1980, while the same date as the end is kept. The
    // end then lies before the start.
    EXPECT_EQ(rlFilter.FromDate, PtDate(1980, 1, 1));
    EXPECT_EQ(rlFilter.ToDate, PtDate(1975, 6, 1));
    EXPECT_EQ(alBody->GetCurrentDisplay(), 5);
    // The one value in the file must hold in the other editing mode as well.
    alBody->SetEditingMode(SerieModus);
    EXPECT_EQ(alBody->GetCurrentDisplay(), 5) << "both modes";
}

TEST_F(ExchangeTest, EachMissingElementGivesItsFullPath)
{
    StoredCustomer("ACME");
    const std::string J = "Document/Job/JobData/", S = J + "Series/Serie/";
    // Each case holds the element to cut, whether to cut its last occurrence, and the path
    // expected in the error. "Serie" needs the last one: the first stands inside "Series", the
    // last inside "PaperWhite".
    const std::vector<std::tuple<std::string, bool, std::string>> alCases = {
        {"JobData", false, "Document/Job/JobData"},
        {"Series", false, J + "Series"},
        {"Settings", false, J + "Settings"},
        {"OpenDisplays", false, J + "Settings/OpenDisplays"},
        {"FilterData", false, J + "Settings/FilterData"},
        {"OpenWindowsSeriesMode", false, J + "OpenWindowsSeriesMode"},
        {"OpenWindowsJobMode", false, J + "OpenWindowsJobMode"},
        {"PaperWhite", false, J + "PaperWhite"},
        {"Serie", true, J + "PaperWhite/Serie"},
        {"SampleMitToleranz", false, S + "SampleMitToleranz"},
        {"Measurement", false, S + "SampleMitToleranz/Measurement"},
        {"Toleranz", false, S + "SampleMitToleranz/Toleranz"},
        {"Samples", false, S + "Samples"},
        {"Illuminant", false, J + "Illuminant"},
        {"FilterMode", false, J + "Settings/FilterData/FilterMode"},
    };
    for (const auto& [rlName, alLast, rlPath] : alCases)
    {
        try
        {
            ReadAll(Without(Fixture(), rlName, alLast), ClassIDs::AuftragId);
            ADD_FAILURE() << rlName << " read without error";
        }
        catch (const StorageException& rxError)
        {
            EXPECT_EQ(rxError.GetErrorType(), StorageException::MISSING_ELEMENT) << rlName;
            // The message is the bare path, with no words around it.
            EXPECT_EQ(std::string(rxError.what()), rlPath);
        }
    }
}

TEST_F(ExchangeTest, UnknownIlluminantOrDensityStandardIsTypeFive)
{
    StoredCustomer("ACME");
    // Each search text runs on into the next line, because the element alone occurs in several
    // places: "DxxTempNr" after it picks the job's illuminant, "Observer" that of a measurement.
    // The first pair is spelled out to give the list its element type.
    for (auto [pxFrom, pxTo] : {std::pair{"<Illuminant>D65</Illuminant>\n      <DxxTempNr>", "<Illuminant>Moonlight</Illuminant>\n      <DxxTempNr>"},
                                {"<DStd>Status T</DStd>\n      <Series>", "<DStd>Status Q</DStd>\n      <Series>"},
                                {"<Illuminant>D65</Illuminant>\n                <Observer>", "<Illuminant>X</Illuminant>\n                <Observer>"}})
    {
        try
        {
            ReadAll(Replaced(Fixture(), pxFrom, pxTo), ClassIDs::AuftragId);
            ADD_FAILURE() << pxTo;
        }
        catch (const StorageException& rxError)
        {
            // An unknown density standard is reported with the same error type as an unknown
            // illuminant.
            EXPECT_EQ(rxError.GetErrorType(), StorageException::ILLUMINANT) << rxError.what();
        }
    }
}

TEST_F(ExchangeTest, AnIlluminantThatCannotBeWrittenStopsTheWriteWithTypeFive)
{
    auto alJob = FullJob(StoredCustomer("ACME"));
    MeasuringCondition alCondition;
    // The illuminant is set on the job in memory only, so the error can come from nothing but the
    // export.
    alCondition.SetIllum(IllumClass(boost::shared_ptr<pellucor::cmetry::IIlluminant>(new Moonlight)));
    alJob->GetAuftrag()->SetMeasuringCondition(alCondition);
    try
    {
        Exported({alJob});
        FAIL() << "written";
    }
    catch (const StorageException& rxError)
    {
        EXPECT_EQ(rxError.GetErrorType(), StorageException::ILLUMINANT);
        // The message names the illuminant, so the user can tell which one stopped the export.
        EXPECT_STREQ(rxError.what(), "Unsupported illuminant (Moonlight)");
        EXPECT_TRUE(rxError.GetDetail().empty());
    }
}

TEST_F(ExchangeTest, CustomerLookupsShowNoProgressOfTheirOwn)
{
    StoredCustomer("ACME");
    auto alDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    VisualizerDisplays::Install(alDisplays);
    {
        CurrentWaitVisualizer alProgress("Import", " ", true);
        // Drops what opening the progress window recorded, so that only the events of the reading
        // and the closing remain.
        alDisplays->amEvents.clear();
        ReadAll(Fixture(), ClassIDs::AuftragId);
    }
    VisualizerDisplays::Install({});
    // The first "hide" and the "show" enclose the customer query; the last "hide" comes when
    // alProgress leaves its scope. A progress window of the query's own would add further events.
    EXPECT_EQ(alDisplays->amEvents, (std::vector<std::string>{"hide", "show", "hide"}))
        << "suspended around the one customer query, then released";
}
