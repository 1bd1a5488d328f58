#pragma once
// The program started in this process on a folder of its own, its log's
// lines kept to be read, and commands run from its event loop.

#include "app/MyApp.h"

#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Link.h"
#include "platform/gui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    }
    ~InProcessStart() override { std::filesystem::remove_all(amBase); }

    void Run(MyApp& rxApp, const std::filesystem::path& rxDataDir)
    {
        std::string alProgram = TW_PROGRAM, alOption = "--data-dir", alDir = rxDataDir.string();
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

    std::filesystem::path amBase;
};

// Runs the program and, once its event loop runs, the steps one a turn of
// a timer; the program is closed after the last.
inline void RunWithCommands(MyApp& rxApp, std::vector<std::function<void()>> axSteps,
                            const std::filesystem::path& rxDataDir)
{
    AutoTimer alTimer;
    size_t alNext = 0;
    alTimer.SetTimeoutHdl(Link([&](void*) {
        if (!Application::IsInExecute())
            return 0L;
        if (alNext < axSteps.size())
            Link([&axSteps, alNext](void*) { axSteps[alNext](); return 0L; }).CallAsync(nullptr);
        else
            rxApp.QueryExit();
        ++alNext;
        return 0L;
    }));
    alTimer.SetTimeout(30);
    alTimer.Start();
    std::string alProgram = TW_PROGRAM, alOption = "--data-dir", alDir = rxDataDir.string();
    char* alArgv[] = {alProgram.data(), alOption.data(), alDir.data()};
    rxApp.Main(3, alArgv);
}
