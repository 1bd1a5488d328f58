/*
 * Reads small written files with MifQAParser and checks the result code, the records it holds
 * afterwards and the lines it logs. Most of the format's rules are in one table, whose cases
 * compare all records at once through a one-line summary. The later tests look at single fields
 * where the summary is too coarse: value rows, substrate links, repeated keys and character sets.
 * Line numbers in the expected log texts count the lines of the written file from 1, so a change
 * to a text may move them.
 */
#include "MifFixture.h"

#include "exchange/mif/MifQAParser.h"
#include "platform/base/LogFile.h"
#include "platform/util/XMLSafeLoader.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using MifText::Measurement;
using MifText::Values;

namespace
{
using MifReaderTest = MifTest;

// The records in one line: angle count, calibration sets, substrates
// (id:description), customers (id:company), standards (name/customer, "+m"
// with a measurement, then its samples).
std::string Summary(const MifQAParser& rxParser)
{
    // Follows a fixed order of record kinds, not the order in the file, except within a kind. A
    // standard of customer 5 with a measurement and two samples, the first one measured, gives "
    // std Red/5+m smp S1+m smp S2".
    std::string alText = "angle " + std::to_string(rxParser.GetAngleCount());
    for (const std::string& rlSet : rxParser.amCalibrationSets)
        alText += " cal " + rlSet;
    for (const MifSubstrate* plSubstrate : rxParser.amSubstrates)
        alText += " subst " + std::to_string(plSubstrate->amId) + ":" + plSubstrate->amDescription;
    for (const MifCustomer* plCustomer : rxParser.amCustomers)
        alText += " cust " + std::to_string(plCustomer->amId) + ":" + plCustomer->amCompany;
    for (const MifStandard* plStandard : rxParser.amStandards)
    {
        alText += " std " + plStandard->amName + "/" + std::to_string(plStandard->amCustomerId) +
                  (plStandard->pmMeasurement ? "+m" : "");
        for (const MifSample* plSample : plStandard->amSamples)
            alText += " smp " + plSample->amName + (plSample->pmMeasurement ? "+m" : "");
    }
    return alText;
}

// One file text with what reading it must give. The log lines need not be complete: others may
// stand between them, and an empty list tests nothing about the log.
struct ReadCase
{
    const char* pmName;
    std::string amText;
    int32_t amResult;
    std::string amSummary;
    std::vector<std::string> amLogLines; // in this order among the lines logged
};
} // namespace

