// Text backups with one bad record in the middle: the rest is stored, the
// bad record is named with its line and why, and one box tells the count.

#include "BackupFixture.h"
#include "tests/domain/WorkstationChild.h"

#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/backup/BackupRestore.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/SpectralBands.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"
#include "platform/util/XMLSafeLoader.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <sys/stat.h>

namespace
{
using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& rxText)
{
    Lines alLines;
    std::istringstream alIn(rxText);
    for (std::string alLine; std::getline(alIn, alLine);)
        alLines.push_back(alLine);
    return alLines;
}

std::string Joined(const Lines& rxLines)
{
    std::string alText;
    for (const std::string& rlLine : rxLines)
        alText += rlLine + "\n";
    return alText;
}

std::string KeyOf(const std::string& rxLine)
{
    return rxLine.substr(0, rxLine.find('\t'));
}

bool IsRecordKey(const std::string& rxKey)
{
    return rxKey == "Customer" || rxKey == "Standard" || rxKey == "Job";
}

// Where a record lies: the index of its key line and one past its last line.
struct Span
{
    std::size_t amBegin;
    std::size_t amEnd;
};

// The record of that key whose first name is rxName.
Span RecordOf(const Lines& rxLines, const std::string& rxKey, const std::string& rxName)
{
    for (std::size_t i = 0; i < rxLines.size(); ++i)
    {
        if (KeyOf(rxLines[i]) != rxKey)
            continue;
        std::size_t alEnd = i + 1;
        while (alEnd < rxLines.size() && !IsRecordKey(KeyOf(rxLines[alEnd])))
            ++alEnd;
        for (std::size_t k = i + 1; k < alEnd; ++k)
            if (KeyOf(rxLines[k]) == "Name")
            {
                if (rxLines[k] == "Name\t" + rxName)
                    return {i, alEnd};
                break;
            }
    }
    ADD_FAILURE() << rxKey << " " << rxName << " not in the file";
    return {0, 0};
}

// The fields of the line, the key first.
std::vector<std::string> Fields(const std::string& rxLine)
{
    std::vector<std::string> alFields;
    std::size_t alStart = 0;
    for (std::size_t alTab; (alTab = rxLine.find('\t', alStart)) != std::string::npos; alStart = alTab + 1)
        alFields.push_back(rxLine.substr(alStart, alTab - alStart));
    alFields.push_back(rxLine.substr(alStart));
    return alFields;
}

std::string Line(const std::vector<std::string>& rxFields)
{
    std::string alLine;
    for (const std::string& rlField : rxFields)
        alLine += (alLine.empty() ? "" : "\t") + rlField;
    return alLine;
}

// The colour values of a "Remission" or "Lab" line with value i replaced (or,
// with an empty text, removed; past the last, one added).
std::string WithValue(const std::string& rxLine, std::size_t axIndex, const std::string& rxText)
{
    std::vector<std::string> alFields = Fields(rxLine);
    std::vector<std::string> alNumbers;
    std::istringstream alIn(alFields.back());
    for (std::string alNumber; std::getline(alIn, alNumber, ',');)
        alNumbers.push_back(alNumber);
    if (axIndex >= alNumbers.size())
        alNumbers.push_back(rxText);
    else if (rxText.empty())
        alNumbers.erase(alNumbers.begin() + long(axIndex));
    else
        alNumbers[axIndex] = rxText;
    std::string alJoined;
    for (const std::string& rlNumber : alNumbers)
        alJoined += (alJoined.empty() ? "" : ",") + rlNumber;
    alFields.back() = alJoined;
    return Line(alFields);
}

// One bad record: which record, how its lines are spoilt, and what the
// summary must say about it.
struct BadRecord
{
    const char* pmCase;
    const char* pmKey;
    const char* pmName;
    // Changes the record's lines in place, line for line.
    std::function<void(Lines&, Span)> amSpoil;
    const char* pmReason;
    // The records that go with it (a customer's standards and jobs).
    int amWithIt = 0;
};

