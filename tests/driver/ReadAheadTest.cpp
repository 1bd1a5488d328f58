// Reading a library in place and mapping its pages ahead on threads of their
// own: the lines and the library read must be those read from a stream in
// turn, and mapping pages ahead must leave what the pages hold.
#include "driver/CJob.h"
#include "driver/PagePopulator.h"

#include "tests/driver/LibraryText.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

using namespace Kivex;

namespace
{
// The block a stream is read in, and the longest line the cases take.
constexpr std::size_t BLOCK = std::size_t(1) << 16;
constexpr std::size_t FRONT = 4096;

struct Lines
{
    std::vector<std::string> amLines;
    bool amTooLong = false;
};

// The lines as a section reader takes them, with a line given back and
// taken again after every seventh.
Lines ReadLines(JobLineSource& alSource)
{
    Lines alLines;
    std::string_view alLine;
    for (int i = 1; alSource.Next(alLine, FRONT); ++i)
    {
        if (i % 7 == 0)
        {
            alSource.PutBack(alLine);
            EXPECT_TRUE(alSource.Next(alLine, FRONT));
        }
        alLines.amLines.emplace_back(alLine);
    }
    alLines.amTooLong = alSource.TooLong();
    return alLines;
}

Lines FromStream(const std::string& rxText)
{
    std::istringstream alStream(rxText);
    JobLineSource alSource(alStream);
    return ReadLines(alSource);
}

Lines InPlace(const std::string& rxText)
{
    JobLineSource alSource(rxText);
    return ReadLines(alSource);
}

// Lines of 1,000 bytes to axTotal, but one of axLength bytes (its "\n"
// included) starting at axStart, where a case wants it.
std::string LineAt(std::size_t axStart, std::size_t axLength, std::size_t axTotal)
{
    std::string alText;
    while (axStart - alText.size() >= 2000)
        alText += std::string(999, 'x') + "\n";
    alText += std::string(axStart - alText.size() - 1, 'x') + "\n";
    alText += std::string(axLength - 1, 's') + "\n";
    while (alText.size() < axTotal)
        alText += std::string(999, 'y') + "\n";
    return alText;
}
} // namespace

TEST(ReadAhead, LinesInPlaceAsFromAStream)
{
    std::string alMixed;
    for (int i = 0; alMixed.size() < 3 * BLOCK; ++i)
        alMixed += std::string(std::size_t(i * 37 % 300), char('a' + i % 26)) + (i % 5 ? "\n" : "\r\n");
    struct Case
    {
        const char* pmName;
        std::string amText;
        bool amTooLong;
    };
    const Case agCases[] = {
        {"empty", "", false},
        {"shorter than a block, no line end", "a=1\r\nb=2\nlast", false},
        {"lengths of all kinds over blocks", alMixed + "tail", false},
        {"a line end on a block's last byte", LineAt(BLOCK - 100, 100, 2 * BLOCK), false},
        {"a line end on a block's first byte", LineAt(BLOCK - 100, 101, 2 * BLOCK), false},
        {"the longest line over a block's edge", LineAt(BLOCK - 10, FRONT + 1, 3 * BLOCK), false},
        {"one byte more over a block's edge", LineAt(BLOCK - 10, FRONT + 2, 3 * BLOCK), true},
        {"too long within a block", std::string(10, 'a') + "\n" + std::string(FRONT + 1, 'b') + "\nc\n", true},
        {"one line over two blocks", std::string(2 * BLOCK - 1, 'z') + "\n", true},
        {"empty lines only", std::string(BLOCK + 3, '\n'), false},
    };
    for (const Case& rlCase : agCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        const Lines alInTurn = FromStream(rlCase.amText);
        const Lines alInPlace = InPlace(rlCase.amText);
        EXPECT_EQ(alInTurn.amTooLong, rlCase.amTooLong);
        EXPECT_EQ(alInPlace.amTooLong, rlCase.amTooLong);
        if (!rlCase.amTooLong)
        {
            EXPECT_EQ(alInPlace.amLines, alInTurn.amLines);
        }
    }
}