// Result 0 goes with files that are read to the end, 4 with a bad colorant line and 8 with a file
// that breaks another rule. After a failure the angle count and the calibration sets read so far
// are still there, but customers and standards are not: the case with customer 4 before a stray
// sample ends with "angle 0" alone.
TEST_F(MifReaderTest, FixturesGiveTheirRecordsResultAndLogLines)
{
    const std::string alStd = "[STANDARD]\nNAME=Red\n" + Measurement({"In"});
    // Keys and angle values must match exactly, so "45 " with a blank counts no angle and "NAME ="
    // sets no name, while the blank in "NAME= Lead" is kept. A sample is logged before its
    // standard, because the standard's line comes only once its samples are read. The NUL case
    // passes the length 20, as the text would otherwise end at the NUL. "\x01" and "d" are
    // separate literals, since d would be taken as another hex digit; the character is the 7th,
    // after "NAME=R".
    const ReadCase clCases[] = {
        {"empty file", "", 0, "angle 0", {}},
        {"only standards", "[STANDARD]\nNAME=Red\n[STANDARD]\nNAME=Blue\n", 0, "angle 0 std Red/0 std Blue/0",
         {"NEW STANDARD: Red", "NEW STANDARD: Blue"}},
        {"lines before the first header", "junk\nNAME=x\n" + alStd, 0, "angle 0 std Red/0+m", {}},
        {"45 with a trailing blank", "[FILE INFO]\nANGLE=45 \n", 0, "angle 0", {}},
        {"45", "[FILE INFO]\nANGLE=45\n", 0, "angle 1", {}},
        {"InEx", "[FILE INFO]\nANGLE=InEx\n", 0, "angle 2", {}},
        {"2545", "[FILE INFO]\nANGLE=2545\n", 0, "angle 2", {}},
        {"254575, the last line wins", "[FILE INFO]\nANGLE=45\nANGLE=254575\n", 0, "angle 3", {}},
        {"15254575110", "[FILE INFO]\r\nANGLE=15254575110\r\n", 0, "angle 5", {}},
        {"substrate then customer", "[SUBSTRATE]\n[CUSTOMER]\n", 0, "angle 0 subst 0: cust 0:",
         {"NEW SUBSTRATE: ", "NEW CUSTOMER: "}},
        {"file info after the colorants is read over", "[COLORANT]\n[FILE INFO]\nANGLE=45\n", 0, "angle 0", {}},
        {"colorants: calibration sets only of type C",
         "[COLORANT]\n1=a|b|C|Set one|x\n2=a|b|P|Pigment\n3=a|b|C|Set two\n", 0, "angle 0 cal Set one cal Set two",
         {"NEW CALIBRATION SET: Set one", "NEW CALIBRATION SET: Set two"}},
        {"a second colorant section is read over",
         "[COLORANT]\n1=a|b|C|One\n[COLORANT]\n1=a|b|C|Two\n", 0, "angle 0 cal One", {}},
        {"a colorant line with two bars", "[COLORANT]\n1=a|b|C|One\n2=a|b|C\n" + alStd, 4, "angle 0 cal One", {}},
        {"an empty colorant line", "[COLORANT]\n\n1=a|b|C|One\n", 4, "angle 0", {}},
        {"a colorant line whose = is not second", "[COLORANT]\n12=a|b|C|One\n", 4, "angle 0", {}},
        {"measurement outside a standard",
         "[MEASUREMENT]\nINST=x\n[CUSTOMER]\nIDNT=4\nCOMP=ACME\n", 0, "angle 0 cust 4:ACME", {"NEW CUSTOMER: ACME"}},
        {"measurement inside a sample belongs to it",
         "[STANDARD]\nNAME=Red\n[SAMPLE]\nNAME=S1\n" + Measurement({"In"}), 0, "angle 0 std Red/0 smp S1+m",
         {"NEW SAMPLE: S1", "NEW STANDARD: Red"}},
        {"customer after the first standard is ignored",
         "[STANDARD]\nNAME=Red\n[CUSTOMER]\nIDNT=7\nCOMP=Late\n", 0, "angle 0 std Red/0", {}},
        {"the whole order", "x\n[FILE INFO]\nANGLE=InEx\n[COLORANT]\n1=a|b|C|Cal\n[SUBSTRATE]\nIDNT=3\nDESC=Paper\n"
                            "[CUSTOMER]\nIDNT=5\nCOMP=ACME\n[CUSTOMER]\nIDNT=2\nCOMP=Beta\n[STANDARD]\nCUST=5\n"
                            "NAME=Red\n" + Measurement({"In", "Ex"}) + "[SAMPLE]\nNAME=S1\nSUBST=3\n" +
                            Measurement({"In"}) + "[SAMPLE]\nNAME=S2\n[STANDARD]\nCUST=2\nNAME=Blue\n",
         0, "angle 2 cal Cal subst 3:Paper cust 5:ACME cust 2:Beta std Red/5+m smp S1+m smp S2 std Blue/2",
         {"NEW SUBSTRATE: Paper", "NEW CUSTOMER: ACME", "NEW CUSTOMER: Beta", "NEW SAMPLE: S1", "NEW SAMPLE: S2",
          "NEW STANDARD: Red", "NEW STANDARD: Blue"}},
        {"keys in other case or with a blank before =", "[STANDARD]\nname=Low\nNAME =Blank\nNAME= Lead\n", 0,
         "angle 0 std  Lead/0", {}},
        {"a number too big for 32 bits", "[STANDARD]\nCUST=99999999999\nNAME=Big\n", 0, "angle 0 std Big/0",
         {"Line 2: \"99999999999\" is no 32-bit number, 0 taken"}},
        {"a customer number that is no number", "[CUSTOMER]\nIDNT=abc\nCOMP=X\n", 0, "angle 0 cust 0:X",
         {"Line 2: \"abc\" is no 32-bit number, 0 taken"}},
        {"a line over 64 KiB", alStd + "NAME=" + std::string(20 * 1024 * 1024, 'x') + "\n", 8, "angle 0",
         {"line 6 is longer than 65536 bytes"}},
        {"a NUL byte", std::string("[STANDARD]\nNAME=a\0b\n", 20), 8, "angle 0", {"line 2 holds a NUL character"}},
        {"a truncated file", "[STANDARD]\nNAME=Red\n[MEASUREMENT]\nANGL=In 10 20", 0, "angle 0 std Red/0+m", {}},
        {"a sample before any standard", "[CUSTOMER]\nIDNT=4\n[SAMPLE]\nNAME=S1\n" + alStd, 8, "angle 0",
         {"line 3: a [SAMPLE] before its [STANDARD]"}},
        {"a sample as the first section", "[SAMPLE]\nNAME=S1\n" + alStd, 8, "angle 0",
         {"line 1: a [SAMPLE] before its [STANDARD]"}},
        {"a sample after the file info", "[FILE INFO]\nANGLE=45\n[SAMPLE]\nNAME=S1\n" + alStd, 8, "angle 1",
         {"line 3: a [SAMPLE] before its [STANDARD]"}},
        {"a sample after the colorants", "[COLORANT]\n1=a|b|C|Cal\n[SAMPLE]\nNAME=S1\n" + alStd, 8, "angle 0 cal Cal",
         {"line 3: a [SAMPLE] before its [STANDARD]"}},
        {"a sample after an unknown section", "[OTHER]\nX=1\n[SAMPLE]\n" + alStd, 8, "angle 0",
         {"line 3: a [SAMPLE] before its [STANDARD]"}},
        {"a control character in a name", "[STANDARD]\nNAME=R\x01" "d\n", 8, "angle 0",
         {"line 2: U+0001 at character 7 cannot be kept"}},
        {"a non-character in a sample's name", alStd + "[SAMPLE]\nNAME=S\xEF\xBF\xBE\n", 8, "angle 0",
         {"line 7: U+FFFE at character 7 cannot be kept"}},
    };
    for (const ReadCase& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // SetUp clears the log once for the whole test; without this a line from an earlier case
        // could satisfy a later one.
        LogFile::Instance().ClearRecent();
        MifQAParser alParser;
        EXPECT_EQ(alParser.Read(WriteMif("case.mif", rlCase.amText)), rlCase.amResult);
        EXPECT_EQ(Summary(alParser), rlCase.amSummary);
        const std::vector<std::string> alLogged = LoggedTexts();
        auto alAt = alLogged.begin();
        for (const std::string& rlLine : rlCase.amLogLines)
        {
            // Goes on from the last match, so a line logged too early is not found. The whole line
            // must be equal, unlike in Logged.
            alAt = std::find(alAt, alLogged.end(), rlLine);
            EXPECT_NE(alAt, alLogged.end()) << "not logged in order: " << rlLine;
        }
    }
}

