/*
 * Imports small written files through MifFileImporter and through the job and standards formats,
 * and checks the objects, messages, log lines and windows that come out. A file is read, the
 * filter is asked for through the fixture's scripted chooser, and the records are then converted
 * to the class asked for. The tests steer that path with amFilterChoice and look at amOffered to
 * see whether the dialog was reached. The two formats differ in what they do with objects already
 * held and in where a failure is reported.
 */
#include "MifFixture.h"

#include "exchange/mif/MifFileImporter.h"
#include "exchange/mif/MifStandardsImportExportFormat.h"
#include "exchange/mif/ShadeVaultImportExportFormat.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Standard.h"
#include "platform/util/TextSegment.h"
#include "platform/util/XMLSafeLoader.h"

#include <boost/make_shared.hpp>

#include <filesystem>

using MifText::CustomerSection;
using MifText::Measurement;
using MifText::StandardSection;

namespace
{
using MifImportTest = MifTest;

// Takes the sentence from the loaded language file, so the expectation follows its wording. The
// rest is " (2)" for a message that carries the reader's result, or a file name with its reason
// for the log line.
std::string NotImported(const std::string& rxRest)
{
    return TextSegment(String("SelectObject"))[39].ToStdString() + rxRest;
}

// Converted to std::string so that a whole list can be compared at once with the expected one.
std::vector<std::string> Texts(const std::vector<String>& rxMessages)
{
    std::vector<std::string> alTexts;
    for (const String& rlMessage : rxMessages)
        alTexts.push_back(rlMessage.ToStdString());
    return alTexts;
}
} // namespace

TEST_F(MifImportTest, FiltersOfferedByTheAngleCount)
{
    // The title comes first because the chooser records it before the choices.
    const std::vector<std::string> alTwoAngles = {TextSegment(String("SPMLib"))[27].ToStdString(),
                                                  "D/8 specular included", "D/8 specular excluded"};
    const std::vector<std::string> alOthers = {TextSegment(String("SPMLib"))[26].ToStdString(), "No filter",
                                               "Polarisation filter", "D65 filter", "UV cut filter"};
    // No file info and a single angle lead to the same four filters; only the two-angle file gets
    // the specular choices.
    for (const auto& [rlFileInfo, rlOffered] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"[FILE INFO]\nANGLE=InEx\n", alTwoAngles}, {"", alOthers}, {"[FILE INFO]\nANGLE=45\n", alOthers}})
    {
        amOffered.clear();
        amChecked.clear();
        // The title is not counted, so the names end in 2 for the two-angle file and in 4 for the
        // others. The last two cases share a name.
        amGrabName = "mif-filter-" + std::to_string(rlOffered.size() - 1);
        MifFileImporter alImporter(ClassIDs::Standard);
        ASSERT_TRUE(alImporter.Import(WriteMif("f.mif", rlFileInfo + StandardSection("Red", 0))));
        ASSERT_EQ(amOffered.size(), 1u);
        EXPECT_EQ(amOffered[0], rlOffered);
        EXPECT_EQ(amChecked, std::vector<int>{0}) << "the first choice is marked";
    }
    // The choice is the filter of the standards; D8e reads the "Ex" row.
    amFilterChoice = 1;
    // Place 1 is the second choice offered, "D/8 specular excluded".
    MifFileImporter alImporter(ClassIDs::Standard);
    ASSERT_TRUE(alImporter.Import(WriteMif("ex.mif", "[FILE INFO]\nANGLE=InEx\n[STANDARD]\nNAME=Red\n" +
                                                         Measurement({"Ex"}, 40))));
    auto alStandard = boost::dynamic_pointer_cast<Standard>(alImporter.GetObjects().at(0));
    EXPECT_EQ(alStandard->GetPhysicalFilter(), D8eFilter);
    // The row starts at 40, and that first value is found at index 2 as 0.40: percent become
    // fractions, and the file's row begins two places into the spectrum.
    EXPECT_DOUBLE_EQ(alStandard->GetSpectrum()[2], 0.40);
}