// The first line of the record with that key, changed.
std::function<void(Lines&, Span)> Change(const std::string& rxKey, std::function<std::string(const std::string&)> axChange)
{
    return [rxKey, axChange](Lines& rxLines, Span axSpan) {
        for (std::size_t i = axSpan.amBegin; i < axSpan.amEnd; ++i)
            if (KeyOf(rxLines[i]) == rxKey)
            {
                rxLines[i] = axChange(rxLines[i]);
                return;
            }
        ADD_FAILURE() << "no line " << rxKey;
    };
}

std::function<void(Lines&, Span)> SpectrumValue(std::size_t axIndex, const std::string& rxText)
{
    return Change("Remission", [=](const std::string& rxLine) { return WithValue(rxLine, axIndex, rxText); });
}

std::function<void(Lines&, Span)> LabValue(std::size_t axIndex, const std::string& rxText)
{
    return Change("Lab", [=](const std::string& rxLine) { return WithValue(rxLine, axIndex, rxText); });
}

// Field i of the first line of that key replaced.
std::function<void(Lines&, Span)> Field(const std::string& rxKey, std::size_t axField, const std::string& rxText)
{
    return Change(rxKey, [=](const std::string& rxLine) {
        std::vector<std::string> alFields = Fields(rxLine);
        alFields.at(axField) = rxText;
        return Line(alFields);
    });
}

// The field of that text replaced, in the first line of that key.
std::function<void(Lines&, Span)> Replace(const std::string& rxKey, const std::string& rxOld, const std::string& rxNew)
{
    return Change(rxKey, [=](const std::string& rxLine) {
        std::vector<std::string> alFields = Fields(rxLine);
        for (std::string& rlField : alFields)
            if (rlField == rxOld)
            {
                rlField = rxNew;
                return Line(alFields);
            }
        ADD_FAILURE() << rxLine << " has no " << rxOld;
        return rxLine;
    });
}

const BadRecord cgBadRecords[] = {
    {"NaN", "Standard", "Std 2", SpectrumValue(2, "nan"), "Standard \"Std 2\": colour value 3: \"nan\" is no number"},
    {"Infinity", "Standard", "Std 2", SpectrumValue(2, "inf"), "Standard \"Std 2\": colour value 3: \"inf\" is no number"},
    {"BeyondFloat", "Standard", "Std 2", LabValue(0, "1e39"), "Standard \"Std 2\": Lab L: inf is not a finite number"},
    {"NegativeTolerance", "Standard", "Std 2", Field("Tol", 3, "-1"), "Standard \"Std 2\": Tolerance 2: -1 is below 0"},
    {"FiveHundredPercent", "Standard", "Std 2", SpectrumValue(2, "5"),
     "Standard \"Std 2\": Spectrum 3: 500 % is not within -10 % and 300 %"},
    {"UnknownIlluminant", "Standard", "Std 2", Replace("M_Cond", "D65", "X99"), "Standard \"Std 2\": Unknown illuminant: X99"},
    {"UnknownObserver", "Standard", "Std 2", Replace("M_Cond", "TenDeg", "SevenDeg"), "Standard \"Std 2\": Unknown observer: SevenDeg"},
    {"TooFewLabNumbers", "Standard", "Std 2", LabValue(2, ""), "Standard \"Std 2\": 2 colour values where 3 belong"},
    {"TooManyLabNumbers", "Standard", "Std 2", LabValue(3, "1"), "Standard \"Std 2\": 4 colour values where 3 belong"},
    {"ControlCharacterInName", "Standard", "Std 2", Field("Name", 1, "Std\x01" "2"),
     "Standard \"Std<U+0001>2\": Name: U+0001 at character 4 cannot be kept"},
    {"NoUtf8Name", "Standard", "Std 2", Field("Name", 1, "Std\xff" "2"),
     "Standard \"Std\xef\xbf\xbd" "2\": Name: a byte that is no UTF-8 at character 4 cannot be kept"},
    // A date that is no day of the calendar, in the record of each class and in a job's filter.
    {"DateOfMinusOnes", "Standard", "Std 2",
     Change("Date", [](const std::string&) { return std::string("Date\t-1\t-1\t-1\t-1\t-1\t-1"); }),
     "Standard \"Std 2\": Date: -1 -1 -1 -1 -1 -1 is no calendar date and time"},
    {"CustomerOfMonthThirteen", "Customer", "Beta", Field("Date", 2, "13"),
     "Customer \"Beta\": Date: 2024 13 15 13 30 5 is no calendar date and time", 2},
    {"JobOfTheHour24", "Job", "Red", Field("Date", 4, "24"),
     "Job \"Red\": Date: 2024 3 15 24 30 5 is no calendar date and time"},
    {"JobFilteringFromTheThirtiethOfFebruary", "Job", "Red", Field("From", 3, "30"),
     "Job \"Red\": From: 2024 2 30 8 0 0 is no calendar date and time"},
    {"JobOfAnUnknownIlluminant", "Job", "Red", Replace("M_Cond", "D65", "X99"), "Job \"Red\": M_Cond: unknown illuminant \"X99\""},
    {"JobWithABadSample", "Job", "Red", SpectrumValue(5, "nan"), "Job \"Red\": colour value 6: \"nan\" is no number"},
    {"CustomerWithAControlCharacter", "Customer", "Beta", Field("Name", 1, "Be\x1bta"),
     "Customer \"Be<U+001B>ta\": Name: U+001B at character 3 cannot be kept", 2},
    // What goes with it is passed over line by line, also a line whose key is no UTF-8.
    {"CustomerFollowedByAKeyThatIsNoUtf8", "Customer", "Beta",
     [](Lines& rxLines, Span axSpan) {
         Field("Name", 1, "Be\x1bta")(rxLines, axSpan);
         rxLines.at(axSpan.amEnd + 1).insert(0, "\xff");
     },
     "Customer \"Be<U+001B>ta\": Name: U+001B at character 3 cannot be kept", 2},
};
// The stored standards: the customer's id and the name.
const char* const cgStandardNames = "SELECT Standard.CustomerID, ObjectInfo.Name FROM Standard"
                                    " JOIN SampleWithTolerance ON (Standard.SampleWithToleranceID = SampleWithTolerance.ID)"
                                    " JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
                                    " JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)";

