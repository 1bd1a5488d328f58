/*
 * Pins down the bytes of a message block and of the messages built on it. Values are appended with
 * << in a fixed width and taken out with >>, which advances a read position. A read that finds too
 * few bytes leaves its target and the position alone and puts the block into a failed state, which
 * lasts until it is cleared. The message tests rely on the same rules for whole requests and
 * answers.
 */
#include "platform/util/MyMemoryBlock.h"
#include "platform/util/PostOfficeMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
// Widens each byte to a number, so that a failed comparison prints values and not characters.
std::vector<unsigned> Bytes(const MyMemoryBlock& rxBlock)
{
    return std::vector<unsigned>(rxBlock.GetDatenZeiger(), rxBlock.GetDatenZeiger() + rxBlock.Len());
}

struct WidthCase
{
    const char* pmName;
    std::function<void(MyMemoryBlock&)> amWrite;
    std::vector<unsigned> amBytes;
};
} // namespace

TEST(PostOfficeBlock, EveryValueHasOneLittleEndianWidth)
{
    // The low byte comes first: 500 is 0x01F4 and gives F4 01. A long takes four bytes whatever
    // its size on the platform, so -5 gives FB FF FF FF. Floating-point values go out as their
    // IEEE bits, 1.0f being 0x3F800000, and a text ends with a zero byte.
    const std::vector<WidthCase> alCases = {
        {"char", [](MyMemoryBlock& b) { b << char(-1); }, {0xFF}},
        {"unsigned char", [](MyMemoryBlock& b) { b << static_cast<unsigned char>(3); }, {0x03}},
        {"short", [](MyMemoryBlock& b) { b << short(-2); }, {0xFE, 0xFF}},
        {"unsigned short", [](MyMemoryBlock& b) { b << static_cast<unsigned short>(500); }, {0xF4, 0x01}},
        {"int", [](MyMemoryBlock& b) { b << 500; }, {0xF4, 0x01, 0x00, 0x00}},
        {"unsigned int", [](MyMemoryBlock& b) { b << 0x01020304u; }, {0x04, 0x03, 0x02, 0x01}},
        {"long", [](MyMemoryBlock& b) { b << -5L; }, {0xFB, 0xFF, 0xFF, 0xFF}},
        {"unsigned long", [](MyMemoryBlock& b) { b << 0xFFFFFFFFUL; }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"float", [](MyMemoryBlock& b) { b << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](MyMemoryBlock& b) { b << -2.0; }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"C string", [](MyMemoryBlock& b) { b << "abc"; }, {'a', 'b', 'c', 0}},
    };
    for (const auto& rlCase : alCases)
    {
        MyMemoryBlock alBlock;
        rlCase.amWrite(alBlock);
        EXPECT_EQ(Bytes(alBlock), rlCase.amBytes) << rlCase.pmName;
    }
}

TEST(PostOfficeBlock, ValuesComeBackAsTheyWent)
{
    MyMemoryBlock alBlock;
    // Mostly values at the edge of their range: 4000000000 fits only without a sign, and
    // -2147483648 is the smallest long that four bytes can hold.
    alBlock << char('x') << static_cast<unsigned char>(200) << std::numeric_limits<short>::min()
            << std::numeric_limits<unsigned short>::max() << std::numeric_limits<int>::min() << 4000000000u
            << -2147483648L << 0.1f << 1e300 << std::string("Grün") << "";
    char alChar = 0;
    unsigned char alByte = 0;
    short alShort = 0;
    unsigned short alUShort = 0;
    int alInt = 0;
    unsigned int alUInt = 0;
    long alLong = 0;
    float alFloat = 0;
    double alDouble = 0;
    // Starts with a text, so that an empty text that was read differs from one that was skipped.
    std::string alText, alEmpty = "not read";
    alBlock >> alChar >> alByte >> alShort >> alUShort >> alInt >> alUInt >> alLong >> alFloat >> alDouble >> alText
        >> alEmpty;
    // A failure lasts, so this one check covers the whole chain of reads.
    ASSERT_TRUE(alBlock);
    EXPECT_EQ(alChar, 'x');
    EXPECT_EQ(alByte, 200);
    EXPECT_EQ(alShort, std::numeric_limits<short>::min());
    EXPECT_EQ(alUShort, std::numeric_limits<unsigned short>::max());
    EXPECT_EQ(alInt, std::numeric_limits<int>::min());
    EXPECT_EQ(alUInt, 4000000000u);
    EXPECT_EQ(alLong, -2147483648L);
    EXPECT_EQ(alFloat, 0.1f);
    EXPECT_EQ(alDouble, 1e300);
    EXPECT_EQ(alText, "Grün");
    EXPECT_EQ(alEmpty, "");
    EXPECT_EQ(alBlock.Remaining(), 0u);
}