// Each case fails at a different stage, and the number of dialogs shows how far it came: 0 when
// reading fails, the geometry is refused or the class is not handled, 1 when the filter was asked
// for and the choice or the conversion ended the import.
TEST_F(MifImportTest, FailuresGiveTheirResultAndMessages)
{
    std::filesystem::create_directories(amFolder.File("folder.mif"));
    // Sparse: above the bound without taking room on disk.
    std::filesystem::resize_file(WriteMif("huge.mif", "[STANDARD]\n"), XMLSafeLoader::MAX_SIZE + 1);
    struct Case
    {
        const char* pmName;
        std::string amFile; // a name in the test folder
        std::string amText; // written unless empty
        ClassIDTYPE amClass;
        int amChoice;
        std::vector<std::string> amMessages;
        int amDialogs;
        std::string amLogged; // a line the log holds besides the messages
    };
    // Imports without trouble by itself, so a case that uses it fails only for what is put before
    // it, for the choice or for the class.
    const std::string alGood = CustomerSection(1, "A") + StandardSection("Red", 1);
    // The user's message gives only the reader's result in brackets, such as " (4)" for a colorant
    // line, while the log line adds the file name and the reason. Cancelling and another class
    // fail without a message. Customer -1 is looked up like any other number and is reported as
    // not in the file.
    const Case clCases[] = {
        {"a missing file", "missing.mif", "", ClassIDs::AuftragId, 0,
         {NotImported(" (2)")}, 0, NotImported("missing.mif (2: the file does not exist)")},
        {"a directory", "folder.mif", "", ClassIDs::Standard, 0,
         {NotImported(" (1)")}, 0, NotImported("folder.mif (1: not a regular file)")},
        {"a file above 1 GiB", "huge.mif", "", ClassIDs::AuftragId, 0,
         {NotImported(" (1)")}, 0, NotImported("huge.mif (1: larger than 1 GiB)")},
        {"a bad colorant line", "col.mif", "[COLORANT]\nx\n" + alGood, ClassIDs::AuftragId, 0,
         {NotImported(" (4)")}, 0, NotImported("col.mif (4: line 2 is no colorant line)")},
        {"three angles", "three.mif", "[FILE INFO]\nANGLE=254575\n" + alGood, ClassIDs::AuftragId, 0,
         {"Unsupported Instrument Geometry"}, 0, ""},
        {"cancelled, jobs", "good.mif", alGood, ClassIDs::AuftragId, -1, {}, 1, ""},
        {"cancelled, standards", "good.mif", alGood, ClassIDs::Standard, -1, {}, 1, ""},
        {"no standard with reflectances", "bare.mif", "[STANDARD]\nNAME=A\n[STANDARD]\nNAME=B\n", ClassIDs::Standard,
         0, {NotImported("")}, 1, NotImported("bare.mif (no standard with reflectance data)")},
        {"the conversion fails", "nocust.mif", StandardSection("Red", 1), ClassIDs::AuftragId, 0,
         {"No customers in the file", "Mif QA Import Failed"}, 1, ""},
        {"another class", "good.mif", alGood, ClassIDs::Kunde, 0, {}, 0, ""},
        {"a standard of customer -1", "cust.mif", CustomerSection(1, "A") + StandardSection("Red", -1),
         ClassIDs::AuftragId, 0, {"Standard Red: customer -1 is not in the file", "Mif QA Import Failed"}, 1, ""},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // An empty text means that nothing is written: the path is then missing, or was made above
        // as the folder or the huge file.
        const std::string alPath =
            rlCase.amText.empty() ? amFolder.File(rlCase.amFile) : WriteMif(rlCase.amFile, rlCase.amText);
        amFilterChoice = rlCase.amChoice;
        amOffered.clear();
        MifFileImporter alImporter(rlCase.amClass);
        // None of the expected lists contains this text, so it proves that Import drops earlier
        // messages, even when it fails without one of its own.
        alImporter.GetMessages().push_back(String("from before"));
        EXPECT_FALSE(alImporter.Import(alPath));
        EXPECT_EQ(Texts(alImporter.GetMessages()), rlCase.amMessages);
        EXPECT_TRUE(alImporter.GetObjects().empty());
        EXPECT_EQ(int(amOffered.size()), rlCase.amDialogs);
        // Messages shown to the user must be in the log too.
        for (const std::string& rlMessage : rlCase.amMessages)
            EXPECT_TRUE(Logged(rlMessage));
        if (!rlCase.amLogged.empty())
        {
            EXPECT_TRUE(Logged(rlCase.amLogged)) << rlCase.amLogged;
        }
    }
}