TEST_F(MifReaderTest, PathsThatCannotBeRead)
{
    std::filesystem::create_directories(amFolder.File("dir.mif"));
    // One parser serves all the paths, so each read must set its own result and error afresh.
    MifQAParser alParser;
    EXPECT_EQ(alParser.Read(""), MifQAParser::NO_SUCH_FILE);
    EXPECT_EQ(alParser.Read(amFolder.File("missing.mif")), MifQAParser::NO_SUCH_FILE);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not look at the file type first would hang the test.
    ASSERT_EQ(::mkfifo(amFolder.File("fifo.mif").c_str(), 0600), 0);
    const std::string alHuge = WriteMif("huge.mif", "[STANDARD]\n");
    // One byte above the bound, the smallest size that must be refused.
    std::filesystem::resize_file(alHuge, XMLSafeLoader::MAX_SIZE + 1); // sparse
    const struct
    {
        std::string amPath;
        const char* pmError;
    } clCannotOpen[] = {
        {amFolder.File("dir.mif"), "not a regular file"},
        {amFolder.File("fifo.mif"), "not a regular file"},
        {alHuge, "larger than 1 GiB"},
    };
    for (const auto& rlCase : clCannotOpen)
    {
        EXPECT_EQ(alParser.Read(rlCase.amPath), MifQAParser::CANNOT_OPEN) << rlCase.amPath;
        EXPECT_EQ(alParser.GetError(), rlCase.pmError);
    }
    const std::string alLocked = WriteMif("locked.mif", "[STANDARD]\n");
    std::filesystem::permissions(alLocked, std::filesystem::perms::none);
    // Tries the file itself instead of asking for the user, so the check is left out wherever the
    // permissions do not bind.
    if (!std::ifstream(alLocked)) // root reads it all the same
    {
        EXPECT_EQ(alParser.Read(alLocked), MifQAParser::CANNOT_OPEN);
    }
}