// The names of the stored customers, standards or jobs, sorted and joined by ", ".
std::string StoredNames(const CommittedView& rxView, const std::string& rxTable)
{
    const std::string alQuery = rxTable == "Standard" ? std::string(cgStandardNames)
                                                      : "SELECT 0, ObjectInfo.Name FROM " + rxTable +
                                                            " JOIN ObjectInfo ON (" + rxTable +
                                                            ".ObjectInfoID = ObjectInfo.ID)";
    std::multiset<std::string> alNames;
    for (const SQLRow& rlRow : rxView.Rows(alQuery).amRows)
        alNames.insert(rlRow.at(1).value_or(""));
    std::string alJoined;
    for (const std::string& rlName : alNames)
        alJoined += (alJoined.empty() ? "" : ", ") + rlName;
    return alJoined;
}
} // namespace

// One customer's block of a text backup; a name may end in "@B", the owner
// group of its record.
struct TextBlock
{
    std::string amCustomer;
    Lines amStandards;
    Lines amJobs;
};

// The fixture's objects written as a text backup.
struct TextFiles : ExchangeTest
{
    static std::string Of(const std::vector<TextBlock>& rxBlocks);
};

class TextBackupTest : public BackupTest, public ::testing::WithParamInterface<BadRecord>
{
protected:
    // ACME with three standards and a job, Beta with a standard and a job, Gamma with a standard.
    std::string GoodFile()
    {
        return TextFiles::Of({{"ACME", {"Std 1", "Std 2", "Std 3"}, {"Red"}}, {"Beta", {"Std B"}, {"Blue"}},
                           {"Gamma", {"Std G"}, {}}});
    }
};

