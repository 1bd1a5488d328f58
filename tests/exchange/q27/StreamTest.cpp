/*
 * Checks which bytes THMemoryStream writes and how much its readers consume, how THFixed16
 * converts from and to float, and where the operations of THStream sit in its vtable. The stream
 * tests fill a fresh stream, read from it and mostly compare Remaining() too, so a reader that
 * takes a byte too many or too few is noticed. The slot test needs no object, since it works on
 * member pointers alone.
 */
#include "exchange/q27/THMemoryStream.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MemoryStream, StringWriterAddsTheCharactersOnly)
{
    THMemoryStream alStream;
    alStream << String("abc");
    // Stops the test on a wrong length, because memcmp below reads three bytes.
    ASSERT_EQ(alStream.length(), 3);
    EXPECT_EQ(std::memcmp(alStream.GetData(), "abc", 3), 0);
}

TEST(MemoryStream, StringReaderStopsAtCarriageReturnAndDropsItsLineFeed)
{
    struct Case
    {
        std::string amBytes;
        std::string amText;
        size_t amLeft;
    };
    // The explicit lengths keep the bytes after an embedded NUL. In "abc\0xy" the reader takes
    // three characters and the NUL, so 2 of 6 bytes are left.
    const Case alCases[] = {
        {std::string("abc\r\nxy", 7), "abc", 2},
        {std::string("abc\0xy", 6), "abc", 2},
        {std::string("\r\nxy", 4), "", 2},
        {"abc", "abc", 0},
    };
    for (const Case& rlCase : alCases)
    {
        THMemoryStream alStream;
        alStream.write(rlCase.amBytes.data(), long(rlCase.amBytes.size()));
        // Starts non-empty so that the case with an empty line proves the old text is replaced.
        String alText("old");
        alStream >> alText;
        EXPECT_EQ(alText.ToStdString(), rlCase.amText);
        EXPECT_EQ(alStream.Remaining(), rlCase.amLeft) << rlCase.amText;
    }
}

TEST(MemoryStream, ReadAtCopiesWithoutMovingTheReadPosition)
{
    THMemoryStream alStream;
    alStream.write("0123456789AB", 12);
    char alTarget[6] = "-----";
    // Bytes 10 to 14 are wanted but only 12 exist: the read is refused whole, without copying the
    // two that are there.
    EXPECT_FALSE(alStream.readAt(alTarget, 10, 5));
    EXPECT_STREQ(alTarget, "-----");
    EXPECT_FALSE(alStream.readAt(nullptr, 0, 1));
    // 7 + 5 is exactly 12, the last range of five that fits.
    EXPECT_TRUE(alStream.readAt(alTarget, 7, 5));
    EXPECT_STREQ(alTarget, "789AB");
    EXPECT_EQ(alStream.Remaining(), 12u);
    EXPECT_EQ(alStream.seek(1, 2), -1);
}

TEST(MemoryStream, FixedPointTravelsAsAFloat)
{
    THMemoryStream alStream;
    // 16384 is the stored form of 1.0, so the stream must hold the four bytes of 1.0f.
    alStream << THFixed16{16384};
    ASSERT_EQ(alStream.length(), 4);
    float alFloat = 0;
    std::memcpy(&alFloat, alStream.GetData(), 4);
    EXPECT_EQ(alFloat, 1.0f);
    THFixed16 alBack;
    alStream >> alBack;
    EXPECT_EQ(alBack.amValue, 16384);
}

TEST(MemoryStream, CStringReaderShowsABoxAndReadsNothing)
{
    THMemoryStream alStream;
    // Four bytes, as the terminating NUL is written too.
    alStream.write("abc", 4);
    const boost::shared_ptr<ScriptedBoxRunner> plBoxes =
        ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    plBoxes->Expect(RET_OK);
    char alTarget[8] = "x";
    alStream >> alTarget;
    EXPECT_STREQ(alTarget, "x");
    EXPECT_EQ(alStream.Remaining(), 4u);
    ASSERT_EQ(plBoxes->Shown().size(), 1u);
    EXPECT_EQ(plBoxes->Shown()[0].amKind, BoxKind::Info);
    EXPECT_EQ(plBoxes->Shown()[0].pmParent, nullptr);
    EXPECT_EQ(plBoxes->Shown()[0].amText.ToStdString(), "operator>>(char*) ist nicht definiert! (THMemoryStream.cpp)");
    // Replaces the scripted runner so that it does not stay installed for later tests.
    BoxRunner::Install({});
}

TEST(FixedPoint, TruncatesAndHoldsToSixteenBits)
{
    struct Case
    {
        float amValue;
        uint16_t amStored;
    };
    // Stored is value * 16384 without its fraction: 0.99999 gives 16383.8 and so 16383. 4.0 would
    // give 65536, one more than 16 bits hold, and must stay at 65535 instead of wrapping to 0.
    const Case alCases[] = {
        {1.0f, 16384}, {0.5f, 8192}, {0.99999f, 16383}, {65535.0f / 16384, 65535},
        {4.0f, 65535}, {7.5f, 65535}, {-0.1f, 0},      {0.0f, 0},
    };
    for (const Case& rlCase : alCases)
        EXPECT_EQ(THFixed16::FromFloat(rlCase.amValue).amValue, rlCase.amStored) << rlCase.amValue;
    EXPECT_FLOAT_EQ(THFixed16{8192}.ToFloat(), 0.5f);
}

namespace
{
// The vtable slot of a virtual member: under the Itanium C++ ABI its pointer
// holds 1 + the slot's byte offset.
template <class Member>
std::ptrdiff_t Slot(Member axMember)
{
    struct Pointer
    {
        std::ptrdiff_t amPtr, amAdjust;
    };
    // The copy below is only meaningful if a member pointer has exactly these two words.
    static_assert(sizeof(Member) == sizeof(Pointer));
    Pointer alPointer;
    std::memcpy(&alPointer, &axMember, sizeof alPointer);
    // With 8-byte pointers, slot 3 lies at offset 24 and is held as 25; (25 - 1) / 8 gives 3
    // again.
    return (alPointer.amPtr - 1) / std::ptrdiff_t(sizeof(void*));
}
} // namespace

// A caller of the conversions builds its own stream on these operations: they
// hold these slots, in this order and none between them.
TEST(JobStream, TheOperationsHoldTheirSlotsInOrder)
{
    using S = THStream;
    // The index in this list is the expected slot, so write must be slot 0 and a virtual member
    // added in between shifts all that follow. The casts pick one overload each.
    const std::ptrdiff_t alSlots[] = {
        Slot(&S::write),
        Slot(&S::read),
        Slot(&S::length),
        Slot(&S::readAt),
        Slot(&S::seek),
        Slot(static_cast<S& (S::*)(THFixed16)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(double)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(float)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(long)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(short)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(const String&)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(const char*)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(char)>(&S::operator<<)),
        Slot(static_cast<S& (S::*)(THFixed16&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(double&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(float&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(long&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(short&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(String&)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(char*)>(&S::operator>>)),
        Slot(static_cast<S& (S::*)(char&)>(&S::operator>>)),
    };
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(std::size(alSlots)); ++i)
        EXPECT_EQ(alSlots[i], i) << "operation " << i;
}
