// tintward-users run as a site's administrator runs it, on the database that
// the program's settings name; what it makes is checked through the
// program's own start-up login.

#include "tests/app/InProcessStart.h"
#include "tests/platform/objdb/TempDatabase.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include "platform/base/AccessControl.h"
#include "platform/base/AccessRight.h"
#include "platform/users/AccessRights.h"
#include "platform/users/UserAdministration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <set>

namespace fs = std::filesystem;

namespace
{
// Reads a terminal's other side or a pipe until rxText has come; false when
// it does not come within the bound (the tool hangs) or the other side closed.
bool ReadUntil(int axMaster, std::string& rxSeen, const std::string& rxText)
{
    // The deadline covers the whole wait and not each read, so output that trickles in without the
    // text still ends after two minutes.
    const auto alUntil = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // The search runs over all that rxSeen has gathered, so a text split between two reads is
    // still found. A text that came with an earlier call matches at once without reading, so the
    // callers wait for a different text at each step.
    while (rxSeen.find(rxText) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() > alUntil)
            return false;
        pollfd alPoll{axMaster, POLLIN, 0};
        // Waiting one second at a time brings the loop back to the deadline even when nothing
        // arrives. A timeout gives 0 and an interrupting signal gives -1; both just go round
        // again.
        if (poll(&alPoll, 1, 1000) <= 0)
            continue;
        char alBuffer[256];
        const ssize_t alRead = read(axMaster, alBuffer, sizeof alBuffer);
        // A pipe whose writers are all gone reads as 0, a terminal whose other side is closed as
        // an error. Either way nothing more can come.
        if (alRead <= 0)
            return false;
        // The buffer carries no terminating NUL, so only the alRead bytes that came are appended.
        rxSeen.append(alBuffer, size_t(alRead));
    }
    return true;
}

// What the running program grants after its start-up login.
struct Granted
{
    // Set only by the command that runs after the login. After a refused login it stays false and
    // the other members stay empty.
    bool amLoggedIn = false;
    bool amActive = false;
    std::string amUser;
    // A set, so that the tests compare which rights are held and not the order in which they were
    // asked for.
    std::set<std::string> amRights;
    std::vector<std::string> amReadable;
    std::vector<std::string> amWriteable;
};

// Each test runs the tool as a process on amSite and then looks at the same site through the
// tool's own list, through the program's start-up login or in the tables. Runs that end by
// themselves go through Tool and AsAdmin. A run that must be held at a prompt goes through
// StartWaiting, Send and Finish, in that order.
class UsersTool : public InProcessStart
{
protected:
    UsersTool()
    {
        // A site of its own for each test: on a server each path stands for a database of its own.
        amSite = amBase / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(amSite / "config");
        // An empty answer means that no server is used. No settings file is then written, and the
        // database is the file in the site's data folder.
        const std::string alServer = TestServerDatabase((amSite / "data" / "twsqlite.db").string());
        if (!alServer.empty())
            std::ofstream(amSite / "config" / "tintward.ini") << "[Database]\nServer=" << alServer << "\n";
    }

    pid_t Spawn(const std::vector<std::string>& rxArguments, posix_spawn_file_actions_t& rxActions) const
    {
        return SpawnUsersTool(amSite, rxArguments, rxActions);
    }
    static int ExitCode(pid_t axPid) { return UsersToolExitCode(axPid); }
    // The tool on the site, its standard input fed from rxInput.
    ToolRun Tool(const std::vector<std::string>& rxArguments, const std::string& rxInput = "")
    {
        // The run's streams are the files "in", "out" and "err" in amBase, overwritten by the next
        // run. Two such runs must therefore not overlap; StartWaiting names its files after its
        // caller's rxName instead.
        return RunUsersTool(amSite, rxArguments, rxInput, amBase);
    }
    // As the administrator the site made first.
    ToolRun AsAdmin(const std::vector<std::string>& rxArguments, const std::string& rxInput = "")
    {
        // The tool asks for the login before anything the command itself needs, so the login lines
        // come first. Adding anna thus reads four lines: admin, admin-pw, anna-pw, anna-pw.
        return Tool(rxArguments, "admin\nadmin-pw\n" + rxInput);
    }
    // The administrator has to come first: on a site without users his lines hold no login, only
    // the new password twice. Once he exists, adding anna needs his login. An ASSERT that fails
    // here leaves only this method, and the calling test goes on.
    void MakeAdministratorAndAnna()
    {
        ASSERT_EQ(Tool({"add", "admin", "--administrator"}, "admin-pw\nadmin-pw\n").amCode, 0);
        const ToolRun alAdd = AsAdmin({"add", "anna"}, "anna-pw\nanna-pw\n");
        ASSERT_EQ(alAdd.amCode, 0) << alAdd.amErr;
    }

