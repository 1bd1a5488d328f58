// A start whose recent job was changed in the database behind the program's
// back, so that reading it throws while the main window is built: the failure
// is told in a box and the program ends cleanly, without its event loop.

#include "InProcessStart.h"
#include "OpenStoredJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
class BrokenLastJob : public InProcessStart
{
protected:
    // A run that stores a job and ends with it open: it is the recent job
    // that the next start reopens.
    void LeaveAJobOpen()
    {
        MyApp alApp;
        RunWithCommands(alApp,
                        {[] { OpenStoredJob("Last job"); },
                         [] { ASSERT_TRUE(JobHandler::GetCurrentJobId()); }},
                        amBase);
        std::ifstream alSettings(amBase / "config" / "user.ini");
        const std::string alText((std::istreambuf_iterator<char>(alSettings)), std::istreambuf_iterator<char>());
        ASSERT_NE(alText.find("JobOpen=true"), std::string::npos);
        ASSERT_NE(alText.find("[Recent Projects]"), std::string::npos);
    }
    // Runs the statements on the program's database as another program
    // would, with the foreign keys off.
    void EditDatabase(const std::string& rxStatements)
    {
        sqlite3* plDb = nullptr;
        ASSERT_EQ(sqlite3_open((amBase / "data" / "twsqlite.db").c_str(), &plDb), SQLITE_OK);
        char* plError = nullptr;
        const int alResult =
            sqlite3_exec(plDb, ("PRAGMA foreign_keys = OFF; " + rxStatements).c_str(), nullptr, nullptr, &plError);
        EXPECT_EQ(alResult, SQLITE_OK) << (plError ? plError : "");
        sqlite3_free(plError);
        EXPECT_EQ(sqlite3_changes(plDb), 1) << rxStatements;
        sqlite3_close(plDb);
    }
};
} // namespace

// Whatever the reading of the job throws, the box comes once the program's
// own boxes have been answered, and the run ends without a crash: the start
// is logged to its clean-up, and no window is left.
TEST_F(BrokenLastJob, AStartThatFailsOnTheRecentJobGetsABoxAndEndsCleanly)
{
    const struct
    {
        const char* amName;
        const char* amEdit;
        const char* amLogged;
        std::vector<std::string> amBoxesBefore;
    } alCases[] = {
        {"the customer's information row removed",
         "DELETE FROM ObjectInfo WHERE ID = (SELECT ObjectInfoID FROM Customer)",
         "Start-up failed: Object not found in DB.",
         {}},
        // The refused date's assertion asks first whether to quit; No.
        {"the customer's creation date no date",
         "UPDATE ObjectInfo SET CreationDateTime = 'garbage' WHERE ID = (SELECT ObjectInfoID FROM Customer)",
         "Start-up failed: *****ASSERT*****",
         {"*****ASSERT*****"}},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amName);
        std::filesystem::remove_all(amBase / "config");
        std::filesystem::remove_all(amBase / "data");
        LeaveAJobOpen();
        EditDatabase(rlCase.amEdit);
        LogFile::Instance().ClearRecent();

        std::vector<std::string> alBoxes;
        bool alParentless = true;
        QTimer alWatch;
        QObject::connect(&alWatch, &QTimer::timeout, [&] {
            auto* plBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QAbstractButton* plAnswer = plBox ? plBox->button(QMessageBox::Ok) : nullptr;
            if (plBox && !plAnswer)
                plAnswer = plBox->button(QMessageBox::No);
            if (!plAnswer)
                return;
            alBoxes.push_back(plBox->text().toStdString());
            alParentless = alParentless && !plBox->parentWidget();
            plAnswer->click();
        });
        alWatch.start(5);
        MyApp alApp;
        bool alRan = false;
        EXPECT_NO_THROW(RunWithCommands(alApp, {[&] { alRan = true; }}, amBase));
        alWatch.stop();

        EXPECT_FALSE(alRan) << "the event loop did not run";
        ASSERT_EQ(alBoxes.size(), rlCase.amBoxesBefore.size() + 1);
        for (size_t p = 0; p < rlCase.amBoxesBefore.size(); ++p)
            EXPECT_EQ(alBoxes[p].rfind(rlCase.amBoxesBefore[p], 0), 0u) << alBoxes[p];
        EXPECT_EQ(alBoxes.back(), "An unexpected error has occured.");
        EXPECT_TRUE(alParentless) << "no main window to stand over";
        EXPECT_TRUE(Logged(rlCase.amLogged));
        const std::vector<std::string> alLabels = StartupLabels();
        ASSERT_GE(alLabels.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(alLabels.end() - 3, alLabels.end()),
                  (std::vector<std::string>{"Shutdown", "Save", "CleanUp"}));
        EXPECT_EQ(std::count(alLabels.begin(), alLabels.end(), "Run"), 0);
        EXPECT_EQ(alApp.GetMainWindow(), nullptr);
        EXPECT_EQ(Application::GetAppWindow(), nullptr);
        EXPECT_EQ(Application::GetAppMenu(), nullptr);
    }
}
