/*
 * Tests the texts, the file record and the copying of Toleranz. Make fills an object with a mode
 * and six values, and the meaning of each value depends on that mode. Records go through ASCIIFile
 * into a string, where a test can damage them before reading them back. The view texts need the
 * language file to be loaded first.
 */
#include "platform/instrument/Toleranz.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
Toleranz Make(int axMode, float axV0, float axV1, float axV2, float axV3, float axV4, float axV5)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axMode);
    alTolerance.SetV(axV0, axV1, axV2, axV3, axV4, axV5);
    return alTolerance;
}

// Returns the record as text and puts the answer of write into rxResult, because a test may need
// both.
std::string Written(Toleranz& rxTolerance, bool& rxResult)
{
    std::stringstream alStream;
    {
        // The inner scope releases the file before the text is taken, so anything written on
        // release is included.
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        rxResult = rxTolerance.write(*plFile);
    }
    return alStream.str();
}
} // namespace

TEST(Toleranz, TextsForViewsNameTheFormulaAsTheEditorListsItAndItsLimits)
{
    // The expected texts contain words from this file, so the test stops if it cannot be loaded.
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    struct Case
    {
        int amMode;
        const char* amExpected;
    };
    const Case alCases[] = {
        {0, "CIELAB dE*: 1.00"},
        {1, "CIELAB dLab*: dL -0.40/+1.00, da -0.50/+0.75, db -0.60/+0.25"},
        {2, "FMCII dE: 1.00"},
        {3, "CMC l:c dE: 1.00 (l:c 0.75:0.25)"},
        {4, "LABqv dLAB: dLqv -0.40/+1.00, daqv -0.50/+0.75, dbqv -0.60/+0.25"},
        {5, "LABqv dE: 1.00"},
        {6, "dE* 94: 1.00 (kL 0.75, kC 0.25, kH 0.40)"},
        {7, "dD: 0.50"},
        {8, "CIE dLCH: dL -0.40/+1.00, dC -0.50/+0.75, dH -0.60/+0.25"},
        {9, "LCHqv dLCH: dLqv -0.40/+1.00, dCqv -0.50/+0.75, dHqv -0.60/+0.25"},
        {10, "dE 2000: 1.00 (kL 0.75, kC 0.25, kH 0.40)"},
        {11, "CIELAB dE*: 1.00"},
        {-3, "CIELAB dE*: 1.00"},
    };
    // The six values differ, so each text shows which one it uses. In mode 1 the first three are
    // upper limits and the last three lower ones: 1.0 and 0.4 give "dL -0.40/+1.00". Mode 3 takes
    // its l:c from the second and third, mode 7 its limit from the fifth. The unknown modes 11 and
    // -3 fall back to the text of mode 0.
    for (const Case& rlCase : alCases)
        EXPECT_EQ(rlCase.amExpected,
                  Make(rlCase.amMode, 1.0f, 0.75f, 0.25f, 0.4f, 0.5f, 0.6f).GetToleranzStringForView().ToStdString())
            << "mode " << rlCase.amMode;
}

TEST(Toleranz, TheToleranceTextStartsWithTheModeName)
{
    // Whole numbers appear without decimals, and 1.2345678 is rounded to 1.234568.
    EXPECT_EQ("CMC l:c dE;2;1;0;0;0;1.234568", Make(3, 2, 1, 0, 0, 0, 1.2345678f).GetToleranzString().ToStdString());
}

TEST(Toleranz, RecordReadsBackModeAndValues)
{
    // Very small, very large and not exactly representable values, since the comparison below is
    // for equality.
    Toleranz alWritten = Make(10, 1.5f, 0.1f, 1e-5f, 2.0f, 3.25f, 1e7f);
    bool alResult = false;
    std::stringstream alStream(Written(alWritten, alResult));
    EXPECT_TRUE(alResult);
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    Toleranz alRead;
    ASSERT_TRUE(alRead.read(*plFile));
    // Compared as CXFTolerance, so only the mode and value part counts, not what Toleranz adds.
    EXPECT_EQ(static_cast<const CXFTolerance&>(alWritten), static_cast<const CXFTolerance&>(alRead));
}

TEST(Toleranz, AModeWithoutStoredTextWritesNothing)
{
    Toleranz alTolerance = Make(42, 1, 0, 0, 0, 0, 0);
    // Starts as true, so the false below must come from write.
    bool alResult = true;
    const std::string alText = Written(alTolerance, alResult);
    EXPECT_FALSE(alResult);
    EXPECT_EQ(std::string::npos, alText.find("Tol"));
}

TEST(Toleranz, ARecordWithABadValueIsRefusedAndChangesNothing)
{
    // A comma, a leading blank, trailing text and an empty field each have to refuse the record as
    // a whole.
    for (const char* plBad : {"1,5", " 1.5", "1.5x", ""})
    {
        Toleranz alWritten = Make(3, 2, 1, 0, 0, 0, 0);
        bool alResult = false;
        std::string alText = Written(alWritten, alResult);
        // The values stand between tabs, so 2 and 1 appear as "\t2\t1\t". Replacing the character
        // after the first tab swaps just the 2, giving for example "\t1,5\t1\t".
        const std::size_t alAt = alText.find("\t2\t1\t");
        ASSERT_NE(std::string::npos, alAt);
        alText.replace(alAt + 1, 1, plBad);
        std::stringstream alStream(alText);
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
        // Filled with another mode and other values, so that a partly read record would show.
        Toleranz alRead = Make(6, 9, 9, 9, 9, 9, 9);
        EXPECT_FALSE(alRead.read(*plFile)) << plBad;
        EXPECT_EQ(6, alRead.GetToleranceModus());
        EXPECT_EQ(9.0f, alRead[0]);
    }
}

TEST(Toleranz, AssignmentCopiesModeValuesAndInformationButNotTheRow)
{
    Toleranz alSource = Make(3, 2, 1, 0, 0, 0, 0);
    alSource.SetBezeichnung(String("Tight"));
    alSource.SetDbId("Tolerance", 4);
    Toleranz alTarget;
    // The target has a row of its own, number 8, which the assignment must not replace by the
    // source's 4.
    alTarget.SetDbId("Tolerance", 8);
    alTarget = alSource;
    EXPECT_EQ(3, alTarget.GetToleranceModus());
    EXPECT_EQ(2.0f, alTarget[0]);
    EXPECT_EQ(String("Tight"), alTarget.GetBezeichnung());
    EXPECT_EQ(8, alTarget.GetDbId("Tolerance"));
    // A copy made by construction belongs to no row yet and answers 0.
    EXPECT_EQ(0, Toleranz(alSource).GetDbId("Tolerance"));
    EXPECT_EQ(111, alSource.GetClassID());
}
