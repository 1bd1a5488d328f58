/*
 * Checks the tab-separated record format of ASCIIFile from both ends: what a writer puts out and
 * what a reader takes, refuses or leaves in place. Most tests write records to a string stream or
 * a file in a TempDir, close the writer, open the same text for reading and compare. The reader is
 * a cursor over lines: a read succeeds only when the next line has the asked key and fitting
 * values, and a failed one leaves cursor and output variables alone. Many tests lean on that
 * order, so moving one read can break those after it.
 */
#include "platform/util/ASCIIFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace
{
// Texts that a naive line format would break or change.
const std::vector<String> cgAwkward = {
    String(""),
    String("tab\there"),
    String("two\nlines"),
    String("crlf\r\nline"),
    String("back\\slash"),
    String("ends in backslash\\"),
    String("\\t is not a tab"),
    String("\\\\n"),
    String("  blanks around  "),
    String("Grün, 漢字, 😀"),
    String("\t\n\\"),
};

// Closes the writer and opens its text for reading. The text goes into a fresh stream that is
// swapped into the caller's, so reading begins at the first character with clear state flags. The
// reader gets the caller's stream because the local one dies on return.
boost::shared_ptr<ASCIIFile> Reread(const boost::shared_ptr<ASCIIFile>& rxWritten, std::stringstream& rxStream)
{
    EXPECT_TRUE(rxWritten->Close());
    std::stringstream alCopy(rxStream.str());
    rxStream.swap(alCopy);
    return ASCIIFile::Get(rxStream, ASCIIFile::READ);
}
} // namespace

// Writes each awkward text as part of a key, as a single value and as a list element, then number
// limits and a date. The reads must follow in the order of the writes, since each takes the next
// line.
TEST(ASCIIFile, AwkwardTextsRoundTripInEveryValueKind)
{
    TempDir alDir;
    const std::string alPath = alDir / "records.txt";
    // The edge values are negative zero, the smallest subnormal, the largest finite double and
    // both infinities. NaN is kept out of the list because it never equals itself and needs its
    // own check.
    const std::vector<double> alDoubles = {0.1, 1.0 / 3.0, -0.0, 5e-324, 1e-300, std::numeric_limits<double>::max(),
                                           -123456.789, HUGE_VAL, -HUGE_VAL};
    {
        auto alFile = ASCIIFile::Get(alPath, ASCIIFile::WRITE, 3);
        for (const String& rlText : cgAwkward)
        {
            // The key holds a tab itself, so escaping has to work in keys as well as in values.
            alFile->WriteKey(String("Rec\t") + rlText);
            alFile->WriteString("Addr", rlText);
            alFile->WriteList("List", {rlText, String(""), rlText});
        }
        alFile->WriteShort("Short", -32768);
        alFile->WriteShort("Short", 32767);
        alFile->WriteInt("Int", std::numeric_limits<int>::min());
        alFile->WriteInt("Int", std::numeric_limits<int>::max());
        for (double alValue : alDoubles)
            alFile->WriteDouble("Ckeck", alValue, -1);
        alFile->WriteDouble("Ckeck", std::nan(""), -1);
        alFile->WriteDateTime("From", 2013, 7, 15, 23, 59, 58);
        // The file must be closed before the block ends, as the reader below opens the same path.
        ASSERT_TRUE(alFile->Close());
    }

    auto alFile = ASCIIFile::Get(alPath, ASCIIFile::READ);
    ASSERT_TRUE(alFile->IsReady());
    EXPECT_EQ(alFile->GetVersion(), 3);
    for (const String& rlText : cgAwkward)
    {
        SCOPED_TRACE(rlText.ToStdString());
        EXPECT_TRUE(alFile->FindKey(String("Rec\t") + rlText));
        String alValue;
        ASSERT_TRUE(alFile->ReadLine("Addr", alValue, true));
        EXPECT_EQ(alValue, rlText);
        std::vector<String> alList;
        ASSERT_TRUE(alFile->ReadList("List", alList));
        // For the empty text this is a list of three empty strings, so the reader must count
        // separators and not drop blank values.
        EXPECT_EQ(alList, (std::vector<String>{rlText, String(""), rlText}));
    }
    short alShort = 0;
    EXPECT_TRUE(alFile->ReadShort("Short", alShort));
    EXPECT_EQ(alShort, -32768);
    EXPECT_TRUE(alFile->ReadShort("Short", alShort));
    EXPECT_EQ(alShort, 32767);
    int alInt = 0;
    EXPECT_TRUE(alFile->ReadInt("Int", alInt));
    EXPECT_EQ(alInt, std::numeric_limits<int>::min());
    EXPECT_TRUE(alFile->ReadInt("Int", alInt));
    EXPECT_EQ(alInt, std::numeric_limits<int>::max());
    for (double alExpected : alDoubles)
    {
        double alValue = 42;
        ASSERT_TRUE(alFile->ReadDouble("Ckeck", alValue));
        EXPECT_EQ(alValue, alExpected);
        // Negative zero compares equal to 0.0, so only the sign bit shows whether its minus
        // survived.
        EXPECT_EQ(std::signbit(alValue), std::signbit(alExpected));
    }
    double alNaN = 0;
    ASSERT_TRUE(alFile->ReadDouble("Ckeck", alNaN));
    EXPECT_TRUE(std::isnan(alNaN));
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_TRUE(alFile->ReadDateTime("From", y, m, d, h, mi, s));
    EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s}), (std::vector<int>{2013, 7, 15, 23, 59, 58}));
    EXPECT_DOUBLE_EQ(alFile->GetProgress(), 1.0);
}