TEST(PostOfficeBlock, ShortBlockFailsWithoutMovingAndLaterReadsFailToo)
{
    MyMemoryBlock alBlock;
    alBlock << short(7);
    int alInt = 42;
    short alShort = 0;
    // The block holds two bytes and an int needs four.
    EXPECT_FALSE(alBlock >> alInt);
    EXPECT_EQ(alInt, 42);
    EXPECT_EQ(alBlock.GetReadPos(), 0u);
    // A read after a failed one would take misplaced bytes: it fails as well.
    EXPECT_FALSE(alBlock >> alShort);
    EXPECT_EQ(alShort, 0);
    // Clears the failure only. The position is still 0, so the same two bytes can now be read as
    // the short 7.
    alBlock.ClearFailure();
    EXPECT_TRUE(alBlock >> alShort);
    EXPECT_EQ(alShort, 7);

    MyMemoryBlock alEmpty;
    std::string alText = "kept";
    EXPECT_FALSE(alEmpty >> alText);
    EXPECT_EQ(alText, "kept");
}

TEST(PostOfficeBlock, TextWithoutTerminatorIsNotRead)
{
    // Three bytes without a closing zero: the search for the end of the text must stop at the end
    // of the block.
    MyMemoryBlock alBlock("abc", 3);
    std::string alText = "kept";
    EXPECT_FALSE(alBlock >> alText);
    EXPECT_EQ(alText, "kept");
    EXPECT_EQ(alBlock.GetReadPos(), 0u);
}

TEST(PostOfficeBlock, LongsOutsideThirtyTwoBitsAreRefused)
{
    MyMemoryBlock alBlock;
    // 0x100000000 is one more than 32 bits can hold, and -0x80000001 is one below the smallest
    // signed value. The exception comes before a byte is appended, so the length stays 0.
    EXPECT_THROW(alBlock << 0x100000000L, std::out_of_range);
    EXPECT_THROW(alBlock << -0x80000001L, std::out_of_range);
    EXPECT_THROW(alBlock << 0x100000000UL, std::out_of_range);
    EXPECT_EQ(alBlock.Len(), 0u);
}

TEST(PostOfficeBlock, OwnBytesCanBeAppendedAgain)
{
    MyMemoryBlock alBlock;
    for (int i = 0; i < 100; ++i)
        alBlock << i;
    // The source lies in the block's own buffer, which may move while it grows from 400 to 800
    // bytes; the bytes must still arrive intact.
    alBlock.Put(alBlock.GetDatenZeiger(), alBlock.Len());
    ASSERT_EQ(alBlock.Len(), 800u);
    int alValue = -1;
    // The first 100 reads return 0 to 99; the 101st takes the first value of the appended copy,
    // which is 0 again.
    for (int i = 0; i < 101; ++i)
        alBlock >> alValue;
    EXPECT_EQ(alValue, 0);
}

TEST(PostOfficeMessages, VersionGoesOutAndComesBackAsThirtyTwoBits)
{
    MyMemoryBlock alAnswer = MakeVersionAnswer(500);
    // One status byte, then the version in four bytes: 500 is F4 01 00 00.
    EXPECT_EQ(Bytes(alAnswer), (std::vector<unsigned>{0, 0xF4, 0x01, 0, 0}));
    char alStatus = -1;
    int alVersion = 0;
    ASSERT_TRUE(ReadVersionAnswer(alAnswer, alStatus, alVersion));
    EXPECT_EQ(alStatus, 0);
    EXPECT_EQ(alVersion, 500);

    // An answer with a 16-bit version is too short: the read fails instead of
    // taking bytes behind the block.
    MyMemoryBlock alShort;
    // Three bytes in all, where a status and a 32-bit version need five.
    alShort << char(0) << short(500);
    alVersion = 0;
    EXPECT_FALSE(ReadVersionAnswer(alShort, alStatus, alVersion));
    EXPECT_EQ(alStatus, 0);
    EXPECT_EQ(alVersion, 0);
}

TEST(PostOfficeMessages, RequestAndAnswerLayouts)
{
    EXPECT_EQ(Bytes(MakeConnectRequest(49)), (std::vector<unsigned>{3, 49, 0}));
    EXPECT_EQ(Bytes(MakeStatusAnswer(PO_STATUS_NOT_YET)), (std::vector<unsigned>{3}));
    // A status byte and four 16-bit values: -5 is FB FF and 1012, or 0x03F4, is F4 03.
    EXPECT_EQ(Bytes(MakeWindowRectangleAnswer(-5, 10, 1012, 145)),
              (std::vector<unsigned>{0, 0xFB, 0xFF, 10, 0, 0xF4, 0x03, 145, 0}));
    MyMemoryBlock alEmpty;
    char alStatus = 9;
    EXPECT_FALSE(ReadStatusAnswer(alEmpty, alStatus));
    EXPECT_EQ(alStatus, 9);
}