    // Starts the program on the site; its start-up login is answered with
    // the user and password (once: a refused login ends the start).
    Granted LoginAs(const std::string& rxUser, const std::string& rxPassword)
    {
        Granted alGranted;
        {
            // The inner block ends the program object before the event loop is tidied up below and
            // before the next start or tool run on the site.
            MyApp alApp;
            alApp.SetCredentialsProvider([&](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
                // Returning false on the second attempt gives up the login. Without it a wrong
                // password would be offered again and again.
                if (rxPrompt.amAttempt > 1)
                    return false;
                rxCredentials.amUser = rxUser;
                rxCredentials.amPassword = rxPassword;
                return true;
            });
            // The command is run only once the login has let the start go on, so its running at
            // all is the proof of the login. It copies what it finds into alGranted, which
            // outlives the program object.
            RunWithCommands(alApp,
                            {[&] {
                                const AccessControl& rlAccess = AccessControl::Get();
                                alGranted.amLoggedIn = true;
                                alGranted.amActive = rlAccess.IsActive();
                                alGranted.amUser = rlAccess.GetCurrentUser();
                                alGranted.amReadable = rlAccess.GetReadableDataAccessGroups();
                                alGranted.amWriteable = rlAccess.GetWriteableDataAccessGroups();
                                // Every known right is asked for, not just the expected ones, so a
                                // right held by mistake shows up in the set too.
                                for (const AccessRight& rlRight : AccessRights::GetAll())
                                    if (AccessControl::UserHasAccessRight(rlRight))
                                        alGranted.amRights.insert(rlRight.GetName());
                            }},
                            amSite);
        }
        // A start that ended outside its event loop leaves its quit pending.
        if (!Application::IsInExecute())
        {
            // The quit is asked for before the loop is entered, so that Execute has something to
            // end it and takes the pending quit away. Otherwise a later start in the same test
            // would meet it.
            Application::Quit();
            Application::Execute();
        }
        return alGranted;
    }