// Compares the exact text, so any change of header, separator, escaping or number format shows up
// here.
TEST(ASCIIFile, EveryRecordIsOneLineAndDoublesTakeTheFewestDigits)
{
    std::stringstream alStream;
    auto alFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE, 2);
    alFile->WriteString("Addr", String("Main St. 1\nTown"));
    alFile->WriteDouble("Ckeck", 0.1, -1);
    // Gives 2.67 and not 2.68, because the double nearest to 2.675 lies slightly below it. The -1
    // above asks for the fewest digits that still give the same double, hence 0.1.
    alFile->WriteDouble("Ckeck", 2.675, 2);
    alFile->WriteList("M_Cond", {String("NoFilter"), String("Abs"), String("D65"), String("10")});
    // Written at once, so a caller can take the text before the file goes.
    EXPECT_EQ(alStream.str(), "TWRecords\t2\n"
                              "Addr\tMain St. 1\\nTown\n"
                              "Ckeck\t0.1\n"
                              "Ckeck\t2.67\n"
                              "M_Cond\tNoFilter\tAbs\tD65\t10\n");
}

// Shows how a reader finds the end of a run without a stored count: it reads until the key no
// longer matches, and the line that ended the loop is still there for the next read.
TEST(ASCIIFile, LoopsOfLikeRecordsStopAtTheNextRecordAndLeaveIt)
{
    std::stringstream alStream;
    auto alWriter = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
    // A job body: window records in two runs, then series each with samples.
    alWriter->WriteKey("JobWin");
    for (int i = 0; i < 3; ++i)
        alWriter->WriteList("Win", {String(i), String("0")});
    alWriter->WriteKey("SerieWin");
    alWriter->WriteList("Win", {String(7), String("1")});
    alWriter->WriteInt("Mode", 1);
    for (int alSerie = 0; alSerie < 2; ++alSerie)
    {
        alWriter->WriteKey("Serie");
        alWriter->WriteShort("PositionX", short(alSerie));
        for (int alSample = 0; alSample <= alSerie; ++alSample)
        {
            alWriter->WriteKey("Sample");
            alWriter->WriteInt("Nr", alSample);
        }
    }
    alWriter->WriteKey("Customer");

    auto alFile = Reread(alWriter, alStream);
    std::vector<String> alValues;
    int alCount = 0;
    ASSERT_TRUE(alFile->FindKey("JobWin"));
    // The fourth read meets SerieWin and fails without taking it, which is why the FindKey after
    // the loop succeeds.
    while (alFile->ReadList("Win", alValues))
        ++alCount;
    EXPECT_EQ(alCount, 3);
    ASSERT_TRUE(alFile->FindKey("SerieWin"));
    alCount = 0;
    while (alFile->ReadList("Win", alValues))
        ++alCount;
    EXPECT_EQ(alCount, 1);
    // The read that ended the loop left the vector alone, so it still holds the last window.
    EXPECT_EQ(alValues[0], String("7"));
    int alMode = 0;
    ASSERT_TRUE(alFile->ReadInt("Mode", alMode));

    std::vector<int> alSamplesPerSerie;
    short alPosition = 0;
    // The inner loop stops at the next Serie or at Customer and leaves that line for the outer
    // condition. Series 0 was written with sample 0 and series 1 with samples 0 and 1, which gives
    // the counts 1 and 2.
    while (alFile->FindKey("Serie") && alFile->ReadShort("PositionX", alPosition))
    {
        int alSamples = 0, alNr = 0;
        while (alFile->FindKey("Sample") && alFile->ReadInt("Nr", alNr))
            ++alSamples;
        alSamplesPerSerie.push_back(alSamples);
    }
    EXPECT_EQ(alSamplesPerSerie, (std::vector<int>{1, 2}));
    EXPECT_TRUE(alFile->FindKey("Customer"));
}

