#pragma once
// The program started in this process on a folder of its own, its log's
// lines kept to be read, and commands run from its event loop.

#include "app/MyApp.h"

#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Link.h"
#include "platform/gui/Timer.h"
#include "tests/support/KeptColorimetry.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// How long a run waits for a state before it counts as hung: ten times and
// more what a quiet run takes as a whole (about 20 s), so that only a hang
// reaches it, never a loaded machine.
inline constexpr std::chrono::seconds cgHangBound = std::chrono::minutes(10);

// The program in this process on a folder of its own; the log's lines are
// kept to be read.
class InProcessStart : public ::testing::Test
{
protected:
    InProcessStart()
    {
        guiqt::EnsureQtApplication();
        amBase = std::filesystem::temp_directory_path() / ("tw-inprocess-" + std::to_string(getpid()));
        std::filesystem::remove_all(amBase);
        std::filesystem::create_directories(amBase / "run");
        std::filesystem::permissions(amBase / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", (amBase / "run").c_str(), 1);
        LogFile::Instance().ClearRecent();
        // The program starts as in a process of its own, whatever a test before left.
        KeptColorimetry::StartFresh();
    }
    ~InProcessStart() override
    {
        // A run that ended outside its event loop (a refused login, a fatal
        // end) leaves its quit pending for the next loop: this takes it.
        if (!Application::IsInExecute())
        {
            Application::Quit();
            Application::Execute();
        }
        std::filesystem::remove_all(amBase);
    }

    void Run(MyApp& rxApp, const std::filesystem::path& rxDataDir, std::string axProgram = TestPaths::Of("tintward"))
    {
        std::string alProgram = std::move(axProgram), alOption = "--data-dir", alDir = rxDataDir.string();
        char* alArgv[] = {alProgram.data(), alOption.data(), alDir.data()};
        rxApp.Main(3, alArgv);
    }
    // The "Startup" labels in the order they were written.
    static std::vector<std::string> StartupLabels()
    {
        std::vector<std::string> alLabels;
        for (const std::string& rlLine : LogFile::Instance().RecentLines())
            if (const size_t alAt = rlLine.find("[Startup] "); alAt != std::string::npos)
                alLabels.push_back(rlLine.substr(alAt + 10));
        return alLabels;
    }
    static bool Logged(const std::string& rxText)
    {
        const auto alLines = LogFile::Instance().RecentLines();
        return std::any_of(alLines.begin(), alLines.end(),
                           [&](const std::string& rxLine) { return rxLine.find(rxText) != std::string::npos; });
    }

    // Given back when the test ends, to the tests that run after it in this process.
    KeptColorimetry amColorimetry;
    std::filesystem::path amBase;
};

// A step of RunWithCommands: what it does and the state it waits for
// (none: it runs as soon as the step before it has ended).
struct CommandStep
{
    template <std::invocable F>
    CommandStep(F axRun) : amRun(std::move(axRun))
    {
    }
    template <std::predicate W, std::invocable F>
    CommandStep(W axReady, F axRun) : amReady(std::move(axReady)), amRun(std::move(axRun))
    {
    }
    std::function<bool()> amReady;
    std::function<void()> amRun;
};

// Runs the program and, once its event loop runs, the steps one after the
// other, each from the event loop once the step before it has ended and the
// state it waits for holds; the program is closed after the last. A state
// that does not come within the deadline fails the test and ends the run.
// The program path says where the shipped resources lie (../share/tintward).
inline void RunWithCommands(MyApp& rxApp, std::vector<CommandStep> axSteps, const std::filesystem::path& rxDataDir,
                            std::chrono::seconds axDeadline = cgHangBound,
                            std::string axProgram = TestPaths::Of("tintward"))
{
    AutoTimer alTimer;
    // A step queued when the run ended is dropped, not run in the next run.
    const auto plRunning = std::make_shared<bool>(true);
    size_t alNext = 0;
    bool alRunning = false, alEnding = false;
    auto alWaitingSince = std::chrono::steady_clock::now();
    alTimer.SetTimeoutHdl(Link([&](void*) {
        if (!Application::IsInExecute() || alRunning || alEnding)
            return 0L;
        if (alNext == axSteps.size())
        {
            alEnding = true;
            rxApp.QueryExit();
            return 0L;
        }
        if (axSteps[alNext].amReady && !axSteps[alNext].amReady())
        {
            if (std::chrono::steady_clock::now() - alWaitingSince > axDeadline)
            {
                ADD_FAILURE() << "step " << alNext + 1 << " of " << axSteps.size()
                              << ": the state it waits for did not come";
                alEnding = true;
                rxApp.QueryExit();
            }
            return 0L;
        }
        alRunning = true;
        Link([&, plRunning, alStep = alNext](void*) {
            if (!*plRunning)
                return 0L;
            // Also a step that throws has ended.
            struct Ended
            {
                bool& rmRunning;
                std::chrono::steady_clock::time_point& rmSince;
                ~Ended()
                {
                    rmRunning = false;
                    rmSince = std::chrono::steady_clock::now();
                }
            } alEnded{alRunning, alWaitingSince};
            axSteps[alStep].amRun();
            return 0L;
        }).CallAsync(nullptr);
        ++alNext;
        return 0L;
    }));
    alTimer.SetTimeout(5);
    alTimer.Start();
    std::string alProgram = std::move(axProgram), alOption = "--data-dir", alDir = rxDataDir.string();
    char* alArgv[] = {alProgram.data(), alOption.data(), alDir.data()};
    rxApp.Main(3, alArgv);
    *plRunning = false;
}