    // A tool started on the site that waits for its standard input, a FIFO
    // in the test's folder: tools started one after the other wait at the
    // same point, and what the test sends lets them go at one moment.
    struct Waiting
    {
        // Stays -1 when the FIFO, the pipe or the start fails, so a caller checks for a value
        // above 0 before using the rest.
        pid_t amPid = -1;
        // The FIFO, open for writing; the other side of its standard error.
        int amIn = -1;
        int amErr = -1;
        fs::path amOut;
        // Everything read from its standard error so far. It is kept between the waits so that
        // Finish can hand over the whole text.
        std::string amSeen;
    };
    Waiting StartWaiting(const std::vector<std::string>& rxArguments, const std::string& rxName) const
    {
        Waiting alTool;
        const fs::path alFifo = amBase / (rxName + ".in");
        alTool.amOut = amBase / (rxName + ".out");
        // The race test uses the same names in each round, and mkfifo fails on a path that exists
        // already.
        fs::remove(alFifo);
        // These pipe ends and the FIFO are opened close-on-exec. Otherwise a second tool would
        // inherit the first one's descriptors, and closing them here would no longer bring the end
        // of input or the end of the error output.
        int alErr[2] = {-1, -1};
        // Open for reading and writing, so that neither this open nor the tool's waits for the other.
        if (mkfifo(alFifo.c_str(), 0600) != 0 || (alTool.amIn = open(alFifo.c_str(), O_RDWR | O_CLOEXEC)) < 0
            || pipe2(alErr, O_CLOEXEC) != 0)
            return alTool;
        posix_spawn_file_actions_t alActions;
        posix_spawn_file_actions_init(&alActions);
        posix_spawn_file_actions_addopen(&alActions, 0, alFifo.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&alActions, 1, alTool.amOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The copy made on descriptor 2 does not carry the close-on-exec flag, so the tool keeps
        // its standard error while the original pipe ends close as it starts.
        posix_spawn_file_actions_adddup2(&alActions, alErr[1], 2);
        alTool.amPid = Spawn(rxArguments, alActions);
        posix_spawn_file_actions_destroy(&alActions);
        // The tool must be the only writer left. If this end stayed open, the reading in Finish
        // would not see the end of the pipe when the tool exits and would run to its time limit.
        close(alErr[1]);
        alTool.amErr = alErr[0];
        return alTool;
    }
    // True only when the whole text went into the FIFO. The tool reads it as lines, so rxText has
    // to bring its own line ends.
    static bool Send(const Waiting& rxTool, const std::string& rxText)
    {
        return write(rxTool.amIn, rxText.data(), rxText.size()) == ssize_t(rxText.size());
    }
    // Ends its input and waits for its end.
    static ToolRun Finish(Waiting& rxTool)
    {
        // With the only writer gone, the tool reads what is still in the FIFO and then meets the
        // end of its input, so a further question cannot block it.
        close(rxTool.amIn);
        // No tool writes a NUL: this reads until the tool closes its standard error.
        ReadUntil(rxTool.amErr, rxTool.amSeen, std::string(1, '\0'));
        close(rxTool.amErr);
        ToolRun alRun;
        // The wait comes after the reading: a tool that fills the pipe could not end until
        // somebody reads it. The output file is read last, when the tool has written all of it.
        // amEnded is not set here, so callers go by amCode.
        alRun.amCode = ExitCode(rxTool.amPid);
        alRun.amOut = ReadAll(rxTool.amOut);
        alRun.amErr = rxTool.amSeen;
        return alRun;
    }

    fs::path amSite;
};
} // namespace

