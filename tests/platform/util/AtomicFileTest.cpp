#include "platform/base/AtomicFile.h"

#include "TempDir.h"
#include "tests/support/OtherNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
// The names in the folder, so that a left temporary file shows.
std::vector<std::string> Names(const TempDir& rxDir)
{
    std::vector<std::string> alNames;
    for (const auto& rlEntry : std::filesystem::directory_iterator(rxDir.Path()))
        alNames.push_back(rlEntry.path().filename().string());
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

// Text that differs at every place, so that a lost or doubled piece shows.
std::string Text(std::size_t axSize, char axSeed)
{
    std::string alText(axSize, ' ');
    for (std::size_t i = 0; i < axSize; ++i)
        alText[i] = char('!' + (i * 7 + std::size_t(axSeed)) % 90);
    return alText;
}

// Files of this process may grow no further than the limit while it stands;
// a write past it fails with EFBIG instead of a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t axBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &amOld);
        pmOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit alLimit = amOld;
        alLimit.rlim_cur = axBytes;
        ::setrlimit(RLIMIT_FSIZE, &alLimit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &amOld);
        std::signal(SIGXFSZ, pmOldHandler);
    }

private:
    rlimit amOld{};
    void (*pmOldHandler)(int) = nullptr;
};
} // namespace

TEST(AtomicFile, PiecesOfEverySizeArriveWholeAndInOrder)
{
    struct Case
    {
        const char* pmName;
        std::vector<std::size_t> amSizes;
    };
    const Case cgCases[] = {
        {"nothing", {}},
        {"empty pieces", {0, 0, 0}},
        {"small pieces past several blocks", std::vector<std::size_t>(20000, 37)},
        {"pieces that just fill a block", {64 * 1024 - 1, 1, 64 * 1024, 5}},
        {"a piece larger than a block after held ones", {10, 700 * 1024, 3, 300 * 1024}},
    };
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        TempDir alDir;
        const std::string alPath = alDir / "out.xml";
        TempDir::WriteFile(alPath, "old");
        std::string alExpected;
        std::vector<std::string> alPieces;
        for (std::size_t alSize : rlCase.amSizes)
        {
            alPieces.push_back(Text(alSize, char(alPieces.size())));
            alExpected += alPieces.back();
        }
        ASSERT_TRUE(AtomicFile::WriteInPieces(alPath, [&](AtomicFile::Sink& rxSink) {
            for (const std::string& rlPiece : alPieces)
                rxSink.Append(rlPiece);
        }));
        EXPECT_TRUE(TempDir::ReadFile(alPath) == alExpected);
        EXPECT_EQ(Names(alDir), std::vector<std::string>{"out.xml"});
    }
}

TEST(AtomicFile, AWriteFailingHalfWayLeavesTheOldFile)
{
    const std::string alBig = Text(1024 * 1024, 'a');
    const boost::function<bool(const std::string&)> cgWrites[] = {
        [&](const std::string& rxPath) {
            return AtomicFile::WriteInPieces(rxPath, [&](AtomicFile::Sink& rxSink) {
                for (std::size_t i = 0; i < alBig.size(); i += 1000)
                    rxSink.Append(std::string_view(alBig).substr(i, 1000));
            });
        },
        [&](const std::string& rxPath) { return AtomicFile::Write(rxPath, alBig); },
    };
    for (const auto& rlWrite : cgWrites)
    {
        TempDir alDir;
        const std::string alPath = alDir / "out.xml";
        TempDir::WriteFile(alPath, "the old contents");
        bool alWritten = true;
        {
            // The first block goes out, a later one fails.
            FileSizeLimit alLimit(400 * 1024);
            alWritten = rlWrite(alPath);
        }
        EXPECT_FALSE(alWritten);
        EXPECT_EQ(TempDir::ReadFile(alPath), "the old contents");
        EXPECT_EQ(Names(alDir), std::vector<std::string>{"out.xml"});

        // Without the limit the same write goes through.
        EXPECT_TRUE(rlWrite(alPath));
        EXPECT_TRUE(TempDir::ReadFile(alPath) == alBig);
    }
}

TEST(AtomicFile, AProducerThatThrowsLeavesTheOldFile)
{
    TempDir alDir;
    const std::string alPath = alDir / "out.xml";
    TempDir::WriteFile(alPath, "the old contents");
    const std::string alPiece = Text(100 * 1024, 'b');
    EXPECT_THROW(AtomicFile::WriteInPieces(alPath,
                                           [&](AtomicFile::Sink& rxSink) {
                                               for (int i = 0; i < 5; ++i)
                                                   rxSink.Append(alPiece);
                                               throw std::runtime_error("stopped");
                                           }),
                 std::runtime_error);
    EXPECT_EQ(TempDir::ReadFile(alPath), "the old contents");
    EXPECT_EQ(Names(alDir), std::vector<std::string>{"out.xml"});
}

// A FIFO, folder or link to a device at the path is never replaced.
TEST(AtomicFile, AnotherNodeThanAFileIsLeftAsItStands)
{
    for (OtherNodes::Kind alKind : OtherNodes::cgAll)
    {
        SCOPED_TRACE(OtherNodes::Name(alKind));
        TempDir alDir;
        const std::string alPath = alDir / "out.ini";
        ASSERT_TRUE(OtherNodes::Make(alPath, alKind));
        EXPECT_TRUE(AtomicFile::StandsOtherThanAFile(alPath));
        EXPECT_FALSE(AtomicFile::Write(alPath, "new"));
        EXPECT_TRUE(OtherNodes::StillAsMade(alPath, alKind));
        const std::vector<std::string> alNames = Names(alDir);
        EXPECT_TRUE(std::none_of(alNames.begin(), alNames.end(),
                                 [](const std::string& rxName) { return rxName.find(".tmp-") != std::string::npos; }));
    }
    TempDir alDir;
    EXPECT_FALSE(AtomicFile::StandsOtherThanAFile(alDir / "nothing"));
    EXPECT_TRUE(AtomicFile::Write(alDir / "nothing", "new"));
    EXPECT_FALSE(AtomicFile::StandsOtherThanAFile(alDir / "nothing"));
}
