/*
 * Checks how the text of a MIF file becomes domain objects, from a single tolerance text or tag up
 * to whole jobs that are then stored. The usual path is to write a text to a file, let MifQAParser
 * read it, which must return 0, and hand the parsed sections to MifConverter together with a
 * filter type that selects the measurement row. Finished jobs arrive in the vector whose address
 * the converter got when it was built, so tests that convert single parts pass a null pointer.
 * Failures of a job conversion are reported through a message vector and through the log.
 */
#include "MifFixture.h"

#include "exchange/DatabaseStorage.h"
#include "exchange/mif/MifConverter.h"
#include "exchange/mif/MifQAParser.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/instrument/Toleranz.h"

#include <boost/make_shared.hpp>

#include <array>

#include <cmath>

using MifText::CustomerSection;
using MifText::Measurement;
using MifText::StandardSection;
using MifText::Values;

namespace
{
using MifConversionTest = MifTest;

// Keeps the order of the objects, so comparing the result also checks the sequence in which they
// were created.
std::vector<std::string> Names(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}
} // namespace

// A text reads as a number, a method name, an x and then values, separated by any run of blanks.
// Method names are case-sensitive: Lab is accepted and LAB refused. A refused text returns false
// and leaves the default tolerance untouched. A text with a known method but no usable value, such
// as "1 DE x +", still returns true and sets the mode.
TEST(MifTolerance, TextsGiveTheirModeAndValues)
{
    struct Case
    {
        const char* pmText;
        bool amResult;
        int amMode;
        // Expected V0 to V5, which need not follow the order of the text. For CMC and CIE94 the
        // third value comes first: "2.0 1.0 1.5" gives V0 = 1.5, V1 = 2, V2 = 1. For Lab the three
        // values are repeated in V3 to V5. Surplus values are dropped, as the 7 of the FMC2 case.
        // In "1e40 2" the first value does not fit a float, and the 2 behind it is not taken
        // either.
        std::array<float, 6> amValues;
    };
    // The default tolerance: CIELAB dE 1, the others 0.
    const Case clCases[] = {
        {"1 CMC x 2.0 1.0 1.5", true, 3, {1.5f, 2, 1, 1, 0, 0}},
        {"1 DE2000 x 1 1 1", true, 10, {1, 1, 1, 1, 0, 0}},
        {"1 Lab x 1.0 0.5 0.5", true, 1, {1, 0.5f, 0.5f, 1, 0.5f, 0.5f}},
        {"1 OFFSET_LAB x 1 2 3", true, 1, {1, 2, 3, 1, 2, 3}},
        {"1 Lab x 1 2 3 HUNTER", true, 1, {1, 2, 3, 1, 2, 3}},
        {"1 LCH x 1 2 3 4", true, 8, {1, 2, 3, 4, 0, 0}},
        {"1 CIE94 x 1 1 2 0.5 9", true, 6, {2, 1, 1, 0.5f, 0, 0}},
        {"1 DE x 1.5 abc 2", true, 0, {1.5f, 0, 0, 0, 0, 0}},
        {"1 DE_(FMC2) x 1 2 3 4 5 6 7", true, 2, {1, 2, 3, 4, 5, 6}},
        {"1   DE   x   2.5  ", true, 0, {2.5f, 0, 0, 0, 0, 0}},
        {"1 LAB x 1 2 3", false, 0, {1, 0, 0, 0, 0, 0}},
        {"1 DE x", false, 0, {1, 0, 0, 0, 0, 0}},
        {"1 DE", false, 0, {1, 0, 0, 0, 0, 0}},
        {"DE", false, 0, {1, 0, 0, 0, 0, 0}},
        {"", false, 0, {1, 0, 0, 0, 0, 0}},
        {"1 CMC x 1e40 2", true, 3, {1, 0, 0, 0, 0, 0}},
        {"1 DE x +1.5", true, 0, {1.5f, 0, 0, 0, 0, 0}},
        {"1 DE x +-1.5", true, 0, {1, 0, 0, 0, 0, 0}},
        {"1 DE x +", true, 0, {1, 0, 0, 0, 0, 0}},
    };
    MifConverter alConverter(nullptr);
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmText);
        // A new object for each case, because refused texts are checked against the defaults and
        // must not see values from the case before.
        Toleranz alTolerance;
        EXPECT_EQ(alConverter.ParseTolerance(rlCase.pmText, alTolerance), rlCase.amResult);
        EXPECT_EQ(alTolerance.GetToleranceModus(), rlCase.amMode);
        for (unsigned short i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(alTolerance[i], rlCase.amValues[i]) << "V" << i;
    }
}