TEST_F(UsersTool, ASiteSwitchesAccessControlOnAndAUserLogsInWithExactlyTheRightsGiven)
{
    // Without any user the list needs no login, which is why this call gives no input.
    EXPECT_NE(Tool({"list"}).amOut.find("Access control is inactive"), std::string::npos);
    MakeAdministratorAndAnna();
    EXPECT_EQ(fs::exists(amSite / "data" / "twsqlite.db"), TestServer().empty()) << "the database the settings name";
    // From now on the tool, too, asks for an administrator.
    const ToolRun alNobody = Tool({"list"});
    EXPECT_EQ(alNobody.amCode, 1);
    EXPECT_NE(alNobody.amErr.find("Login refused"), std::string::npos) << alNobody.amErr;

    // Each change says what it changed.
    const struct
    {
        // The changes build on each other and must keep their order. The second case, for example,
        // names TW_Jobs_Print, which the first gave, so only TW_Jobs_Export is new and the other
        // is told as held already. A group named twice in one call, as "lab" is, is told once. In
        // the end anna holds TW_Jobs_Print and TW_Customers_New, reads lab and writes lab and
        // paint shop.
        std::vector<std::string> amChange;
        const char* pmTold;
    } cgChanges[] = {
        {{"grant", "anna", "TW_Jobs_Print", "TW_Samples_Measure", "TW_Customers_New"},
         "Rights of \"anna\" given: TW_Jobs_Print TW_Samples_Measure TW_Customers_New.\n"},
        {{"grant", "anna", "TW_Jobs_Print", "TW_Jobs_Export"},
         "Rights of \"anna\" given: TW_Jobs_Export.\nRights of \"anna\" held already: TW_Jobs_Print.\n"},
        {{"take", "anna", "TW_Samples_Measure", "TW_Jobs_Export"},
         "Rights of \"anna\" taken: TW_Samples_Measure TW_Jobs_Export.\n"},
        {{"grant-group", "anna", "read", "lab", "shop"}, "Read groups of \"anna\" given: lab shop.\n"},
        {{"grant-group", "anna", "write", "lab", "paint shop", "lab"},
         "Write groups of \"anna\" given: lab paint shop.\n"},
        {{"grant-group", "anna", "write", "lab"}, "Write groups of \"anna\" held already: lab.\n"},
        {{"take-group", "anna", "read", "shop"}, "Read groups of \"anna\" taken: shop.\n"},
    };
    for (const auto& rlCase : cgChanges)
    {
        const ToolRun alRun = AsAdmin(rlCase.amChange);
        EXPECT_EQ(alRun.amCode, 0) << rlCase.amChange.front() << ": " << alRun.amErr;
        EXPECT_EQ(alRun.amOut, rlCase.pmTold);
    }
    const ToolRun alList = AsAdmin({"list"});
    EXPECT_NE(alList.amOut.find("Access control is active.\n"), std::string::npos) << alList.amOut;
    // An administrator sees and backs up only his groups, as every user does, and is told so.
    EXPECT_NE(alList.amOut.find("admin (administrator)\n  rights: all (administrator)\n"
                                "  read groups: - (sees no group's data)\n  write groups: -\n"),
              std::string::npos)
        << alList.amOut;
    // The rights are listed by name, not in the order given: TW_Jobs_Print was granted before
    // TW_Customers_New but stands after it.
    EXPECT_NE(alList.amOut.find("anna\n  rights: TW_Customers_New TW_Jobs_Print\n  read groups: lab\n"
                                "  write groups: lab paint shop\n"),
              std::string::npos)
        << alList.amOut;
    EXPECT_NE(alList.amOut.find("\nEach user, an administrator too, sees and backs up only the data of the groups"
                                " he may read or write.\n"),
              std::string::npos)
        << alList.amOut;
    // Holding all rights does not include any group. Once one is given, the remark that he sees no
    // group's data is gone from his entry.
    const ToolRun alGiven = AsAdmin({"grant-group", "admin", "read", "lab"});
    EXPECT_EQ(alGiven.amOut, "Read groups of \"admin\" given: lab.\n");
    EXPECT_NE(AsAdmin({"list"}).amOut.find("admin (administrator)\n  rights: all (administrator)\n"
                                          "  read groups: lab\n  write groups: -\n"),
              std::string::npos);

    const Granted alAnna = LoginAs("anna", "anna-pw");
    ASSERT_TRUE(alAnna.amLoggedIn);
    EXPECT_TRUE(alAnna.amActive);
    EXPECT_EQ(alAnna.amUser, "anna");
    // Compared as whole sets, so a right too many fails as well as one missing; those taken back
    // above must not appear.
    EXPECT_EQ(alAnna.amRights, (std::set<std::string>{"TW_Customers_New", "TW_Jobs_Print"}));
    EXPECT_EQ(alAnna.amReadable, std::vector<std::string>{"lab"});
    EXPECT_EQ(alAnna.amWriteable, (std::vector<std::string>{"lab", "paint shop"}));

    // A removed user no longer logs in.
    EXPECT_EQ(AsAdmin({"remove", "anna"}).amCode, 0);
    EXPECT_EQ(AsAdmin({"list"}).amOut.find("anna"), std::string::npos);
    EXPECT_FALSE(LoginAs("anna", "anna-pw").amLoggedIn);
}