// One file covers the rules for incomplete and overlong rows and for linking a sample to its
// substrate. Rows that count up from 1 make the place visible: index 29 must hold 30.
TEST_F(MifReaderTest, ReflectanceRowsFillOnlyWhatTheirLinesWrite)
{
    const std::string alText = "[SUBSTRATE]\nIDNT=1\nREFL_0=" + Values(31, 1, 1, false) + "\nREFL_1=" +
                               Values(31, 1) + "\nREFL_3=" + Values(31) + "\nREFL_4=" + Values(31) +
                               "\n[SUBSTRATE]\nIDNT=1\nDESC=later\nREFL_0= 5 6 \n[STANDARD]\nNAME=A\n"
                               "[MEASUREMENT]\nANGL=In " + Values(31, 1, 1, false) + "\nANGL=Ex " + Values(30, 1, 1, false) +
                               "\n[SAMPLE]\nNAME=B\nSUBST=1\n[MEASUREMENT]\nANGL=In " + Values(32, 1) +
                               "\nANGL=X\n[SAMPLE]\nSUBST=0\n[SAMPLE]\nSUBST=2\n[SUBSTRATE]\nIDNT=2\n"
                               "[SAMPLE]\nSUBST=1\nSUBST=7\n";
    MifQAParser alParser;
    ASSERT_EQ(alParser.Read(WriteMif("rows.mif", alText)), 0);
    // The file has three substrate sections, but the one with number 2 comes after the first
    // standard and is not recorded.
    ASSERT_EQ(alParser.amSubstrates.size(), 2u);
    const MifSubstrate& rlFirst = *alParser.amSubstrates[0];
    // In a REFL_ row a value is stored only when a blank follows it, so 31 values without a last
    // blank fill places 0 to 29, and place 30 keeps its 0.0 below.
    EXPECT_EQ(rlFirst.amReflectance[0].amWritten.count(), 30u) << "no blank after the 31st value";
    EXPECT_EQ(rlFirst.amReflectance[0].amValues[29], 30.0);
    EXPECT_EQ(rlFirst.amReflectance[0].amValues[30], 0.0);
    EXPECT_TRUE(rlFirst.amReflectance[1].IsUsable()) << "31 values followed by a blank";
    EXPECT_EQ(alParser.amSubstrates[1]->amReflectance[0].amWritten.count(), 0u) << "a list that begins with a blank";
    const auto alLogged = LoggedTexts();
    EXPECT_EQ(std::count(alLogged.begin(), alLogged.end(), "Line 5: substrate rows beyond REFL_1 are ignored"), 1);

    const MifStandard& rlStandard = *alParser.amStandards.at(0);
    ASSERT_TRUE(rlStandard.pmMeasurement);
    EXPECT_TRUE(rlStandard.pmMeasurement->amReflectance[0].IsUsable()) << "ANGL= takes the 31st without a blank";
    EXPECT_EQ(rlStandard.pmMeasurement->amReflectance[0].amValues[30], 31.0);
    // The 31st value is the only one an ANGL= row takes without a blank behind it. Here the 30th
    // is the last and has none, so it is lost.
    EXPECT_EQ(rlStandard.pmMeasurement->amReflectance[1].amWritten.count(), 29u) << "30 values store 29";
    const std::vector<MifSample*>& rlSamples = rlStandard.amSamples;
    // The substrate section among the samples does not end the standard: the sample after it is
    // still counted here.
    ASSERT_EQ(rlSamples.size(), 4u);
    // Both recorded substrates have number 1, so the pointer is compared to tell which of them was
    // linked.
    EXPECT_EQ(rlSamples[0]->pmSubstrate, alParser.amSubstrates[1]) << "the later substrate of the number";
    EXPECT_FALSE(rlSamples[0]->amSubstrateMissing);
    EXPECT_TRUE(rlSamples[0]->pmMeasurement->amReflectance[0].IsUsable()) << "the 32nd value is ignored";
    EXPECT_EQ(std::count(alLogged.begin(), alLogged.end(), "Line 20: values beyond the 31st of a row are ignored"), 1);
    EXPECT_TRUE(rlSamples[1]->amSubstrateMissing && !rlSamples[1]->pmSubstrate) << "SUBST=0";
    // The link is made while the SUBST= line is read, so only substrates already recorded can
    // match.
    EXPECT_TRUE(rlSamples[2]->amSubstrateMissing) << "a substrate later in the file is not found";
    EXPECT_TRUE(rlSamples[3]->amSubstrateMissing && !rlSamples[3]->pmSubstrate)
        << "a second SUBST= that matches nothing drops the first";
}