std::string TextFiles::Of(const std::vector<TextBlock>& rxBlocks)
{
    // "Name@G": the name and the group.
    const auto Fixed = [](objectId& rxObject, const std::string& rxName) {
        const std::size_t alAt = rxName.find('@');
        if (dynamic_cast<AuftragId*>(&rxObject))
            rxObject.SetBezeichnung(String(rxName.substr(0, alAt)));
        else
            Fix(rxObject, rxName.substr(0, alAt).c_str());
        if (alAt != std::string::npos)
            rxObject.SetOwnerGroup(rxName.substr(alAt + 1));
    };
    std::stringstream alText;
    {
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alText, ASCIIFile::WRITE);
        for (const TextBlock& rlBlock : rxBlocks)
        {
            auto alCustomer = boost::make_shared<Kunde>();
            Fixed(*alCustomer, rlBlock.amCustomer);
            EXPECT_TRUE(alCustomer->write(*plFile));
            for (const std::string& rlName : rlBlock.amStandards)
            {
                Standard alStandard(alCustomer);
                Fixed(alStandard, rlName);
                alStandard.SetSpectrum(ReflectanceSpectrum(0.25));
                alStandard.SetLab(LABVector(50.0f, 10.0f, -5.0f, MeasuringCondition()));
                EXPECT_TRUE(alStandard.write(*plFile));
            }
            for (const std::string& rlName : rlBlock.amJobs)
            {
                auto alJob = FullJob(alCustomer);
                Fixed(*alJob, rlName);
                EXPECT_TRUE(alJob->write(*plFile));
            }
        }
    }
    return alText.str();
}

TEST_P(TextBackupTest, StoresEveryOtherRecordAndNamesTheBadOneWithItsLine)
{
    const BadRecord& rlBad = GetParam();
    Lines alLines = SplitLines(GoodFile());
    const Span alSpan = RecordOf(alLines, rlBad.pmKey, rlBad.pmName);
    const Lines alGood = alLines;
    rlBad.amSpoil(alLines, alSpan);
    ASSERT_NE(alLines, alGood);
    const std::string alPath = WriteFile("bad.txt", Joined(alLines));
    pmBoxes->Expect(RET_OK);

    BackupRestore alImport;
    alImport.ImportTextBackup(alPath);

    const std::string alSummary = Summary(alImport.GetSummary());
    const std::string alKey = rlBad.pmKey;
    const bool alCustomer = alKey == "Customer";
    EXPECT_EQ(Committed().Count("Customer"), alCustomer ? 2 : 3) << alSummary;
    EXPECT_EQ(Committed().Count("Standard"), alCustomer ? 4 : alKey == "Standard" ? 4 : 5) << alSummary;
    EXPECT_EQ(Committed().Count("Job"), alCustomer || alKey == "Job" ? 1 : 2) << alSummary;
    const int alLeftOut = 1 + rlBad.amWithIt;
    const int alStored = 3 + 5 + 2 - alLeftOut;
    std::string alExpected = "Stored: " + std::to_string(alStored) + "\nLeft out, line " +
                             std::to_string(alSpan.amBegin + 1) + ": " + rlBad.pmReason;
    EXPECT_EQ(alSummary.substr(0, alExpected.size()), alExpected) << alSummary;
    if (rlBad.amWithIt > 0)
    {
        EXPECT_NE(alSummary.find("; " + std::to_string(rlBad.amWithIt) + " records that belong to it left out with it"),
                  std::string::npos)
            << alSummary;
    }
    EXPECT_EQ(alImport.GetSummary().size(), 2u) << alSummary;
    EXPECT_EQ(pmBoxes->ShownTexts(),
              Lines{"Records of the file that cannot be read or may not be written were left out; the summary names them: " +
                    std::to_string(alLeftOut)});
    EXPECT_FALSE(pmDisplays->amTextWindows.empty()) << "the summary is shown";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TextBackupTest, ::testing::ValuesIn(cgBadRecords),
                         [](const ::testing::TestParamInfo<BadRecord>& rxInfo) { return rxInfo.param.pmCase; });