TEST_F(UsersTool, APasswordIsAskedTwiceNeverTakenFromTheCommandLineAndNeverWrittenOut)
{
    MakeAdministratorAndAnna();
    const struct
    {
        // The input follows the administrator's login lines. An empty first line is refused at
        // once: for bob, "\nbob-pw\nbob-pw\n" fails although two matching lines follow. A single
        // "new-pw" fails because the input ends before the repeat.
        std::vector<std::string> amArguments;
        std::string amInput;
        const char* pmError;
    } cgRefused[] = {
        {{"password", "anna"}, "\n", "must not be empty"},
        {{"password", "anna"}, "new-pw\nnew-pq\n", "do not match"},
        {{"password", "anna"}, "new-pw\n", "No password"},
        {{"add", "bob"}, "\nbob-pw\nbob-pw\n", "must not be empty"},
        {{"add", "bob"}, "bob-pw\nbob-pq\n", "do not match"},
        {{"add", "anna"}, "anna-pw\nanna-pw\n", "exists already"},
    };
    for (const auto& rlCase : cgRefused)
    {
        const ToolRun alRun = AsAdmin(rlCase.amArguments, rlCase.amInput);
        EXPECT_EQ(alRun.amCode, 1) << rlCase.pmError;
        EXPECT_NE(alRun.amErr.find(rlCase.pmError), std::string::npos) << alRun.amErr;
    }
    // None of the refused additions may have left a user behind.
    EXPECT_EQ(AsAdmin({"list"}).amOut.find("bob"), std::string::npos);
    const ToolRun alOnTheLine = AsAdmin({"password", "anna", "new-pw"});
    // Wrong arguments end with 2, a refused change with 1.
    EXPECT_EQ(alOnTheLine.amCode, 2);
    EXPECT_NE(alOnTheLine.amErr.find("Wrong arguments"), std::string::npos) << alOnTheLine.amErr;
    EXPECT_TRUE(LoginAs("anna", "anna-pw").amLoggedIn) << "the refused changes kept the old password";

    const ToolRun alChanged = AsAdmin({"password", "anna"}, "new-pw\nnew-pw\n");
    EXPECT_EQ(alChanged.amCode, 0) << alChanged.amErr;
    EXPECT_FALSE(LoginAs("anna", "anna-pw").amLoggedIn);
    const Granted alAnna = LoginAs("anna", "new-pw");
    EXPECT_TRUE(alAnna.amLoggedIn);
    EXPECT_TRUE(alAnna.amRights.empty()) << "a new user holds no right";

    // The entry about the change is looked for first. It shows that this log does record the
    // change, so that not finding the passwords in it means something.
    const std::string alLog = ReadAll(amSite / "data" / "tintward.log");
    EXPECT_NE(alLog.find("Password of user \"anna\" changed"), std::string::npos);
    for (const char* plSecret : {"admin-pw", "anna-pw", "new-pw", "bob-pw"})
    {
        // The list also holds passwords that were only tried in refused calls, and new-pw, which
        // was once given on the command line.
        EXPECT_EQ(alLog.find(plSecret), std::string::npos) << plSecret;
        EXPECT_EQ(alChanged.amOut.find(plSecret), std::string::npos) << plSecret;
        EXPECT_EQ(alChanged.amErr.find(plSecret), std::string::npos) << plSecret;
    }
}