// Each written line is wrong for one typed read: text for a number, 40000 for a short that ends at
// 32767, five values for a date-time of six, trailing characters, two values for one, and a
// leading blank.
TEST(ASCIIFile, AFailingReadTakesNothingAndChangesNothing)
{
    std::stringstream alStream;
    auto alWriter = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
    alWriter->WriteString("Mode", String("abc"));
    alWriter->WriteInt("ActDisp", 40000);
    alWriter->WriteList("From", {String("2013"), String("7"), String("15"), String("0"), String("0")});
    alWriter->WriteString("Ckeck", String("1.5x"));
    alWriter->WriteList("Mode", {String("1"), String("2")});
    alWriter->WriteString("Mode", String(" 3"));
    auto alFile = Reread(alWriter, alStream);

    // The variables start at -7, a value that no line holds, so a failed read that wrote to them
    // would be noticed.
    int alInt = -7;
    short alShort = -7;
    double alDouble = -7;
    int y = -7, m = -7, d = -7, h = -7, mi = -7, s = -7;
    String alLine;
    // Each line fails the strict read, stays next, and is then taken whole.
    EXPECT_FALSE(alFile->ReadInt("Mode", alInt));
    EXPECT_FALSE(alFile->ReadInt("Other", alInt));
    ASSERT_TRUE(alFile->ReadLine("Mode", alLine, false));
    // With false as last argument ReadLine gives the line with its key; with true, as for From
    // below, only what follows the key.
    EXPECT_EQ(alLine, String("Mode\tabc"));
    EXPECT_FALSE(alFile->ReadShort("ActDisp", alShort));
    ASSERT_TRUE(alFile->ReadInt("ActDisp", alInt));
    EXPECT_EQ(alInt, 40000);
    EXPECT_FALSE(alFile->ReadDateTime("From", y, m, d, h, mi, s));
    ASSERT_TRUE(alFile->ReadLine("From", alLine, true));
    EXPECT_EQ(alLine, String("2013\t7\t15\t0\t0"));
    EXPECT_FALSE(alFile->ReadDouble("Ckeck", alDouble));
    // FindKey matches the key alone and takes the whole line, values included, so it serves to
    // step past a line that a typed read refused.
    ASSERT_TRUE(alFile->FindKey("Ckeck"));
    EXPECT_FALSE(alFile->ReadInt("Mode", alInt));
    ASSERT_TRUE(alFile->FindKey("Mode"));
    EXPECT_FALSE(alFile->ReadInt("Mode", alInt));
    EXPECT_EQ(alShort, -7);
    EXPECT_EQ(alDouble, -7);
    // Six variables still at -7 add up to -42.
    EXPECT_EQ(y + m + d + h + mi + s, -42);
}