TEST(MifTags, InstrumentInfoAndTagsText)
{
    struct Case
    {
        std::vector<std::string> amTags;
        std::string amType;
        std::string amSecond;
    };
    // The first tag with a known marker decides, and without one the type is Pellucor. The serial
    // number is what follows the first # behind the marker: "<TH>a#b#c" gives "b#c", while the #
    // in "#x<TH>" stands before the marker and gives nothing. Markers are case-sensitive, so
    // "<th>#1" is passed over.
    const Case clCases[] = {
        {{}, "Pellucor", ""},
        {{"plain", "<PL>model#ID42"}, "Pellucor", "ID42"},
        {{"#x<TH>", "<PL>#later"}, "Torvel", ""},
        {{"<TH> SP64"}, "Torvel", ""},
        {{"<th>#1", "<TH>a#b#c"}, "Torvel", "b#c"},
    };
    for (const Case& rlCase : clCases)
    {
        const InstrumentInfo alInfo = MifConverter::GetInstrumentInfo(rlCase.amTags);
        EXPECT_EQ(alInfo.GetInstrumentType(), rlCase.amType);
        EXPECT_EQ(alInfo.GetSerialNumber(), rlCase.amSecond);
        EXPECT_EQ(alInfo.GetVersion(), "");
    }
    EXPECT_EQ(MifConverter::BuildTagsText({}).ToStdString(), "");
    // Each tag is followed by two blanks, the last one too. Without tags the "Tags: " prefix is
    // left out as well.
    EXPECT_EQ(MifConverter::BuildTagsText({"a", "{QNRA}"}).ToStdString(), "Tags: a  {QNRA}  ");
    EXPECT_TRUE(MifConverter::HasQNRATag({"a", "{QNRA}"}));
    // The tag has to match as a whole; containing the text is not enough.
    EXPECT_FALSE(MifConverter::HasQNRATag({"x{QNRA}"}));
}

// The 31 values cover 400 to 700 nm in steps of 10, the spectrum 380 to 730 nm, so value i lands
// at index i + 2. The end values fill the added places: indices 0 and 1 repeat the one for 400 nm,
// 33 to 35 the one for 700 nm. At 550 nm, index 17 holds value 15, which is 10 + 15 = 25 % and is
// stored as the factor 0.25.
TEST(MifMeasurement, ThirtyOnePercentValuesWidenTo380To730)
{
    std::array<double, 31> alPercents;
    for (int i = 0; i < 31; ++i)
        alPercents[i] = 10.0 + i;
    const TPtMesswert alValue = MifConverter::CreateMeasurement(alPercents.data(), InstrumentInfo("Torvel", "1", ""));
    ASSERT_TRUE(alValue.IsSpectrum());
    const ReflectanceSpectrum& rlSpectrum = alValue.GetSpectrum();
    EXPECT_DOUBLE_EQ(rlSpectrum[0], 0.10) << "380 nm";
    EXPECT_DOUBLE_EQ(rlSpectrum[1], 0.10) << "390 nm";
    EXPECT_DOUBLE_EQ(rlSpectrum[2], 0.10) << "400 nm";
    EXPECT_DOUBLE_EQ(rlSpectrum[17], 0.25) << "550 nm";
    EXPECT_DOUBLE_EQ(rlSpectrum[32], 0.40) << "700 nm";
    EXPECT_DOUBLE_EQ(rlSpectrum[35], 0.40) << "730 nm";
    EXPECT_EQ(alValue.GetInstrumentInfo().GetInstrumentType(), "Torvel");
}