TEST_F(UsersTool, AnUnknownRightUserOrGroupIsToldAndChangesNothing)
{
    MakeAdministratorAndAnna();
    // Anna gets one right and one read group, so that a refused change that was carried out in
    // part would show in the list.
    ASSERT_EQ(AsAdmin({"grant", "anna", "TW_Jobs_Print"}).amCode, 0);
    ASSERT_EQ(AsAdmin({"grant-group", "anna", "read", "lab"}).amCode, 0);
    const std::string alBefore = AsAdmin({"list"}).amOut;
    const struct
    {
        // Calls naming several things have to be refused as a whole: TW_Jobs_Export is valid but
        // must not be given beside TW_Jobs_Fly, and lab must stay when shop is unknown. Names are
        // case-sensitive. "lab" is unknown for writing because anna holds it for reading only, and
        // admin cannot be removed as he is the only administrator.
        std::vector<std::string> amArguments;
        const char* pmError;
    } cgRefused[] = {
        {{"grant", "anna", "TW_Jobs_Export", "TW_Jobs_Fly"}, "Unknown right \"TW_Jobs_Fly\""},
        {{"take", "anna", "tw_jobs_print"}, "Unknown right \"tw_jobs_print\""},
        {{"take", "anna", "TW_Jobs_Export"}, "does not hold the right TW_Jobs_Export"},
        {{"grant", "bob", "TW_Jobs_Print"}, "Unknown user \"bob\""},
        {{"take", "bob", "TW_Jobs_Print"}, "Unknown user \"bob\""},
        {{"remove", "bob"}, "Unknown user \"bob\""},
        {{"password", "bob"}, "Unknown user \"bob\""},
        {{"grant-group", "bob", "read", "lab"}, "Unknown user \"bob\""},
        {{"take-group", "anna", "read", "shop"}, "Unknown data-access group \"shop\""},
        {{"take-group", "anna", "write", "lab"}, "Unknown data-access group \"lab\""},
        {{"take-group", "anna", "read", "lab", "shop"}, "Unknown data-access group \"shop\""},
        {{"grant-group", "anna", "own", "lab"}, "\"read\" or \"write\""},
        {{"grant-group", "anna", "read", ""}, "Invalid data-access group name"},
        {{"grant-group", "anna", "write", "bad\xFF\xFE"}, "Invalid data-access group name"},
        {{"remove", "admin"}, "cannot be deleted"},
        {{"forget", "anna"}, "Unknown command \"forget\""},
    };
    for (const auto& rlCase : cgRefused)
    {
        const ToolRun alRun = AsAdmin(rlCase.amArguments);
        // Only a code other than 0 is asked for, since the table mixes refused changes with a
        // command that does not exist.
        EXPECT_NE(alRun.amCode, 0) << rlCase.pmError;
        EXPECT_NE(alRun.amErr.find(rlCase.pmError), std::string::npos) << alRun.amErr;
    }
    const ToolRun alWrongPassword = Tool({"grant", "anna", "TW_Jobs_Export"}, "admin\nadmin-pq\n");
    EXPECT_EQ(alWrongPassword.amCode, 1);
    EXPECT_NE(alWrongPassword.amErr.find("Login refused"), std::string::npos) << alWrongPassword.amErr;
    // Here the password is right, but anna is no administrator. The message must therefore differ
    // from that of a failed login.
    const ToolRun alNoAdministrator = Tool({"grant", "anna", "TW_Jobs_Export"}, "anna\nanna-pw\n");
    EXPECT_EQ(alNoAdministrator.amCode, 1);
    EXPECT_NE(alNoAdministrator.amErr.find("Only a logged-in administrator"), std::string::npos)
        << alNoAdministrator.amErr;
    // The whole text is compared with the list taken before, so any change to a user, a right or a
    // group would show.
    EXPECT_EQ(AsAdmin({"list"}).amOut, alBefore);

    // The names to use, without a login.
    const ToolRun alRights = Tool({"rights"});
    EXPECT_EQ(alRights.amCode, 0);
    // One right stands on each line, so the line ends count the rights. The number has to change
    // with the set of rights.
    EXPECT_EQ(std::count(alRights.amOut.begin(), alRights.amOut.end(), '\n'), 37);
    EXPECT_NE(alRights.amOut.find("\nTW_Jobs_Print\n"), std::string::npos) << alRights.amOut;
}


TEST_F(UsersTool, OnATerminalThePasswordIsNotEchoedAndTheEchoComesBack)
{
    int alMaster = -1, alSlave = -1;
    ASSERT_EQ(openpty(&alMaster, &alSlave, nullptr, nullptr, nullptr), 0);
    posix_spawn_file_actions_t alActions;
    posix_spawn_file_actions_init(&alActions);
    for (int alFd : {0, 1, 2})
        posix_spawn_file_actions_adddup2(&alActions, alSlave, alFd);
    // The tool must not hold the master side of its own terminal; that side belongs to the test.
    posix_spawn_file_actions_addclose(&alActions, alMaster);
    const pid_t alPid = Spawn({"add", "admin", "--administrator"}, alActions);
    posix_spawn_file_actions_destroy(&alActions);
    // After this only the tool holds the slave side, so reading the master fails once the tool has
    // ended instead of waiting out the time limit.
    close(alSlave);
    ASSERT_GT(alPid, 0);

    std::string alSeen;
    const std::string alSecret = "tty-secret\n";
    // The password is typed only after its prompt has been seen. Sent earlier, it could reach the
    // terminal while the echo is still on and appear in alSeen.
    EXPECT_TRUE(ReadUntil(alMaster, alSeen, "New password: ")) << alSeen;
    EXPECT_EQ(write(alMaster, alSecret.data(), alSecret.size()), ssize_t(alSecret.size()));
    EXPECT_TRUE(ReadUntil(alMaster, alSeen, "Repeat the password: ")) << alSeen;
    EXPECT_EQ(write(alMaster, alSecret.data(), alSecret.size()), ssize_t(alSecret.size()));
    EXPECT_TRUE(ReadUntil(alMaster, alSeen, "added.")) << alSeen;
    EXPECT_EQ(ExitCode(alPid), 0);
    // An echo would come back on the master among the tool's own output, so searching everything
    // read there is enough.
    EXPECT_EQ(alSeen.find("tty-secret"), std::string::npos) << alSeen;
    termios alAfter{};
    // Both sides share one set of terminal settings, so they can still be read from the master
    // after the tool has ended.
    ASSERT_EQ(tcgetattr(alMaster, &alAfter), 0);
    EXPECT_NE(alAfter.c_lflag & ECHO, 0u) << "echo is on again";
    close(alMaster);

    // Logging in with the typed word shows that it was stored whole and without its line end.
    EXPECT_EQ(Tool({"list"}, "admin\ntty-secret\n").amCode, 0) << "the password typed is the administrator's";
}