// A bad value spoils its row but not the file: Read still gives 0 and the measurement exists.
// Values up to 1000 are accepted, with or without an exponent, as 12.5e1 is 125. Negative values,
// text, nan and 1e400, which is too big for a double, are not.
TEST_F(MifReaderTest, ValuesOutOfRangeMakeTheirRowUnusable)
{
    struct Case
    {
        const char* pmValue;
        bool amUsable;
    };
    for (const Case& rlCase : {Case{"-100", false}, Case{"1000", true}, Case{"1000.5", false}, Case{"1e400", false},
                               Case{"nan", false}, Case{"abc", false}, Case{"12.5e1", true}, Case{"-0.5", false}})
    {
        SCOPED_TRACE(rlCase.pmValue);
        MifQAParser alParser;
        // The tested value and 30 good ones make a full row of 31, so only the value can make it
        // unusable.
        const std::string alRow = std::string(rlCase.pmValue) + " " + Values(30);
        ASSERT_EQ(alParser.Read(WriteMif("range.mif", "[STANDARD]\n[MEASUREMENT]\nANGL=In " + alRow + "\n")), 0);
        EXPECT_EQ(alParser.amStandards.at(0)->pmMeasurement->amReflectance[0].IsUsable(), rlCase.amUsable);
    }
}