// A library of a few megabytes, read through its path (in place, with its
// blocks mapped) gives what reading the same text in turn gives.
TEST(ReadAhead, LargeLibraryAsFromAStream)
{
    const std::string alText = Library(9000, "std9tol0=DE00,D65/10,M0,1,1,1,0.8\ncalstd=QNRA\r\n");
    ASSERT_GT(alText.size(), std::size_t(1) << 20);
    TempDir alDir;
    const std::string alPath = alDir.Path().string() + "/large.qjf";
    TempDir::WriteFile(alPath, alText);
    CJob alFromPath;
    alFromPath.SetPath(alPath);
    ASSERT_EQ(alFromPath.Read(), 1) << alFromPath.ReadError();
    std::istringstream alStream(alText);
    CJob alFromStream;
    ASSERT_EQ(alFromStream.Read(alStream), 1);
    const auto alA = alFromPath.GetStandards().Standards();
    const auto alB = alFromStream.GetStandards().Standards();
    ASSERT_EQ(alA.size(), 9000u);
    ASSERT_EQ(alA.size(), alB.size());
    for (std::size_t i = 0; i < alA.size(); ++i)
    {
        ASSERT_EQ(alA[i].Identifier(), alB[i].Identifier()) << i;
        ASSERT_EQ(alA[i].Name(), alB[i].Name()) << i;
        ASSERT_EQ(alA[i].CalStandard(), alB[i].CalStandard()) << i;
        ASSERT_EQ(alA[i].Sets().size(), 1u) << i;
        ASSERT_EQ(alA[i].SetValues(alA[i].Sets()[0]), alB[i].SetValues(alB[i].Sets()[0])) << i;
        ASSERT_EQ(alA[i].Tolerances().size(), alB[i].Tolerances().size()) << i;
    }

    // A line too long far into the file still rejects it.
    TempDir::WriteFile(alPath, alText + "std_id=" + std::string(2 * FRONT, 'k') + "\n");
    CJob alTooLong;
    alTooLong.SetPath(alPath);
    EXPECT_EQ(alTooLong.Read(), 0);
    EXPECT_EQ(alTooLong.ReadError(), "line too long");
}

namespace
{
// Whether each page of the block is present.
std::vector<bool> Present(const char* pxBlock, std::size_t axPages)
{
    std::vector<unsigned char> alFlags(axPages);
    EXPECT_EQ(::mincore(const_cast<char*>(pxBlock), axPages * 4096, alFlags.data()), 0);
    std::vector<bool> alPresent;
    for (unsigned char c : alFlags)
        alPresent.push_back((c & 1) != 0);
    return alPresent;
}
} // namespace

TEST(ReadAhead, PagesMappedAheadKeepTheirBytes)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: nothing is mapped ahead";
    constexpr std::size_t PAGES = 64;
    struct Case
    {
        const char* pmName;
        std::size_t nMax;
        std::size_t nMapped; // pages from the front
    };
    const Case agCases[] = {
        {"all", PAGES * 4096, PAGES},
        {"over the most: the front share", PAGES * 4096 / 4, PAGES / 4},
    };
    for (const Case& rlCase : agCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        char* plBlock = static_cast<char*>(
            ::mmap(nullptr, PAGES * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(plBlock, MAP_FAILED);
        std::memcpy(plBlock, "written", 8);
        if (::madvise(plBlock, 4096, MADV_POPULATE_WRITE) != 0)
            GTEST_SKIP() << "this system cannot map pages ahead";
        {
            PagePopulator alPages;
            alPages.Add(std::as_bytes(std::span(plBlock, PAGES * 4096)));
            alPages.Start(rlCase.nMax);
            // The threads are given time to map what they are to map.
            for (int i = 0; i < 6000; ++i)
            {
                const std::vector<bool> alNow = Present(plBlock, PAGES);
                if (std::find(alNow.begin(), alNow.begin() + std::ptrdiff_t(rlCase.nMapped), false) ==
                    alNow.begin() + std::ptrdiff_t(rlCase.nMapped))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        const std::vector<bool> alPresent = Present(plBlock, PAGES);
        for (std::size_t i = 0; i < PAGES; ++i)
            EXPECT_EQ(alPresent[i], i < rlCase.nMapped) << "page " << i;
        EXPECT_STREQ(plBlock, "written");
        ::munmap(plBlock, PAGES * 4096);
    }
}