TEST_F(UsersTool, WhileAPasswordIsAskedTheToolMakesNoCoreDump)
{
    Waiting alTool = StartWaiting({"add", "admin", "--administrator"}, "add");
    ASSERT_GT(alTool.amPid, 0);
    // Waiting for each prompt holds the tool at a known point: when the second one shows, it has
    // read the first password and is still running, so its limits can be read.
    ASSERT_TRUE(ReadUntil(alTool.amErr, alTool.amSeen, "New password: ")) << alTool.amSeen;
    ASSERT_TRUE(Send(alTool, "core-secret\n"));
    ASSERT_TRUE(ReadUntil(alTool.amErr, alTool.amSeen, "Repeat the password: ")) << alTool.amSeen;
    // The first password is held now.
    std::istringstream alLimits(ReadAll(fs::path("/proc") / std::to_string(alTool.amPid) / "limits"));
    // Takes the first word after the label, which is the soft limit. It stays empty when the line
    // is not found, and the comparison with "0" then fails instead of passing unnoticed.
    std::string alCoreSize;
    for (std::string alLine; std::getline(alLimits, alLine);)
        if (alLine.rfind("Max core file size", 0) == 0)
            std::istringstream(alLine.substr(std::string("Max core file size").size())) >> alCoreSize;
    EXPECT_EQ(alCoreSize, "0");
    ASSERT_TRUE(Send(alTool, "core-secret\n"));
    const ToolRun alRun = Finish(alTool);
    EXPECT_EQ(alRun.amCode, 0) << alRun.amErr;
    EXPECT_EQ(alRun.amOut, "User \"admin\" added.\n");
}