TEST_F(MifImportTest, StandardsWithoutReflectancesAreLeftOut)
{
    MifFileImporter alImporter(ClassIDs::Standard);
    // An object held beforehand shows that the importer adds to its list; the new standard must
    // then be at index 1.
    alImporter.GetObjects().push_back(boost::make_shared<::Standard>());
    ASSERT_TRUE(alImporter.Import(WriteMif("some.mif", "[STANDARD]\nNAME=Bare\n" + StandardSection("Red", 0))));
    ASSERT_EQ(alImporter.GetObjects().size(), 2u) << "what the importer held stays";
    EXPECT_EQ(alImporter.GetObjects()[1]->GetBezeichnung().ToStdString(), "Red");
    // A standard that is left out gives no message as long as another one of the file converts.
    EXPECT_TRUE(alImporter.GetMessages().empty());
}

// A file of which no standard converts fails also when the importer holds
// objects already: the file imported nothing, and those objects stay.
TEST_F(MifImportTest, AFileWithoutAConvertibleStandardFailsBesideHeldObjects)
{
    MifFileImporter alImporter(ClassIDs::Standard);
    alImporter.GetObjects().push_back(boost::make_shared<::Standard>());
    // Success is judged by what this file added, not by whether the list is empty: one object is
    // held and the result is still false.
    EXPECT_FALSE(alImporter.Import(WriteMif("bare.mif", "[STANDARD]\nNAME=A\n[STANDARD]\nNAME=B\n")));
    EXPECT_EQ(alImporter.GetObjects().size(), 1u);
    EXPECT_EQ(Texts(alImporter.GetMessages()), std::vector<std::string>{NotImported("")});
    EXPECT_TRUE(Logged(NotImported("bare.mif (no standard with reflectance data)")));
}

