// The program's own files where a FIFO, a folder or a link to a device
// stands: the start never waits on them, the user settings are read as
// missing, the program's settings end the start, the node is left as it
// was, the log drops its lines.

#include "tests/app/InProcessStart.h"
#include "tests/support/OtherNodes.h"

#include "platform/util/AppConfig.h"
#include "platform/util/UserConfig.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace
{
// Ends the test program with a message when the start has not reached its
// event loop within the bound: a start held by a node never comes back.
class StartWatch
{
public:
    explicit StartWatch(std::string axWhat) : amWhat(std::move(axWhat))
    {
        amThread = std::thread([this] {
            std::unique_lock alLock(amMutex);
            if (!amChanged.wait_for(alLock, cgHangBound, [this] { return amDone; }))
            {
                std::fprintf(stderr, "The start hung on %s\n", amWhat.c_str());
                std::_Exit(1);
            }
        });
    }
    ~StartWatch()
    {
        {
            std::lock_guard alLock(amMutex);
            amDone = true;
        }
        amChanged.notify_all();
        amThread.join();
    }

private:
    std::string amWhat;
    std::mutex amMutex;
    std::condition_variable amChanged;
    bool amDone = false;
    std::thread amThread;
};

// Every line the log is given while it lives, however many.
struct LogLines : LogInterface
{
    std::mutex amMutex;
    std::vector<std::string> amLines;
    void Log(const std::string& rxText, const std::string&) override
    {
        std::lock_guard alLock(amMutex);
        amLines.push_back(rxText);
    }
    size_t Count(const std::string& rxPart)
    {
        std::lock_guard alLock(amMutex);
        return size_t(std::count_if(amLines.begin(), amLines.end(), [&](const std::string& rxLine) {
            return rxLine.find(rxPart) != std::string::npos;
        }));
    }
};
} // namespace

TEST_F(InProcessStart, OwnFilesThatAreNoRegularFileNeitherHoldTheStartNorAreReplaced)
{
    const struct
    {
        const char* pmFolder;
        const char* pmName;
        const char* pmLogged;
        // Without the program's settings the start ends: they name its database.
        bool amEndsTheStart = false;
    } cgFiles[] = {
        {"config", "tintward.ini", "tintward.ini cannot be read: not a regular file.", true},
        {"config", "user.ini", "are not a regular file: the defaults serve"},
        {"data", "tintward.log", "its lines are dropped"},
        // The name the folders' write probe once took: nothing to log.
        {"config", ".write-test", nullptr},
        {"data", ".write-test", nullptr},
    };
    int alSite = 0;
    for (const auto& rlFile : cgFiles)
        for (OtherNodes::Kind alKind : OtherNodes::cgAll)
        {
            const std::string alWhat = std::string(rlFile.pmName) + " as " + OtherNodes::Name(alKind);
            SCOPED_TRACE(alWhat);
            const fs::path alFolder = amBase / ("site" + std::to_string(++alSite));
            const fs::path alNode = alFolder / rlFile.pmFolder / rlFile.pmName;
            ASSERT_TRUE(OtherNodes::Make(alNode, alKind));
            const auto plLines = boost::make_shared<LogLines>();
            LogFile::Instance().AddLogListener(plLines);
            bool alReached = false;
            {
                StartWatch alWatch(alWhat);
                MyApp alApp;
                RunWithCommands(alApp,
                                {[&] {
                                    alReached = true;
                                    // Changed settings are written at once, and again at the end.
                                    AppConfig::Instance()->WriteKey(String("Settings"), String("Probe"), String("1"));
                                    UserConfig::Instance()->WriteKey(String("Last"), String("Probe"), String("1"));
                                }},
                                alFolder);
            }
            LogFile::Instance().RemoveListeners();
            EXPECT_EQ(alReached, !rlFile.amEndsTheStart) << "the event loop runs";
            if (rlFile.pmLogged)
            {
                EXPECT_EQ(plLines->Count(rlFile.pmLogged), 1u);
            }
            EXPECT_TRUE(OtherNodes::StillAsMade(alNode, alKind));
            EXPECT_TRUE(Logged("[Startup] CleanUp")) << "the program ended as it does";
        }
}
