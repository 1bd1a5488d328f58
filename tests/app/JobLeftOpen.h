#pragma once
// A run of the program in this process that stores a job and ends with it
// open: the next start reopens it as the recent job.

#include "tests/app/InProcessStart.h"
#include "tests/app/OpenStoredJob.h"

#include "model/JobHandler.h"

#include <fstream>
#include <iterator>

// The job "Last job" of the customer "Customer", on the folder's database.
inline void LeaveAJobOpen(const std::filesystem::path& rxDataDir)
{
    MyApp alApp;
    RunWithCommands(alApp,
                    {[] { OpenStoredJob("Last job"); }, [] { ASSERT_TRUE(JobHandler::GetCurrentJobId()); }},
                    rxDataDir);
    std::ifstream alSettings(rxDataDir / "config" / "user.ini");
    const std::string alText((std::istreambuf_iterator<char>(alSettings)), std::istreambuf_iterator<char>());
    ASSERT_NE(alText.find("JobOpen=true"), std::string::npos);
    ASSERT_NE(alText.find("[Recent Projects]"), std::string::npos);
}
