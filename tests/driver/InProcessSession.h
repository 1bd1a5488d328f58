#pragma once
// The driver's session in the test's own process: started on the test's
// settings, the polls stopped, connected, with a line per exchange in a log
// file of the test; disconnected and the log as it was afterwards.

#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/KivexExports.h"
#include "driver/MainApp.h"
#include "platform/mfc/DriverUi.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

class InProcessSession
{
public:
    // False when it did not connect.
    bool Start(const std::string& rxSettingsPath, const std::string& rxLogPath)
    {
        Kivex::StartOnce();
        // The driver's folders are fixed once per process: this test's settings.
        Kivex::SetDriverSettingsPath(rxSettingsPath);
        amBefore = Kivex::GetDriverLogConfig();
        if (::SetConfiguration("STOP_POLL") != 1 || ::Connect() != 1)
            return false;
        Kivex::DriverLogConfig alLog = amBefore;
        alLog.amPath = rxLogPath;
        alLog.amDebug = true;
        alLog.amCap = 1 << 24;
        Kivex::ConfigureDriverLog(alLog);
        return true;
    }
    void Stop()
    {
        ::Disconnect();
        Kivex::ConfigureDriverLog(amBefore);
    }

private:
    Kivex::DriverLogConfig amBefore;
};

// A simulator fixture with the session in-process and the scripted double
// in place of the driver's windows.
template <typename Fixture> class InProcess : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        pmUi = boost::make_shared<ScriptedDriverUi>();
        DriverUi::Install(pmUi);
        ASSERT_TRUE(amSession.Start(this->DriverIniPath(), this->amDir / "debug.log")) << ::GetLastErrorString();
    }
    void TearDown() override
    {
        amSession.Stop();
        DriverUi::Install({});
        Fixture::TearDown();
    }

    boost::shared_ptr<ScriptedDriverUi> pmUi;
    InProcessSession amSession;
};