// Two administrators at two workstations, their logins arriving at one
// moment: each change and the checks it rests on are one transaction.
TEST_F(UsersTool, TwoAdministratorsAtOneMomentKeepAnAdministratorAndEveryChangeTheyWereTold)
{
    ASSERT_EQ(Tool({"add", "a1", "--administrator"}, "pw-1\npw-1\n").amCode, 0);
    // The first two lines are a1's login, the next two the password of a2.
    ASSERT_EQ(Tool({"add", "a2", "--administrator"}, "a1\npw-1\npw-2\npw-2\n").amCode, 0);
    ASSERT_EQ(Tool({"add", "anna"}, "a1\npw-1\nanna-pw\nanna-pw\n").amCode, 0);
    const CommittedView alTables((amSite / "data" / "twsqlite.db").string());
    // Keeps the three users with their password hashes, so that each round can restore them and
    // the same logins work again.
    alTables.Execute("CREATE TABLE SavedUser AS SELECT * FROM AccessUser");
    const auto alHolds = [&](const std::string& rxRight) {
        // Exactly one row is asked for, so a right stored twice would not count as held.
        return alTables.Count("AccessUserRight", "UserName = 'anna' AND RightName = '" + rxRight + "'") == 1;
    };
    const auto alExists = [&](const std::string& rxUser) {
        return alTables.Count("AccessUser", "Name = '" + rxUser + "'") == 1;
    };
    const struct
    {
        // In the first race each removes the other; if both succeeded, no administrator would be
        // left. The other two change different rights of the same user, where a change written
        // over the other's would be lost.
        std::vector<std::string> amByA1;
        std::vector<std::string> amByA2;
        // Anna's right before each round.
        const char* pmHeld;
        // Whether both may succeed: one who is removed no longer changes users.
        bool amBoth;
    } cgRaces[] = {
        {{"remove", "a2"}, {"remove", "a1"}, "TW_Jobs_Delete", false},
        {{"grant", "anna", "TW_Jobs_Print"}, {"grant", "anna", "TW_Samples_Measure"}, "TW_Jobs_Delete", true},
        {{"take", "anna", "TW_Jobs_Delete"}, {"grant", "anna", "TW_Jobs_Print"}, "TW_Jobs_Delete", true},
    };
    // Which tool gets in first is left to chance, so each race is run several times: three races
    // of ten rounds make thirty.
    constexpr int cgRounds = 10;
    for (const auto& rlRace : cgRaces)
        for (int alRound = 0; alRound < cgRounds; ++alRound)
        {
            SCOPED_TRACE(rlRace.amByA1.front() + " beside " + rlRace.amByA2.front() + ", round "
                         + std::to_string(alRound));
            // Each round starts from the same state, whatever the last one removed or gave. Rights
            // and groups are deleted before the users, and the users return before the right, so
            // no row names a user who is not there.
            alTables.Execute("DELETE FROM AccessUserRight; DELETE FROM AccessUserGroup; DELETE FROM AccessUser;"
                             " INSERT INTO AccessUser SELECT * FROM SavedUser;"
                             " INSERT INTO AccessUserRight (UserName, RightName) VALUES ('anna', '"
                             + std::string(rlRace.pmHeld) + "')");
            Waiting alFirst = StartWaiting(rlRace.amByA1, "a1");
            Waiting alSecond = StartWaiting(rlRace.amByA2, "a2");
            ASSERT_GT(alFirst.amPid, 0);
            ASSERT_GT(alSecond.amPid, 0);
            // Both wait for their login; then it arrives for both at once.
            ASSERT_TRUE(ReadUntil(alFirst.amErr, alFirst.amSeen, "Administrator: ")) << alFirst.amSeen;
            ASSERT_TRUE(ReadUntil(alSecond.amErr, alSecond.amSeen, "Administrator: ")) << alSecond.amSeen;
            // Both tools have already started and opened their input, so the time that takes no
            // longer separates them.
            ASSERT_TRUE(Send(alFirst, "a1\npw-1\n"));
            ASSERT_TRUE(Send(alSecond, "a2\npw-2\n"));
            // The two are finished in this order, but the second goes on working while the first
            // is waited for; its output is kept until it is read.
            const ToolRun alRuns[] = {Finish(alFirst), Finish(alSecond)};

            EXPECT_GE(alTables.Count("AccessUser", "Administrator <> 0 AND PasswordHash <> ''"), 1)
                << "an administrator with a password is left";
            int alDone = 0;
            for (int i = 0; i < 2; ++i)
            {
                const std::vector<std::string>& rlCommand = i == 0 ? rlRace.amByA1 : rlRace.amByA2;
                const ToolRun& rlRun = alRuns[i];
                if (rlRun.amCode != 0)
                {
                    EXPECT_EQ(rlRun.amOut, "") << "a refused change tells nothing done";
                    continue;
                }
                ++alDone;
                // What the run was told is in the tables.
                if (rlCommand.front() == "remove")
                {
                    // The tables are read after both tools have ended. The commands of a race
                    // concern different users or rights, so what one was told must still hold
                    // after the other's change.
                    EXPECT_EQ(rlRun.amOut, "User \"" + rlCommand[1] + "\" removed.\n");
                    EXPECT_FALSE(alExists(rlCommand[1])) << rlCommand[1];
                }
                else if (rlCommand.front() == "grant")
                {
                    EXPECT_EQ(rlRun.amOut, "Rights of \"anna\" given: " + rlCommand[2] + ".\n");
                    EXPECT_TRUE(alHolds(rlCommand[2])) << rlCommand[2];
                }
                else
                {
                    EXPECT_EQ(rlRun.amOut, "Rights of \"anna\" taken: " + rlCommand[2] + ".\n");
                    EXPECT_FALSE(alHolds(rlCommand[2])) << rlCommand[2];
                }
            }
            // Exactly one removal must succeed: had a1 removed a2, a2's own command would have to
            // be refused. In the other races both must succeed, so a change refused merely because
            // the other ran beside it fails the test as well.
            EXPECT_EQ(alDone, rlRace.amBoth ? 2 : 1) << alRuns[0].amErr << alRuns[1].amErr;
        }
}