TEST_F(MifConversionTest, StandardsTakeTheRowOfTheFilter)
{
    // The In row starts at 10 and the Ex row at 50, so the factor at 400 nm tells which row was
    // taken. The second standard has only an In row, and the third has no measurement at all.
    const std::string alText = "[STANDARD]\nNAME=Both\nTOLR=1 CMC x 2 1 1.5\nTOLR=1 DE x 9\n" +
                               Measurement({"In"}, 10) + "ANGL=Ex " + Values(31, 50) + "\nTAGS=<TH>#7\n" +
                               "[STANDARD]\nNAME=OnlyIn\nTOLR=1 LAB x 1 2 3\n" + Measurement({"In"}, 10) +
                               "[STANDARD]\nNAME=None\n";
    MifQAParser alParser;
    ASSERT_EQ(alParser.Read(WriteMif("std.mif", alText)), 0);
    MifConverter alConverter(nullptr);
    const boost::shared_ptr<Standard> alIn = alConverter.ConvertStandard(alParser.amStandards[0], D8iFilter);
    const boost::shared_ptr<Standard> alEx = alConverter.ConvertStandard(alParser.amStandards[0], D8eFilter);
    ASSERT_TRUE(alIn && alEx);
    EXPECT_DOUBLE_EQ(alIn->GetSpectrum()[2], 0.10);
    EXPECT_DOUBLE_EQ(alEx->GetSpectrum()[2], 0.50);
    EXPECT_EQ(alEx->GetPhysicalFilter(), D8eFilter);
    EXPECT_EQ(alEx->GetBezeichnung().ToStdString(), "Both");
    EXPECT_EQ(alEx->GetZusatzInfo().ToStdString(), "Tags: <TH>#7  ");
    EXPECT_EQ(alEx->GetInstrumentInfo().GetInstrumentType(), "Torvel");
    EXPECT_EQ(alEx->GetToleranz().GetToleranceModus(), 3) << "the first tolerance text";
    EXPECT_FALSE(alEx->GetKundeLink().Get());

    // Without an "Ex" row D8e takes the row of zeros.
    const auto alNoEx = alConverter.ConvertStandard(alParser.amStandards[1], D8eFilter);
    ASSERT_TRUE(alNoEx);
    EXPECT_EQ(alNoEx->GetSpectrum()[0], 0.0);
    EXPECT_EQ(alNoEx->GetSpectrum()[35], 0.0);
    const auto alOnlyIn = alConverter.ConvertStandard(alParser.amStandards[1], NoFilter);
    ASSERT_TRUE(alOnlyIn);
    // A refused tolerance text does not stop the conversion; the standard simply keeps the default
    // tolerance.
    EXPECT_EQ(alOnlyIn->GetToleranz(), Toleranz()) << "LAB is not a method";
    // A standard without a measurement gives a null pointer, unlike a missing Ex row, which gives
    // a spectrum of zeros.
    EXPECT_FALSE(alConverter.ConvertStandard(alParser.amStandards[2], NoFilter)) << "no measurement";
}

// A row converts when every value it holds is one a measurement can keep and
// its first is not negative; the places no value reached hold 0.
TEST_F(MifConversionTest, RowsConvertUnlessAValueCannotBeKept)
{
    struct Case
    {
        const char* pmName;
        std::string amRows;
        ValueFilterType amFilter;
        bool amConverted;
        // Reflectance factors at 400, 690, 700 and 730 nm.
        std::array<double, 4> amAt;
    };
    // Up to the 30th place a value counts only when a blank follows it: 30 values without a
    // closing blank store 29 and leave 690 nm at 0, while the same row with the blank reaches 0.39
    // there. The 31st value needs no blank. 730 nm repeats whatever 700 nm holds, even a 0 that no
    // value reached. With rows counting up from 10, 690 nm is the 30th value, 10 + 29 = 39 %.
    const Case clCases[] = {
        {"31 values", "ANGL=In " + Values(31, 10, 1, false), NoFilter, true, {0.10, 0.39, 0.40, 0.40}},
        {"30 values store 29", "ANGL=In " + Values(30, 10, 1, false), NoFilter, true, {0.10, 0.0, 0.0, 0.0}},
        {"30 values and a blank", "ANGL=In " + Values(30, 10, 1, true), NoFilter, true, {0.10, 0.39, 0.0, 0.0}},
        {"D8e without an Ex row", "ANGL=In " + Values(31, 10), D8eFilter, true, {0.0, 0.0, 0.0, 0.0}},
        {"D8e with an Ex row", "ANGL=In " + Values(31, 10) + "\nANGL=Ex " + Values(31, 50), D8eFilter, true,
         {0.50, 0.79, 0.80, 0.80}},
        {"an Ex row is no row for D8i", "ANGL=Ex " + Values(31, 50), D8iFilter, true, {0.0, 0.0, 0.0, 0.0}},
        {"a value beyond 1000 %", "ANGL=In 10 1500 " + Values(29), NoFilter, false, {}},
        {"a value that is no number", "ANGL=In 10 x " + Values(29), NoFilter, false, {}},
        {"a negative first value", "ANGL=In -1 " + Values(30), NoFilter, false, {}},
        {"a negative value after the first", "ANGL=In 10 -1 " + Values(29), NoFilter, true, {0.10, 0.37, 0.38, 0.38}},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        MifQAParser alParser;
        ASSERT_EQ(alParser.Read(WriteMif("row.mif", "[STANDARD]\nNAME=R\n[MEASUREMENT]\n" + rlCase.amRows + "\n")), 0);
        const boost::shared_ptr<Standard> alStandard =
            MifConverter(nullptr).ConvertStandard(alParser.amStandards.at(0), rlCase.amFilter);
        // Asserted so that a null result cannot reach the spectrum checks below; the cases that do
        // not convert carry no expected factors.
        ASSERT_EQ(bool(alStandard), rlCase.amConverted);
        if (!alStandard)
            continue;
        const auto& rlSpectrum = alStandard->GetSpectrum();
        EXPECT_NEAR(rlSpectrum[2], rlCase.amAt[0], 1e-6) << "400 nm";
        EXPECT_NEAR(rlSpectrum[31], rlCase.amAt[1], 1e-6) << "690 nm";
        EXPECT_NEAR(rlSpectrum[32], rlCase.amAt[2], 1e-6) << "700 nm";
        EXPECT_NEAR(rlSpectrum[35], rlCase.amAt[3], 1e-6) << "730 nm";
    }
}

