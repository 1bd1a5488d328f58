// The program's start to its event loop: tintward starts offscreen (or on the
// platform QT_QPA_PLATFORM names, such as xcb on a virtual X display) on a
// fresh data folder (the first start: folders, settings, database made) and
// again on the same folder (a later start); the time runs from the start of
// the process until the post office's request 5 answers that the event loop
// runs. Each start is ended by SIGTERM.

#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"
#include "platform/util/PostOffice.h"
#include "platform/util/PostOfficeMessages.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int ROUNDS = BenchTiming::cgRounds;
using BenchTiming::Median;

// Milliseconds until the program's event loop runs; negative when it never did.
double StartOnce(const fs::path& rxDataDir)
{
    const Clock::time_point alStart = Clock::now();
    const pid_t alChild = fork();
    if (alChild == 0)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        execl(TW_PROGRAM, TW_PROGRAM, "--data-dir", rxDataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double alMs = -1;
    while (std::chrono::duration<double>(Clock::now() - alStart).count() < 20)
    {
        MyMemoryBlock alAnswer;
        char alStatus = 9;
        if (PostOffice::Instance()->SendAndReceive("tintward", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE) &&
            ReadStatusAnswer(alAnswer, alStatus) && alStatus == PO_STATUS_RUNNING)
        {
            alMs = std::chrono::duration<double, std::milli>(Clock::now() - alStart).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(alChild, SIGTERM);
    waitpid(alChild, nullptr, 0);
    return alMs;
}
} // namespace

int main()
{
    const fs::path alBase = fs::temp_directory_path() / ("tw-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(alBase / "run");
    fs::permissions(alBase / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (alBase / "run").c_str(), 1);
    PostOffice::CreatePostOffice("tw-bench");
    PostOffice::Instance()->SetTimeout(500);

    std::vector<double> alFirst, alLater;
    for (int alRound = 0; alRound < ROUNDS; ++alRound)
    {
        const fs::path alData = alBase / ("data" + std::to_string(alRound));
        alFirst.push_back(StartOnce(alData));
        alLater.push_back(StartOnce(alData));
    }
    PostOffice::DestroyPostOffice();
    fs::remove_all(alBase);
    const double alFirstMs = Median(alFirst), alLaterMs = Median(alLater);
    if (alFirstMs <= 0 || alLaterMs <= 0)
    {
        std::fprintf(stderr, "The program's event loop did not answer.\n");
        return 1;
    }
    BenchGoal::AtMost("Start to event loop, first start", alFirstMs, 1500, " ms");
    BenchGoal::AtMost("Start to event loop, later start", alLaterMs, 500, " ms");
    return BenchGoal::ExitCode();
}