TEST_F(MifImportTest, TheJobFormatReplacesTheStandardsFormatAppends)
{
    // Both standards belong to customer 1, so the same file gives one job but two standards.
    const std::string alPath = WriteMif("two.mif", CustomerSection(1, "A") + StandardSection("Red", 1) + StandardSection("Blue", 1));
    const auto alOld = boost::make_shared<::Standard>();
    alOld->SetBezeichnung(String("Old"));

    ShadeVaultImportExportFormat alJobs;
    EXPECT_EQ(alJobs.GetName(), "ShadeVault");
    EXPECT_EQ(alJobs.GetExtension(), "mif");
    std::vector<boost::shared_ptr<objectId>> alObjects{alOld};
    std::vector<std::string> alMessages{"earlier"};
    // The old standard is gone afterwards and the single job takes its place, while the list of
    // messages is kept.
    alJobs.Import(alPath, alObjects, ClassIDs::AuftragId, alMessages);
    ASSERT_EQ(alObjects.size(), 1u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<AuftragId>(alObjects[0]));
    EXPECT_EQ(alMessages, std::vector<std::string>{"earlier"});
    // A failed job import still replaces the objects, here with nothing, and adds its message
    // behind "earlier".
    alJobs.Import(amFolder.File("missing.mif"), alObjects, ClassIDs::AuftragId, alMessages);
    EXPECT_TRUE(alObjects.empty()) << "a file that reads nothing empties the objects";
    EXPECT_EQ(alMessages, (std::vector<std::string>{"earlier", NotImported(" (2)")}));

    MifStandardsImportExportFormat alStandards;
    EXPECT_EQ(alStandards.GetName(), "ShadeVault standards");
    EXPECT_EQ(alStandards.GetExtension(), "mif");
    alObjects = {alOld};
    alMessages.clear();
    // One object held and two standards read make three, with the old one still in front.
    alStandards.Import(alPath, alObjects, ClassIDs::Standard, alMessages);
    EXPECT_EQ(alObjects.size(), 3u);
    EXPECT_EQ(alObjects[0], alOld);
    EXPECT_TRUE(alMessages.empty());
    EXPECT_TRUE(pmDisplays->amTextWindows.empty());

    // Unlike the job format, a failure here leaves objects and messages as they were and shows its
    // text in a window that is waited for.
    alStandards.Import(amFolder.File("missing.mif"), alObjects, ClassIDs::Standard, alMessages);
    EXPECT_EQ(alObjects.size(), 3u);
    EXPECT_TRUE(alMessages.empty());
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u);
    const auto& rlWindow = pmDisplays->amTextWindows[0];
    EXPECT_EQ(rlWindow.amTitle, "");
    EXPECT_EQ(rlWindow.amWidth, 600);
    EXPECT_EQ(rlWindow.amHeight, 440);
    EXPECT_TRUE(rlWindow.amWaited);
    EXPECT_EQ(rlWindow.amLines, std::vector<std::string>{NotImported(" (2)")});

    // A failure without a message still shows the window, empty: another
    // class, or the filter choice cancelled.
    const std::pair<ClassIDTYPE, int> clSilent[] = {{109, 0}, {ClassIDs::Standard, -1}};
    for (const auto& [rlClass, rlChoice] : clSilent)
    {
        SCOPED_TRACE(rlClass);
        // Emptied for each case, so that the one window counted below is the one this import
        // opened.
        pmDisplays->amTextWindows.clear();
        amFilterChoice = rlChoice;
        // The file itself is good, so the failure can only come from the class or the cancelled
        // choice.
        alStandards.Import(alPath, alObjects, rlClass, alMessages);
        amFilterChoice = 0;
        EXPECT_EQ(alObjects.size(), 3u);
        EXPECT_TRUE(alMessages.empty());
        ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u);
        EXPECT_EQ(pmDisplays->amTextWindows[0].amTitle, "");
        EXPECT_EQ(pmDisplays->amTextWindows[0].amWidth, 600);
        EXPECT_EQ(pmDisplays->amTextWindows[0].amHeight, 440);
        EXPECT_TRUE(pmDisplays->amTextWindows[0].amLines.empty());
    }

    // Neither exports.
    const std::string alTarget = amFolder.File("out.mif");
    // The target was never written by the test, so a file found there could only come from one of
    // these calls.
    alJobs.Export(alTarget, alObjects, ExportSettings());
    alStandards.Export(alTarget, alObjects, ExportSettings());
    EXPECT_FALSE(std::filesystem::exists(alTarget));
    EXPECT_EQ(alObjects.size(), 3u);
}

// The jobs are made by customer number: two sections of one number give one
// job, the later section's, holding the standards of that number; a negative
// number is a number like any other.
TEST_F(MifImportTest, ACustomerNumberGivenTwiceGivesOneJobAndANegativeNumberIsTaken)
{
    struct Case
    {
        const char* pmName;
        std::string amText;
        std::vector<size_t> amSeries; // of each job, in ascending number
    };
    // In the first case both standards go to the one job, which has two series. In the second, job
    // -1 comes before job 2, and customer 2 gets a job with no series although no standard names
    // it.
    const Case clCases[] = {
        {"one number twice",
         CustomerSection(1, "A") + CustomerSection(1, "B") + StandardSection("Red", 1) + StandardSection("Blue", 1),
         {2}},
        {"a negative number", CustomerSection(-1, "A") + CustomerSection(2, "B") + StandardSection("Red", -1), {1, 0}},
    };
    for (const Case& c : clCases)
    {
        SCOPED_TRACE(c.pmName);
        MifFileImporter alImporter(ClassIDs::AuftragId);
        ASSERT_TRUE(alImporter.Import(WriteMif("jobs.mif", c.amText)));
        EXPECT_TRUE(alImporter.GetMessages().empty());
        // Must stop the test on a mismatch, since the loop below indexes the objects by the
        // expected count.
        ASSERT_EQ(alImporter.GetObjects().size(), c.amSeries.size());
        for (size_t i = 0; i < c.amSeries.size(); ++i)
        {
            auto alJob = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[i]);
            ASSERT_TRUE(alJob && alJob->GetAuftrag());
            EXPECT_EQ(size_t(alJob->GetAuftrag()->GetNrOfSeries()), c.amSeries[i]) << i;
        }
    }
}