// A job's filter counts above 2^31 - 1, as the filter dialog takes them,
// are read and stored as they stand.
TEST_F(BackupTest, TextBackupStoresAFiltersCountsOverTheWholeUnsignedRange)
{
    Lines alLines = SplitLines(TextFiles::Of({{"ACME", {}, {"Red"}}}));
    const Span alJob = RecordOf(alLines, "Job", "Red");
    Field("Pos", 2, "4294967295")(alLines, alJob);
    Field("Pos", 4, "3000000000")(alLines, alJob);
    BackupRestore alImport;
    alImport.ImportTextBackup(WriteFile("counts.txt", Joined(alLines)));
    EXPECT_EQ(Committed().Count("Job"), 1) << Summary(alImport.GetSummary());
    EXPECT_EQ(Committed().Count("FilterData", "FilterLastN = '4294967295' AND FilterToNr = '3000000000'"), 1)
        << Committed().Scalar("SELECT group_concat(FilterLastN || '/' || FilterToNr, ' ') FROM FilterData");
}

// What the reader cannot place: a line its record does not take, and a
// file that ends inside a record.
TEST_F(BackupTest, TextBackupLeavesOutARecordWithALineItDoesNotTakeAndOneCutShort)
{
    std::stringstream alText;
    {
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alText, ASCIIFile::WRITE);
        auto alAcme = boost::make_shared<Kunde>();
        Fix(*alAcme, "ACME");
        ASSERT_TRUE(alAcme->write(*plFile));
        plFile->WriteString("Stray", "x");
        Standard alOwn(alAcme);
        Fix(alOwn, "Std A");
        ASSERT_TRUE(alOwn.write(*plFile));
        auto alBeta = boost::make_shared<Kunde>();
        Fix(*alBeta, "Beta");
        ASSERT_TRUE(alBeta->write(*plFile));
        Standard alStandard(alBeta);
        Fix(alStandard, "Std B");
        ASSERT_TRUE(alStandard.write(*plFile));
    }
    Lines alLines = SplitLines(alText.str());
    alLines.pop_back(); // the standard's last line
    const Span alCut = RecordOf(alLines, "Standard", "Std B");
    pmBoxes->Expect(RET_OK);
    BackupRestore alImport;
    alImport.ImportTextBackup(WriteFile("cut.txt", Joined(alLines)));
    EXPECT_EQ(Summary(alImport.GetSummary()),
              "Stored: 1\n"
              "Left out, line 2: Customer \"ACME\": line 9 (\"Stray\") cannot be read; 1 records that belong to it left out with it\n"
              "Left out, line " + std::to_string(alCut.amBegin + 1) + ": Standard \"Std B\": the file ends inside the record\n");
    EXPECT_EQ(Committed().Count("Customer"), 1);
    EXPECT_EQ(Committed().Count("Standard"), 0);
    EXPECT_EQ(pmBoxes->ShownTexts(),
              Lines{"Records of the file that cannot be read or may not be written were left out; the summary names them: 3"});
}

// A user who writes only group A imports a backup that holds records of
// group B, which he may read: each is left out and named, what belongs to
// a customer left out goes with it, and the rest is stored.
TEST_F(BackupTest, TextBackupLeavesOutTheRecordsOfAGroupTheUserMayNotChange)
{
    const std::string alText = TextFiles::Of({{"Alpha@B", {"Std a@B", "Std a2"}, {"Job a@B"}},
                                           {"ACME@A", {"Std 1@A", "Std B@B", "Std 2@A"}, {"Blue@B", "Red@A"}},
                                           {"Gamma@A", {"Std G@A"}, {}}});
    const Lines alLines = SplitLines(alText);
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{"A", "B"}, std::vector<std::string>{"A"},
        std::set<std::string>{"TW_Database_Import"}));
    pmBoxes->Expect(RET_OK);
    BackupRestore alImport;
    alImport.ImportTextBackup(WriteFile("groups.txt", alText));

    const auto LineOf = [&](const char* pxKey, const char* pxName) {
        return std::to_string(RecordOf(alLines, pxKey, pxName).amBegin + 1);
    };
    EXPECT_EQ(Summary(alImport.GetSummary()),
              "Stored: 6\n"
              "Left out, line " + LineOf("Customer", "Alpha") +
                  ": Customer \"Alpha\" (group B, which you may not change); 3 records that belong to it left out "
                  "with it\n"
              "Left out, line " + LineOf("Standard", "Std B") + ": Standard \"Std B\" (group B, which you may not change)\n"
              "Left out, line " + LineOf("Job", "Blue") + ": Job \"Blue\" (group B, which you may not change)\n");
    EXPECT_EQ(Committed().Count("ObjectInfo", "OwnerGroup = 'B'"), 0);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Gamma'"), 1) << "read on after the refused ones";
    EXPECT_EQ(Committed().Count("Customer"), 2);
    EXPECT_EQ(Committed().Count("Standard"), 3);
    EXPECT_EQ(Committed().Count("Job"), 1);
    EXPECT_EQ(pmBoxes->ShownTexts(),
              Lines{"Records of the file that cannot be read or may not be written were left out; the summary names them: 6"});
}

