/*
 * Checks String on its UTF-8 conversion, searching, tokens, editing, comparison and number
 * conversion. Text goes in and comes out as UTF-8, but lengths and positions count UTF-16 code
 * units, so many cases use umlauts, where the two differ. Some editing calls change the object
 * they are called on, which is why those tests work on copies.
 */
#include "platform/base/String.h"

#include <gtest/gtest.h>

TEST(String, CountsUmlautsAsOneCharacterEach)
{
    // "Grün" takes positions 0 to 3, "Weiß" 5 to 8, and "Ü" stands at 10. The 18 characters are 21
    // bytes in UTF-8, so counting bytes would fail here.
    String alText("Grün;Weiß;Übergrau");
    EXPECT_EQ(alText.Len(), 18);
    EXPECT_EQ(alText.Search("Weiß"), 5);
    EXPECT_EQ(alText.Search(u'Ü'), 10);
    EXPECT_EQ(alText.GetChar(3), u'n');
    EXPECT_EQ(alText.ToStdString(), "Grün;Weiß;Übergrau");
}

TEST(String, TokensOnTextsWithUmlauts)
{
    // The two commas in a row enclose an empty token that counts. An index past the end also gives
    // an empty text, so only GetTokenCount tells the two apart.
    String alText("Grün,Weiß,,Öl");
    EXPECT_EQ(alText.GetTokenCount(u','), 4);
    EXPECT_EQ(alText.GetToken(0, u','), String("Grün"));
    EXPECT_EQ(alText.GetToken(1, u','), String("Weiß"));
    EXPECT_EQ(alText.GetToken(2, u','), String(""));
    EXPECT_EQ(alText.GetToken(3, u','), String("Öl"));
    EXPECT_EQ(alText.GetToken(4, u','), String(""));
    EXPECT_EQ(String().GetTokenCount(u','), 0);
    EXPECT_EQ(String("ohne").GetTokenCount(u','), 1);
}

TEST(String, Utf8RoundTripOutsideTheBasicPlane)
{
    const std::string alUtf8 = "a\xF0\x9F\x8E\xA8z";  // a, artist palette, z
    String alText(alUtf8);
    EXPECT_EQ(alText.Len(), 4);  // the palette takes two code units
    EXPECT_EQ(alText.ToStdString(), alUtf8);
}

TEST(String, InvalidUtf8BecomesReplacementCharacters)
{
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(String("a\xFF" "b").ToStdString(), "a\xEF\xBF\xBD" "b");
    // A sequence cut off by the end of the text gives one replacement character.
    EXPECT_EQ(String("ab\xC3").ToStdString(), "ab\xEF\xBF\xBD");
}

TEST(String, EditingOperations)
{
    String alText("Standard");
    // Expand pads with blanks up to the given length and never shortens.
    EXPECT_EQ(String(alText).Expand(10), String("Standard  "));
    EXPECT_EQ(String(alText).Expand(3), String("Standard"));
    // Cut returns the tail from the position on and removes it from the object, so a named copy is
    // needed to see both halves.
    String alCut(alText);
    EXPECT_EQ(alCut.Cut(4), String("dard"));
    EXPECT_EQ(alCut, String("Stan"));
    EXPECT_EQ(alText.Copy(2, 3), String("and"));
    EXPECT_EQ(alText.Copy(20, 3), String(""));
    EXPECT_EQ(String("  x  ").EraseLeadingChars().EraseTrailingChars(), String("x"));
    EXPECT_EQ(String("grün").Upper(), String("GRÜN"));
    EXPECT_EQ(String("GRÜN").Lower(), String("grün"));
}

TEST(String, ReplaceAllCountsAndDoesNotRescanTheReplacement)
{
    // The replacement contains the search text; searching it again would match without end.
    String alText("%TYPE% and %TYPE%");
    EXPECT_EQ(alText.SearchAndReplaceAll("%TYPE%", "%TYPE%x"), 2);
    EXPECT_EQ(alText, String("%TYPE%x and %TYPE%x"));
}

TEST(String, CompareIsCaseSensitive)
{
    EXPECT_EQ(String("abc").Compare("abd"), COMPARE_LESS);
    EXPECT_EQ(String("abc").Compare("abc"), COMPARE_EQUAL);
    EXPECT_EQ(String("b").Compare("a"), COMPARE_GREATER);
    EXPECT_FALSE(String("abc") == String("ABC"));
    EXPECT_TRUE(String("abc").EqualsIgnoreCase("ABC"));
}

TEST(String, CompareIgnoreCaseFoldsLettersOnlyAndOrdersPrefixesFirst)
{
    struct Case
    {
        const char* pmLeft;
        const char* pmRight;
        StringCompare amExpected;
    };
    // Characters are compared one by one, so "customer 9" comes after "Customer 10": 9 is greater
    // than 1. "Z" after "[" shows that letters fold to lower case. The multiplication and division
    // signs lie 0x20 apart, like the letter pairs around them, and must not be folded together.
    for (const Case& rlCase : {Case{"Customer 10", "customer 10", COMPARE_EQUAL},
                               Case{"customer 9", "Customer 10", COMPARE_GREATER},
                               Case{"ABC", "abcd", COMPARE_LESS},
                               Case{"abcd", "ABC", COMPARE_GREATER},
                               Case{"", "a", COMPARE_LESS},
                               Case{"", "", COMPARE_EQUAL},
                               Case{"\xc3\x84pfel", "\xc3\xa4PFEL", COMPARE_EQUAL},
                               // "[" lies between the upper and the lower letters.
                               Case{"Z", "[", COMPARE_GREATER},
                               // The multiplication sign is no letter.
                               Case{"\xc3\x97", "\xc3\xb7", COMPARE_LESS}})
    {
        SCOPED_TRACE(std::string(rlCase.pmLeft) + " / " + rlCase.pmRight);
        EXPECT_EQ(String(rlCase.pmLeft).CompareIgnoreCase(String(rlCase.pmRight)), rlCase.amExpected);
    }
}

TEST(String, NumbersBothWays)
{
    EXPECT_EQ(String(-42), String("-42"));
    // Read as a signed short, the same bits would give -1.
    EXPECT_EQ(String(static_cast<unsigned short>(65535)), String("65535"));
    // ToLong skips leading blanks and stops at the first character that is no digit; without
    // digits it gives 0.
    EXPECT_EQ(String(" -17x").ToLong(), -17);
    EXPECT_EQ(String("abc").ToLong(), 0);
    EXPECT_TRUE(String("0123").IsNumeric());
    EXPECT_FALSE(String("-1").IsNumeric());
    EXPECT_FALSE(String("").IsNumeric());
}

TEST(String, ConcatenationHelpersLeaveOperandsUnchanged)
{
    const String alLeft("Job ");
    const String alRight("Grün");
    EXPECT_EQ(alLeft + alRight, String("Job Grün"));
    EXPECT_EQ(alLeft + "A", String("Job A"));
    EXPECT_EQ("B: " + alRight, String("B: Grün"));
    EXPECT_EQ(alLeft, String("Job "));
    EXPECT_EQ(alRight, String("Grün"));
}
