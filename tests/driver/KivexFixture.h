#pragma once
// libkivex.so as a host sees it: a copy loaded by dlopen from a folder of
// its own, with its own settings and XDG_DATA_HOME, talking to an in-process
// kivex-sim on a pseudo-terminal named COM7.

#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/WaitFor.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"
#include "tools/kivex-sim/SimLink.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class KivexFixture : public ::testing::Test
{
protected:
    // A fixed seed: the same measurements at every run.
    KivexFixture() : amInstrument(amEngine, 1), amPty(amEngine, amDir / "tty") {}

    void SetUp() override
    {
        ASSERT_TRUE(amPty.Start());
        std::filesystem::create_directories(amDir / "xdg/Pellucor");
        ::setenv("XDG_DATA_HOME", (amDir / "xdg").c_str(), 1);
        WriteDriverIni("[Options]\nConnection=COM7\n[Ports]\nCOM7=" + (amDir / "tty") + "\n");
    }
    void TearDown() override
    {
        if (pmLibrary)
            ::dlclose(pmLibrary);
        amPty.Stop();
    }

    std::string DriverIniPath() const { return amDir / "xdg/Pellucor/Kivex.ini"; }
    void WriteDriverIni(const std::string& rxText) { TempDir::WriteFile(DriverIniPath(), rxText); }
    std::string DriverIni() const { return TempDir::ReadFile(DriverIniPath()); }

    // Copies the driver under the name and loads it.
    bool Load(const std::string& rxName = "libkivex.so")
    {
        std::filesystem::create_directories(amDir / "driver");
        std::string alPath = amDir / ("driver/" + rxName);
        std::filesystem::copy_file(TestPaths::Of("kivex"), alPath);
        pmLibrary = ::dlopen(alPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        return pmLibrary != nullptr;
    }

    // Loads the driver, stops the polls, connects and clears the command log.
    void LoadAndConnect()
    {
        ASSERT_TRUE(Load()) << ::dlerror();
        ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
        ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
        amEngine.ClearLog();
    }

    template <typename Signature> std::function<Signature> Fn(const char* pxName)
    {
        void* plSymbol = pmLibrary ? ::dlsym(pmLibrary, pxName) : nullptr;
        EXPECT_NE(plSymbol, nullptr) << pxName;
        return reinterpret_cast<Signature*>(plSymbol);
    }
    int Call(const char* pxName) { return Fn<int()>(pxName)(); }
    std::string Text(const char* pxName) { return Fn<const char*()>(pxName)(); }

    // The command log without the status thread's polls.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> alCommands;
        for (const std::string& rlLine : amEngine.CommandLog())
            if (rlLine != "meas done?")
                alCommands.push_back(rlLine);
        return alCommands;
    }
    int Count(const std::string& rxCommand)
    {
        int alCount = 0;
        for (const std::string& rlLine : amEngine.CommandLog())
            alCount += rlLine == rxCommand;
        return alCount;
    }
    // The commands sent that begin with rxStart.
    int CountStarting(const std::string& rxStart)
    {
        int alCount = 0;
        for (const std::string& rlLine : amEngine.CommandLog())
            alCount += rlLine.rfind(rxStart, 0) == 0;
        return alCount;
    }

    // Every "File Put" answered axMs late from now on; 0: as before.
    void DelayFilePuts(int axMs)
    {
        if (!amFileHandler)
            amFileHandler = amEngine.GetHandler("File");
        if (axMs == 0)
        {
            amEngine.SetHandler("File", amFileHandler);
            return;
        }
        amEngine.SetHandler("File", [alBefore = amFileHandler, axMs](const std::string& rxWord,
                                                                      const std::string& rxArgs,
                                                                      const std::string& rxPayload) {
            if (rxPayload.rfind("File Put", 0) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(axMs));
            return alBefore(rxWord, rxArgs, rxPayload);
        });
    }

    TempDir amDir;
    SimEngine amEngine;
    SimInstrument amInstrument;
    SimPty amPty;
    void* pmLibrary = nullptr;
    SimEngine::Handler amFileHandler;
};