// A customer of a group the user may not change whose name a stored customer
// the user sees bears: it is not stored again, and its records of a group he
// may change go to the stored one.
TEST_F(BackupTest, TextBackupAppendsTheRecordsOfAnUnwritableCustomerToItsStoredNamesake)
{
    const boost::shared_ptr<Kunde> alStored = GroupCustomer("Alpha", "B");
    const int alInB = Committed().Count("ObjectInfo", "OwnerGroup = 'B'");
    const std::string alText = TextFiles::Of({{"Alpha@B", {"Std a@A"}, {"Job a@A"}}});
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{"A", "B"}, std::vector<std::string>{"A"},
        std::set<std::string>{"TW_Database_Import"}));
    BackupRestore alImport;
    alImport.ImportTextBackup(WriteFile("namesake.txt", alText));
    const std::string alOfStored = "CustomerID = " + std::to_string(alStored->GetDbId("Customer"));
    EXPECT_EQ(Committed().Count("Customer"), 1) << Summary(alImport.GetSummary());
    EXPECT_EQ(Committed().Count("Standard", alOfStored), 1);
    EXPECT_EQ(Committed().Count("Job", alOfStored), 1);
    EXPECT_EQ(Committed().Count("ObjectInfo", "OwnerGroup = 'B'"), alInB) << "nothing written in group B";
    EXPECT_TRUE(pmBoxes->Shown().empty()) << "nothing left out";
}

// The records are checked against what earlier blocks stored as much as
// against the database: a standard's name its customer holds already is made
// free, the same name under another customer stays; a job's name is made
// free among all jobs.
TEST_F(BackupTest, TextBackupFreesANameItsCustomerHoldsFromTheDatabaseOrAnEarlierBlock)
{
    const boost::shared_ptr<Kunde> alAcme = StoredCustomer("ACME");
    GroupStandard(alAcme, "Std 1", "");
    const std::string alPath =
        WriteFile("blocks.txt", TextFiles::Of({{"ACME", {"Std 1", "Std 2"}, {"Red"}},
                                               {"Beta", {"Std 1"}, {"Red"}},
                                               {"ACME", {"Std 2", "Std 3"}, {"Red"}}}));

    BackupRestore alImport;
    alImport.ImportTextBackup(alPath);

    const std::string alSummary = Summary(alImport.GetSummary());
    EXPECT_EQ(Committed().Count("Customer"), 2) << alSummary;
    EXPECT_EQ(Committed().Count("Standard"), 6) << alSummary;
    EXPECT_EQ(Committed().Count("Job"), 3) << alSummary;
    const std::string alAcmeID = std::to_string(alAcme->GetDbId("Customer"));
    EXPECT_EQ(Committed().Count("Standard", "CustomerID = " + alAcmeID), 5);
    EXPECT_EQ(Committed().Count("Job", "CustomerID = " + alAcmeID), 2);
    for (const auto& [rlName, rlCount] : std::vector<std::pair<std::string, int>>{
             {"Std 1", 2}, {"Std 1 (2)", 1}, {"Std 2", 1}, {"Std 2 (2)", 1}, {"Std 3", 1}, {"Std 3 (2)", 0},
             {"Red", 1}, {"Red (2)", 1}, {"Red (3)", 1}, {"Red (4)", 0}})
        EXPECT_EQ(Committed().Count("ObjectInfo", "Name = '" + rlName + "'"), rlCount) << rlName << "\n" << alSummary;
    EXPECT_TRUE(pmBoxes->Shown().empty()) << alSummary;
}