TEST(ASCIIFile, SeekKeySearchesForwardAndStaysWhenNotFound)
{
    std::stringstream alStream;
    auto alWriter = ASCIIFile::Get(alStream, ASCIIFile::WRITE, 1);
    alWriter->WriteKey("Customer");
    alWriter->WriteString("Addr", String("x"));
    alWriter->WriteKey("Standard");
    alWriter->WriteInt("Mode", 4);
    auto alFile = Reread(alWriter, alStream);

    EXPECT_EQ(alFile->GetVersion(), 1);
    // Job does not occur, and the search must not use up the lines it looked at: Customer is still
    // next.
    EXPECT_FALSE(alFile->SeekKey("Job"));
    EXPECT_TRUE(alFile->FindKey("Customer"));
    // Passes over Addr and takes the Standard line too, so Mode is the next line to read.
    EXPECT_TRUE(alFile->SeekKey("Standard"));
    int alMode = 0;
    EXPECT_TRUE(alFile->ReadInt("Mode", alMode));
    EXPECT_EQ(alMode, 4);
    // The only Standard line is already behind the cursor, and the search does not go back or wrap
    // round.
    EXPECT_FALSE(alFile->SeekKey("Standard"));
}

TEST(ASCIIFile, FilesItCannotUnderstandAreNotReady)
{
    TempDir alDir;
    struct Case
    {
        const char* amName;
        const char* amText;
    };
    const Case clCases[] = {
        {"no header", "Job\nMode\t1\n"},
        {"empty", ""},
        {"newer version", "TWRecords\t4\nJob\n"},
        {"bad version", "TWRecords\tthree\nJob\n"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        TempDir::WriteFile(alDir / "f", rlCase.amText);
        // When reading, the third argument is the highest version accepted, so a file of version 4
        // is turned down here and accepted with 4 below.
        auto alFile = ASCIIFile::Get(alDir / "f", ASCIIFile::READ, 3);
        EXPECT_FALSE(alFile->IsReady());
        EXPECT_FALSE(alFile->FindKey("Job"));
        EXPECT_FALSE(alFile->SeekKey("Job"));
    }
    // A missing file still gives an object that can be asked, not a null pointer.
    EXPECT_FALSE(ASCIIFile::Get(alDir / "missing", ASCIIFile::READ)->IsReady());

    // Version 4 is fine for a reader that understands it; CRLF lines too.
    TempDir::WriteFile(alDir / "f", "TWRecords\t4\r\nJob\r\n");
    auto alFile = ASCIIFile::Get(alDir / "f", ASCIIFile::READ, 4);
    EXPECT_TRUE(alFile->IsReady());
    EXPECT_TRUE(alFile->FindKey("Job"));
}

// Calls that belong to the other mode fail or do nothing, and a writer takes nothing more once
// closed.
TEST(ASCIIFile, ModesKeepToThemselves)
{
    TempDir alDir;
    auto alWriter = ASCIIFile::Get(alDir / "f", ASCIIFile::WRITE);
    EXPECT_FALSE(alWriter->IsReadMode());
    EXPECT_FALSE(alWriter->FindKey("TWRecords"));
    alWriter->WriteKey("Job");
    // A path is written when the file is closed, in one piece.
    EXPECT_FALSE(std::filesystem::exists(alDir / "f"));
    EXPECT_TRUE(alWriter->Close());
    alWriter->WriteKey("Late");
    // Late came after Close and is absent. The 3 in the header is the version written when the
    // caller names none.
    EXPECT_EQ(TempDir::ReadFile(alDir / "f"), "TWRecords\t3\nJob\n");

    auto alReader = ASCIIFile::Get(alDir / "f", ASCIIFile::READ);
    EXPECT_TRUE(alReader->IsReadMode());
    alReader->WriteKey("Other");
    // Progress counts lines: the header is one of two and has been taken on opening, so half is
    // done.
    EXPECT_DOUBLE_EQ(alReader->GetProgress(), 0.5);
    EXPECT_TRUE(alReader->FindKey("Job"));
    EXPECT_FALSE(alReader->FindKey("Other"));
    EXPECT_EQ(TempDir::ReadFile(alDir / "f"), "TWRecords\t3\nJob\n");

    // A folder that does not exist cannot take the file.
    auto alLost = ASCIIFile::Get(alDir / "no/such/f", ASCIIFile::WRITE);
    alLost->WriteKey("Job");
    // Close is where a file that could not be written is reported, so its result has to be
    // checked.
    EXPECT_FALSE(alLost->Close());
}

// What an import needs to go on past a record it cannot read: where the
// reading stands in the file, blank lines counted, and the next record's key.
TEST(ASCIIFile, TellsTheLineOfTheFileAndSkipsToTheNextKeyAsked)
{
    std::stringstream alText("TWRecords\t3\n\nCustomer\nName\tACME\n\n\nJunk\t1\nStandard\nName\tStd 1\n");
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alText, ASCIIFile::READ);
    ASSERT_TRUE(plFile->IsReady());
    EXPECT_EQ(plFile->GetNextKey().ToStdString(), "Customer");
    EXPECT_EQ(plFile->GetLineNumber(), 3u);
    // Looks ahead without moving, since Customer can still be taken afterwards. The search begins
    // behind the next line and ends at a stop key: from Customer it finds ACME, but once Name is
    // itself the next line it meets only Junk and then Standard, and gives an empty text.
    EXPECT_EQ(plFile->GetValueAhead(String("Name"), {String("Standard")}).ToStdString(), "ACME");
    ASSERT_TRUE(plFile->FindKey(String("Customer")));
    EXPECT_EQ(plFile->GetValueAhead(String("Name"), {String("Standard")}).ToStdString(), "")
        << "the next record's name is not this one's";
    ASSERT_TRUE(plFile->SkipToKey({String("Standard"), String("Job")}));
    EXPECT_EQ(plFile->GetLineNumber(), 8u);
    ASSERT_TRUE(plFile->FindKey(String("Standard")));
    // Unlike SeekKey, a skip that finds none of its keys runs to the end, where the next key is
    // empty and the line number 0.
    EXPECT_FALSE(plFile->SkipToKey({String("Customer")}));
    EXPECT_EQ(plFile->GetNextKey().ToStdString(), "");
    EXPECT_EQ(plFile->GetLineNumber(), 0u);
}