TEST_F(MifConversionTest, OneJobPerCustomerNamedAfterTheFirstStandard)
{
    // The customers stand in the file as 5, 2, 9, out of numerical order. Customer 2 has no
    // standard, and the first standard of customer 9 is Blue, which makes both the order and the
    // naming of the jobs visible.
    const std::string alText = CustomerSection(5, "Five") + CustomerSection(2, "Two") + CustomerSection(9, "Nine") +
                               StandardSection("Red", 5, {"R1", ""}) + StandardSection("Green", 5) + StandardSection("Blue", 9, {"B1"});
    auto alParser = boost::make_shared<MifQAParser>();
    ASSERT_EQ(alParser->Read(WriteMif("jobs.mif", alText)), 0);
    std::vector<boost::shared_ptr<objectId>> alObjects;
    std::vector<String> alMessages;
    MifConverter alConverter(&alObjects);
    ASSERT_TRUE(alConverter.ConvertQAJobs(alParser, D65Filter, alMessages));
    EXPECT_TRUE(alMessages.empty());
    ASSERT_EQ(alObjects.size(), 3u) << "customers 2, 5 and 9";
    // Every job is named after the first standard of the file, not of its own customer, so
    // customer 2 gets "Red" without having a standard. Numbers are added in the order the jobs are
    // made.
    EXPECT_EQ(Names(alObjects), (std::vector<std::string>{"Red", "Red (2)", "Red (3)"}));
    std::vector<int> alSeries;
    for (const auto& rlObject : alObjects)
    {
        auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject)->GetAuftrag();
        ASSERT_TRUE(alJob);
        alSeries.push_back(alJob->GetNrOfSeries());
        EXPECT_EQ(alJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType(), D65Filter);
        EXPECT_EQ(alJob->GetBezeichnung(), rlObject->GetBezeichnung());
    }
    EXPECT_EQ(alSeries, (std::vector<int>{0, 2, 1})) << "in ascending customer number";
    // Index 1 is customer 5, the one with Red and Green, since the jobs follow the ascending
    // customer numbers 2, 5, 9.
    auto alRed = boost::dynamic_pointer_cast<AuftragId>(alObjects[1])->GetAuftrag()->GetSeries().at(0);
    EXPECT_EQ(alRed->GetBezeichnung().ToStdString(), "Red");
    ASSERT_EQ(alRed->GetNrOfSamples(), 2);
    EXPECT_EQ(alRed->GetSamples()[0]->GetBezeichnung().ToStdString(), "R1");
    EXPECT_EQ(alRed->GetSamples()[1]->GetBezeichnung().ToStdString(), "Red") << "a sample without a name";
    EXPECT_EQ(alRed->GetSamples()[1]->GetPhysicalFilter(), D65Filter);
    EXPECT_DOUBLE_EQ(alRed->GetSamples()[1]->GetSpectrum()[2], 0.21);
    EXPECT_EQ(boost::dynamic_pointer_cast<AuftragId>(alObjects[1])->GetAuftrag()->GetSeries().at(1)->GetNrOfSamples(), 0);
    EXPECT_TRUE(Logged("Job: Red (3)"));

    // Stored, they keep the names the run gave.
    auto alCustomer = StoredCustomer("ACME");
    // The customers of the file only group the standards into jobs here. The stored customer is
    // set on each job before the store, as the import does with the chosen one.
    for (const auto& rlObject : alObjects)
        boost::dynamic_pointer_cast<AuftragId>(rlObject)->SetKunde(alCustomer);
    std::vector<String> alStoreMessages;
    ASSERT_TRUE(DatabaseStorage::StoreObjects(alObjects, {}, alStoreMessages));
    EXPECT_EQ(Names(alObjects), (std::vector<std::string>{"Red", "Red (2)", "Red (3)"}));
    EXPECT_EQ(JobQuery().Execute(true).size(), 3u);
}