TEST_F(MifReaderTest, RecordKeysAsTheFormatGivesThem)
{
    // Holds keys that are given twice, to show which ones replace and which ones collect, and a
    // second measurement in the same standard.
    const std::string alText = "[STANDARD]\nNAME=First\nNAME=Second\nTOLR=1 CMC x 2 1\nTOLR=2 DE x 1\nDESC=a=b\n" +
                               Measurement({"In"}) + "[MEASUREMENT]\nINST=other\nNOTE=after\n" +
                               "[SAMPLE]\nCTYPE=\nPNAME=P1\nPNAME=P2\nFPERC=12.5%\nFPERC=x\n[SAMPLE]\nCTYPE=Qr\n"
                               "[MEASUREMENT]\nTAGS=<PL>#123\nTAGS={QNRA}\n";
    MifQAParser alParser;
    ASSERT_EQ(alParser.Read(WriteMif("keys.mif", alText)), 0);
    const MifStandard& rlStandard = *alParser.amStandards.at(0);
    EXPECT_EQ(rlStandard.amName, "Second");
    // Tolerances collect in file order, whereas a second NAME= replaces the first.
    EXPECT_EQ(rlStandard.amTolerances, (std::vector<std::string>{"1 CMC x 2 1", "2 DE x 1"}));
    // Only the first = separates key and value, so the value may hold more of them.
    EXPECT_EQ(rlStandard.amDescription, "a=b");
    // The instrument is still that of the first section; INST=other changed nothing.
    EXPECT_EQ(rlStandard.pmMeasurement->amInstrument, "SP64") << "a second measurement is read over";
    EXPECT_EQ(rlStandard.amNote, "after") << "its lines are tested as the standard's keys";
    ASSERT_EQ(rlStandard.amSamples.size(), 2u);
    const MifSample& rlSample = *rlStandard.amSamples[0];
    // An empty CTYPE= gives 0; otherwise the first character counts, so "Qr" gives 'Q' below.
    EXPECT_EQ(rlSample.amCType, 0);
    EXPECT_EQ(rlSample.amPNames, (std::vector<std::string>{"P1", "P2"}));
    // The number is read up to the percent sign. Text that is no number still adds an entry, 0.0,
    // so the list keeps one entry for each line.
    EXPECT_EQ(rlSample.amFPercents, (std::vector<double>{12.5, 0.0}));
    EXPECT_EQ(rlStandard.amSamples[1]->amCType, 'Q');
    EXPECT_EQ(rlStandard.amSamples[1]->pmMeasurement->amTags, (std::vector<std::string>{"<PL>#123", "{QNRA}"}));
}

// Names are held as UTF-8 whichever way the file was written, so both files must give the same
// bytes for the same name.
TEST_F(MifReaderTest, CharactersAreUtf8OrWindows1252ByTheWholeFile)
{
    MifQAParser alUtf8;
    ASSERT_EQ(alUtf8.Read(WriteMif("utf8.mif", "[STANDARD]\nNAME=Gr\xC3\xBCn \xE2\x82\xAC\n")), 0);
    EXPECT_EQ(alUtf8.amStandards.at(0)->amName, "Gr\xC3\xBCn \xE2\x82\xAC");
    MifQAParser alAnsi;
    // The single byte FC is no valid UTF-8, so the file is taken as Windows-1252, where 80 is the
    // euro sign.
    ASSERT_EQ(alAnsi.Read(WriteMif("ansi.mif", "[STANDARD]\nNAME=Gr\xFCn \x80\n[STANDARD]\nNAME=\xC3\xBC\n")), 0);
    EXPECT_EQ(alAnsi.amStandards.at(0)->amName, "Gr\xC3\xBCn \xE2\x82\xAC");
    // C3 BC alone would be a valid UTF-8 character, but here each byte is converted by itself,
    // giving two characters of two bytes each.
    EXPECT_EQ(alAnsi.amStandards.at(1)->amName, "\xC3\x83\xC2\xBC") << "one invalid byte decides for the whole file";
}

// Needs no fixture, as the function works on a string alone. Tabs are not blanks here and stay,
// and a text of blanks only becomes empty.
TEST(MifTrimSpaces, BlanksOnlyAtBothEnds)
{
    for (const auto& [rlIn, rlOut] : std::vector<std::pair<std::string, std::string>>{
             {"  a b  ", "a b"}, {"   ", ""}, {"\ta\t", "\ta\t"}, {"", ""}, {"x", "x"}})
    {
        // The function changes its argument in place, so it gets a copy of the constant table
        // entry.
        std::string alText = rlIn;
        MifTrimSpaces(alText);
        EXPECT_EQ(alText, rlOut);
    }
}