// What is no regular file of at most the archive's bound is refused at once,
// with one line that says why; nothing is stored.
TEST_F(BackupTest, TextBackupTakesOnlyARegularFileWithinTheBound)
{
    const std::string alFifo = amFolder.File("backup.fifo");
    ASSERT_EQ(::mkfifo(alFifo.c_str(), 0600), 0);
    const std::string alFolder = amFolder.File("folder.txt");
    std::filesystem::create_directory(alFolder);
    const std::string alHuge = WriteFile("huge.txt", "TWRecords\t3\n");
    std::filesystem::resize_file(alHuge, XMLSafeLoader::MAX_SIZE + 1);
    struct Case
    {
        std::string amPath;
        const char* pmReason;
    };
    const Case clCases[] = {
        {alFifo, "not a regular file"},
        {alFolder, "not a regular file"},
        {alHuge, "larger than 1 GiB"},
        {amFolder.File("missing.txt"), "the file cannot be opened"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amPath);
        const std::size_t alWindows = pmDisplays->amTextWindows.size();
        BackupRestore alImport;
        alImport.ImportTextBackup(rlCase.amPath);
        EXPECT_EQ(alImport.GetSummary().size(), 1u) << Summary(alImport.GetSummary());
        EXPECT_EQ(Summary(alImport.GetSummary()), "The file cannot be imported as a text backup: " + rlCase.amPath +
                                                      ": " + rlCase.pmReason + "\n");
        EXPECT_EQ(pmDisplays->amTextWindows.size(), alWindows + 1) << "the summary is shown";
        EXPECT_TRUE(pmBoxes->Shown().empty());
        EXPECT_EQ(Committed().Count("ObjectInfo"), 0);
    }
}

// An abort keeps the block it falls in, as far as it was read; a store the
// database refuses in the second block takes that block back and keeps the
// first. Either way nothing after it is read, and one box says so.
TEST_F(BackupTest, TextBackupKeepsTheBlocksBeforeAnAbortOrAFailureAndReadsNoFurther)
{
    const std::string alText = TextFiles::Of({{"ACME", {"Std 1", "Std 2"}, {"Red"}},
                                              {"Beta", {"Std B1", "Std B2", "Std B3"}, {"Blue"}},
                                              {"Gamma", {"Std G"}, {}}});
    const Lines alLines = SplitLines(alText);
    const std::string alPath = WriteFile("stopped.txt", alText);
    // The bar reaches this just before the record of Std B2 is read.
    const double alAtStdB2 = double(RecordOf(alLines, "Standard", "Std B2").amBegin) / double(alLines.size()) - 1e-9;
    struct Case
    {
        const char* pmName;
        bool amAbort;
        const char* pmCustomers;
        const char* pmStandards;
        const char* pmJobs;
    };
    const Case clCases[] = {
        {"abort while Std B2 is read", true, "ACME, Beta", "Std 1, Std 2, Std B1, Std B2", "Red"},
        {"Std B2 refused by the database", false, "ACME", "Std 1, Std 2", "Red"},
    };
    int alNumber = 0;
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        SwitchDatabase("stopped" + std::to_string(++alNumber) + ".db");
        InstallDisplays(rlCase.amAbort ? boost::make_shared<AbortingDisplays>(alAtStdB2)
                                       : boost::make_shared<RecordingVisualizerDisplays>());
        if (!rlCase.amAbort)
            Current().AddFailure("refuse_b2", "INSERT", "ObjectInfo", "NEW.Name = 'Std B2'");
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmBoxes->Expect(RET_OK);
        BackupRestore alImport;
        alImport.ImportTextBackup(alPath);
        if (!rlCase.amAbort)
            Current().DropFailure("refuse_b2", "ObjectInfo");

        const std::string alSummary = Summary(alImport.GetSummary());
        EXPECT_EQ(StoredNames(Current(), "Customer"), rlCase.pmCustomers) << alSummary;
        EXPECT_EQ(StoredNames(Current(), "Standard"), rlCase.pmStandards) << alSummary;
        EXPECT_EQ(StoredNames(Current(), "Job"), rlCase.pmJobs) << alSummary;
        EXPECT_EQ(pmBoxes->ShownTexts(), Lines{TextSegment("MyAppDBBackup")[5].ToStdString()});
        EXPECT_FALSE(pmDisplays->amTextWindows.empty()) << "the summary is shown";
        if (!rlCase.amAbort)
        {
            EXPECT_NE(alSummary.find("Beta"), std::string::npos) << "the failure names the block: " << alSummary;
        }
    }
}

