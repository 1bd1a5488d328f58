// The program with a job open on a PostgreSQL server of the test's own,
// which the test restarts under it: the program's job stays its own.

#include "InProcessStart.h"
#include "OpenStoredJob.h"

#include "tests/platform/objdb/PrivateCluster.h"

#include "platform/objdb/RowLocks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace
{
// The program keeps its locks every few seconds: a state it brings about
// comes well within this.
constexpr std::chrono::seconds cgKeepBound(120);

class JobLockRestart : public InProcessStart
{
protected:
    void SetUp() override
    {
        pmCluster = PrivateCluster::StartOrSkip();
        if (!pmCluster)
            return;
        std::filesystem::create_directories(amBase / "config");
        std::ofstream(amBase / "config" / "tintward.ini") << "[Database]\nServer=" << pmCluster->Server() << "\n";
    }

    // A command: stores the job "Red" and opens it.
    void OpenRed()
    {
        if (const auto alOpened = OpenStoredJob("Red"))
            amJob = alOpened->GetDbId("Job");
    }
    // A command: restarts the server, and another workstation that grants a
    // restart axGraceSeconds tries to lock the job at once; whether it did.
    bool RestartAndLockElsewhere(int axGraceSeconds)
    {
        pmCluster->Restart();
        RowLocks alOther("", pmCluster->Server(), 5000, axGraceSeconds);
        return AgainAfterFailure([&] { return alOther.Lock("Job", {amJob}); });
    }

    std::unique_ptr<PrivateCluster> pmCluster;
    int amJob = 0;
};
} // namespace

TEST_F(JobLockRestart, AJobOpenThroughAServerRestartIsTakenAgainAndAnotherWorkstationIsRefused)
{
    MyApp alApp;
    RunWithCommands(alApp,
                    {[&] { OpenRed(); },
                     [&] {
                         ASSERT_TRUE(JobHandler::GetCurrentJobId());
                         // Another workstation before the program is back.
                         EXPECT_FALSE(RestartAndLockElsewhere(RowLocks::cgRestartGraceSeconds));
                     },
                     CommandStep([&] { return pmCluster->IsJobLockedByALiveSession(amJob); },
                                 [&] {
                                     // Even one that grants a restart no grace.
                                     RowLocks alOther("", pmCluster->Server(), 5000, 0);
                                     EXPECT_FALSE(alOther.Lock("Job", {amJob}));
                                     const auto alOpen = JobHandler::GetCurrentJobId();
                                     ASSERT_TRUE(alOpen);
                                     EXPECT_EQ(alOpen->GetDbId("Job"), amJob);
                                     EXPECT_EQ(alOpen->Store(PT_DEPTH_ALL), PT_OK);
                                 })},
                    amBase, cgKeepBound);
}

TEST_F(JobLockRestart, AJobTakenOverWhileTheServerWasAwayIsClosedWithABox)
{
    std::vector<std::string> alBoxes;
    QTimer alWatch;
    QObject::connect(&alWatch, &QTimer::timeout, [&] {
        auto* plBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (QAbstractButton* plOk = plBox ? plBox->button(QMessageBox::Ok) : nullptr)
        {
            alBoxes.push_back(plBox->text().toStdString());
            plOk->click();
        }
    });
    alWatch.start(5);
    MyApp alApp;
    RunWithCommands(alApp,
                    {[&] { OpenRed(); },
                     // A workstation that grants a restart no grace is back first.
                     [&] { EXPECT_TRUE(RestartAndLockElsewhere(0)); },
                     CommandStep([] { return !JobHandler::GetCurrentJobId(); }, [] {})},
                    amBase, cgKeepBound);
    alWatch.stop();
    EXPECT_EQ(alBoxes, std::vector<std::string>{"Red was taken over by another workstation while the database server"
                                                " could not be reached. The job is closed; nothing more is stored in it."});
}