// A text value that is no UTF-8 or holds a control character is refused,
// not changed, and the reason stays until it is taken.
TEST(ASCIIFile, RefusesTextsThatCannotBeKeptAndSaysWhy)
{
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the d would become part of it.
    std::stringstream alText("TWRecords\t3\nName\tRed\xff\nName\tRe\x01" "d\nName\tRed\n");
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alText, ASCIIFile::READ);
    String alName;
    EXPECT_FALSE(plFile->ReadLine(String("Name"), alName, true));
    // Characters are counted from 1: the bad byte comes after R, e and d. Taking the reason also
    // clears it, so the second call gives an empty text.
    EXPECT_EQ(plFile->TakeRefusal(), "Name: a byte that is no UTF-8 at character 4 cannot be kept");
    EXPECT_EQ(plFile->TakeRefusal(), "");
    ASSERT_TRUE(plFile->FindKey(String("Name")));
    std::vector<String> alValues;
    EXPECT_FALSE(plFile->ReadList(String("Name"), alValues));
    // Refuse returns false, and it does not replace a reason that is still waiting.
    EXPECT_FALSE(plFile->Refuse("a later reason"));
    EXPECT_EQ(plFile->TakeRefusal(), "Name: U+0001 at character 3 cannot be kept") << "the first reason is kept";
    ASSERT_TRUE(plFile->FindKey(String("Name")));
    ASSERT_TRUE(plFile->ReadLine(String("Name"), alName, true));
    EXPECT_EQ(alName.ToStdString(), "Red");
}