// Two workstations import one text backup at the same moment. Each block's
// checks read the names in the block's write transaction, so they see what
// the other stored: no customer holds a standard's name twice, and no job
// name is given twice. SQLite's writers seldom take turns within a block's
// time (the one waiting backs off), so there the run is repeated.
TEST_F(BackupTest, TwoWorkstationsImportingOneTextBackupAtOnceStoreNoNameTwice)
{
    const int clCustomers = 200, clStandards = 2, clJobEvery = 10;
    std::vector<TextBlock> alBlocks;
    for (int c = 0; c < clCustomers; ++c)
    {
        TextBlock alBlock{"Customer " + std::to_string(c), {}, {}};
        if (c % clJobEvery == 0)
            alBlock.amJobs.push_back("Job " + std::to_string(c));
        for (int s = 0; s < clStandards; ++s)
            alBlock.amStandards.push_back("Std " + std::to_string(c) + "." + std::to_string(s));
        alBlocks.push_back(alBlock);
    }
    const std::string alPath = WriteFile("both.txt", TextFiles::Of(alBlocks));
    // The first task only opens the database, so that both imports set out together.
    const auto Import = [alPath, alOpened = false]() mutable {
        if (!std::exchange(alOpened, true))
            return true;
        BackupRestore alImport;
        alImport.ImportTextBackup(alPath);
        return alImport.GetSummary().size() == 1;
    };
    const int clRounds = TestServer().empty() ? 4 : 1;
    for (int alRound = 1; alRound <= clRounds; ++alRound)
    {
        SCOPED_TRACE("round " + std::to_string(alRound));
        DBServer::Close();
        amDatabase = "both" + std::to_string(alRound) + ".db";
        WorkstationChild alFirst(amFolder.File(amDatabase), Import);
        WorkstationChild alSecond(amFolder.File(amDatabase), Import);
        OpenTestDatabase(amFolder.File(amDatabase));
        ASSERT_TRUE(alFirst.Run());
        ASSERT_TRUE(alSecond.Run());
        ASSERT_TRUE(alFirst.Start());
        ASSERT_TRUE(alSecond.Start());
        EXPECT_TRUE(alFirst.Wait()) << "the first import stored all";
        EXPECT_TRUE(alSecond.Wait()) << "the second import stored all";

        EXPECT_EQ(Current().Count("Customer"), clCustomers);
        std::map<std::pair<std::string, std::string>, int> alStandards;
        for (const SQLRow& rlRow : Current().Rows(cgStandardNames).amRows)
            ++alStandards[{rlRow.at(0).value_or(""), Lowered(rlRow.at(1).value_or(""))}];
        std::map<std::string, int> alJobs;
        for (const SQLRow& rlRow :
             Current().Rows("SELECT ObjectInfo.Name FROM Job JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID)").amRows)
            ++alJobs[Lowered(rlRow.at(0).value_or(""))];
        std::string alTwice;
        for (const auto& [rlKey, rlCount] : alStandards)
            if (rlCount > 1)
                alTwice += " customer " + rlKey.first + " \"" + rlKey.second + "\" " + std::to_string(rlCount) + "x;";
        for (const auto& [rlName, rlCount] : alJobs)
            if (rlCount > 1)
                alTwice += " job \"" + rlName + "\" " + std::to_string(rlCount) + "x;";
        ASSERT_EQ(alTwice, "");
        EXPECT_EQ(alStandards.size(), std::size_t(2 * clCustomers * clStandards)) << "each import stored every standard";
        EXPECT_EQ(alJobs.size(), std::size_t(2 * clCustomers / clJobEvery));
    }
}