TEST_F(MifConversionTest, TheNamesOfStoredJobsAreSkipped)
{
    // With "Red" already in the database, the first free name is "Red (2)". Neither converted job
    // is stored before the check, so the run also has to remember the names it gave itself to
    // reach "Red (3)".
    auto alStored = FullJob(StoredCustomer("ACME")); // "Red"
    ASSERT_EQ(alStored->Store(), PT_OK);
    auto alParser = boost::make_shared<MifQAParser>();
    ASSERT_EQ(alParser->Read(WriteMif("two.mif", CustomerSection(1, "A") + CustomerSection(2, "B") + StandardSection("Red", 1) +
                                                     StandardSection("Red", 2))),
              0);
    std::vector<boost::shared_ptr<objectId>> alObjects;
    std::vector<String> alMessages;
    ASSERT_TRUE(MifConverter(&alObjects).ConvertQAJobs(alParser, NoFilter, alMessages));
    EXPECT_EQ(Names(alObjects), (std::vector<std::string>{"Red (2)", "Red (3)"}));
}

TEST_F(MifConversionTest, FailuresEndTheConversion)
{
    // A standard on line 4 whose "In" row is line 8.
    const auto RedWith = [](const std::string& rxValues) {
        return CustomerSection(1, "A") + "[STANDARD]\nCUST=1\nNAME=Red\n[MEASUREMENT]\nANGL=In " + rxValues + "\n";
    };
    struct Case
    {
        const char* pmName;
        std::string amText;
        ValueFilterType amFilter;
        // The full text as the log holds it, with file, line and reason. For the spectral faults
        // the message vector gets a shorter one.
        std::string amMessage;
    };
    const Case clCases[] = {
        {"no standards", CustomerSection(1, "A"), NoFilter, "No standards in the file"},
        {"no customers", StandardSection("Red", 1), NoFilter, "No customers in the file"},
        {"an unknown customer number", CustomerSection(1, "A") + StandardSection("Red", 1) + StandardSection("Blue", 4), NoFilter,
         "Standard Blue: customer 4 is not in the file"},
        // Lines 1-3 hold the customer, the standard begins on line 4.
        {"a standard without measurement", CustomerSection(1, "A") + "[STANDARD]\nCUST=1\nNAME=Bare\n", NoFilter,
         "Missing reference spectral data: bad.mif, line 4: no [MEASUREMENT]"},
        {"a value that is no number", RedWith("10 abc " + Values(29)), NoFilter,
         "Missing reference spectral data: bad.mif, line 8: reflectance 2 \"abc\" is no finite number"},
        {"a value beyond double range", RedWith("10 20 1e999 " + Values(28)), NoFilter,
         "Missing reference spectral data: bad.mif, line 8: reflectance 3 \"1e999\" is no finite number"},
        {"a value out of range, the first bad one named", RedWith("10 20 1500 -101 " + Values(27)), NoFilter,
         "Missing reference spectral data: bad.mif, line 8: reflectance 3 \"1500\" is not within -100 and 1000 %"},
        {"a negative first value", RedWith("-5 " + Values(30)), NoFilter,
         "Missing reference spectral data: bad.mif, line 8: the first reflectance -5 % is below 0"},
        {"a sample without measurement", CustomerSection(1, "A") + StandardSection("Red", 1) + "[SAMPLE]\nNAME=S\n", NoFilter,
         "Missing sample spectral data: bad.mif, line 10: no [MEASUREMENT]"},
        {"a sample row with a value out of range",
         CustomerSection(1, "A") + StandardSection("Red", 1) + "[SAMPLE]\n[MEASUREMENT]\nANGL=In 5 nan " + Values(29) + "\n",
         NoFilter, "Missing sample spectral data: bad.mif, line 12: reflectance 2 \"nan\" is no finite number"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        auto alParser = boost::make_shared<MifQAParser>();
        // Reading succeeds for all of these texts; the faults come to light only in the
        // conversion.
        ASSERT_EQ(alParser->Read(WriteMif("bad.mif", rlCase.amText)), 0);
        std::vector<boost::shared_ptr<objectId>> alObjects;
        std::vector<String> alMessages;
        EXPECT_FALSE(MifConverter(&alObjects).ConvertQAJobs(alParser, rlCase.amFilter, alMessages));
        // A failed run hands over no jobs, even when an earlier standard was in order, as Red is
        // in the case of the unknown customer 4.
        EXPECT_TRUE(alObjects.empty());
        ASSERT_EQ(alMessages.size(), 1u);
        // The row faults are shown by their kind; the log says where and why.
        const std::string alShown = rlCase.amMessage.starts_with("Missing ")
                                        ? rlCase.amMessage.substr(0, rlCase.amMessage.find(':'))
                                        : rlCase.amMessage;
        // Only texts starting with "Missing " are cut at their first colon. "Standard Blue:
        // customer 4 is not in the file" has a colon too but is shown in full.
        EXPECT_EQ(alMessages[0].ToStdString(), alShown);
        EXPECT_TRUE(Logged(alShown));
        EXPECT_TRUE(Logged(rlCase.amMessage));
    }
}

TEST_F(MifConversionTest, ProgressIsShownAboveTwentyStandards)
{
    // The two counts lie on either side of the limit: 20 standards still run without a progress
    // display, 21 show one.
    for (int alCount : {20, 21})
    {
        SCOPED_TRACE(alCount);
        std::string alText = CustomerSection(1, "A");
        for (int i = 0; i < alCount; ++i)
            alText += StandardSection("S" + std::to_string(i), 1);
        auto alParser = boost::make_shared<MifQAParser>();
        ASSERT_EQ(alParser->Read(WriteMif("many.mif", alText)), 0);
        // The recorder keeps its events across the rounds, so it is emptied before each
        // conversion.
        pmDisplays->amEvents.clear();
        std::vector<boost::shared_ptr<objectId>> alObjects;
        std::vector<String> alMessages;
        ASSERT_TRUE(MifConverter(&alObjects).ConvertQAJobs(alParser, NoFilter, alMessages));
        const auto& rlEvents = pmDisplays->amEvents;
        const bool alShown = std::find(rlEvents.begin(), rlEvents.end(), "show") != rlEvents.end();
        EXPECT_EQ(alShown, alCount > 20);
        if (alCount > 20)
        {
            // The fraction is the index of the standard over the count plus 5. S0 gives 0 / 26 =
            // 0.000 and the last one, S20, gives 20 / 26 = 0.769, so the standards alone never
            // fill the bar.
            const auto alFirst = std::find(rlEvents.begin(), rlEvents.end(), "fraction 0.000");
            ASSERT_NE(alFirst, rlEvents.end());
            EXPECT_TRUE(std::find(rlEvents.begin(), rlEvents.end(), "text S0") != rlEvents.end());
            EXPECT_TRUE(std::find(rlEvents.begin(), rlEvents.end(), "fraction 0.769") != rlEvents.end())
                << "20 / (21 + 5)";
        }
    }
}

TEST_F(MifConversionTest, FindCustomerTakesTheExactNameAndStoresNothing)
{
    // If the * acted as a wildcard, both names would match; the exact comparison has to find just
    // the first. The apostrophe checks that the name survives the query unchanged.
    StoredCustomer("O'Brien * Co");
    StoredCustomer("O'Brien X Co");
    const auto alFound = MifConverter::FindCustomer("O'Brien * Co");
    ASSERT_TRUE(alFound);
    EXPECT_TRUE(alFound->GetIsStored());
    EXPECT_EQ(alFound->GetBezeichnung().ToStdString(), "O'Brien * Co");
    const auto alCounts = RowCounts();
    // An unknown name gives a new customer object that is not yet stored, not a null pointer, so
    // storing it is left to the caller. The quote and the SQL words in the name have to be treated
    // as plain text, which the equal row counts confirm.
    const auto alNew = MifConverter::FindCustomer("New'; DROP TABLE Customer; --");
    EXPECT_FALSE(alNew->GetIsStored());
    EXPECT_EQ(RowCounts(), alCounts);
}