// A date-time line is taken only when it names a day of the calendar (years
// 1 to 9999, as the database keeps them) and a time of day; any other is
// refused with the values as written, and the line stays unread.
TEST(ASCIIFile, DateTimesAreTakenOnlyWhenTheyAreCalendarDatesAndTimesOfDay)
{
    struct Case
    {
        int amValues[6];
        bool amTaken;
    };
    // Covers both sides of each limit. 2000 is a leap year because 400 divides it, while 1900 is
    // not, as 100 divides it but 400 does not.
    const Case clCases[] = {
        {{2024, 3, 15, 13, 30, 5}, true},
        {{2024, 2, 29, 0, 0, 0}, true},
        {{2000, 2, 29, 0, 0, 0}, true},
        {{1, 1, 1, 0, 0, 0}, true},
        {{9999, 12, 31, 23, 59, 59}, true},
        {{2023, 2, 29, 0, 0, 0}, false},
        {{1900, 2, 29, 0, 0, 0}, false},
        {{2024, 4, 31, 0, 0, 0}, false},
        {{2024, 1, 0, 0, 0, 0}, false},
        {{2024, 0, 1, 0, 0, 0}, false},
        {{2024, 13, 1, 0, 0, 0}, false},
        {{0, 1, 1, 0, 0, 0}, false},
        {{10000, 1, 1, 0, 0, 0}, false},
        // A year that a 16-bit field would wrap round to 2024.
        {{67560, 1, 1, 0, 0, 0}, false},
        {{2024, 1, 1, 24, 0, 0}, false},
        {{2024, 1, 1, 0, 60, 0}, false},
        {{2024, 1, 1, 0, 0, 60}, false},
        {{2024, 1, 1, 0, 0, -1}, false},
        {{-1, -1, -1, -1, -1, -1}, false},
    };
    for (const Case& rlCase : clCases)
    {
        const int* v = rlCase.amValues;
        std::string alWritten;
        // Joins the six values with blanks, the form in which the refusal quotes them.
        for (int i = 0; i < 6; ++i)
            alWritten += (i == 0 ? "" : " ") + std::to_string(v[i]);
        SCOPED_TRACE(alWritten);
        std::stringstream alStream;
        auto alWriter = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        // The writer does not check the values, so impossible dates do reach the reader.
        alWriter->WriteDateTime("Date", v[0], v[1], v[2], v[3], v[4], v[5]);
        auto alFile = Reread(alWriter, alStream);
        int r[6] = {-7, -7, -7, -7, -7, -7};
        EXPECT_EQ(alFile->ReadDateTime("Date", r[0], r[1], r[2], r[3], r[4], r[5]), rlCase.amTaken);
        if (rlCase.amTaken)
        {
            EXPECT_TRUE(std::equal(r, r + 6, v));
            EXPECT_EQ(alFile->TakeRefusal(), "");
            continue;
        }
        EXPECT_EQ(alFile->TakeRefusal(), "Date: " + alWritten + " is no calendar date and time");
        EXPECT_EQ(r[0] + r[1] + r[2] + r[3] + r[4] + r[5], -42) << "nothing changed";
        EXPECT_EQ(alFile->GetNextKey(), String("Date")) << "the line stays unread";
    }
}
