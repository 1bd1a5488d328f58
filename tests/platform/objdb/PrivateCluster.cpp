/*
 * Sets up a PostgreSQL server in a temporary folder from the installed server programs and
 * controls it through child processes. The constructor works in a fixed order: hand over the
 * folder, run initdb, write the settings, start the server, and then form the connection text that
 * the queries here use. Run is the one way to the server programs; it waits for the child and
 * turns a failure into an exception that carries the program's log. Starting, stopping and
 * restarting leave the waiting to pg_ctl, whereas a crash has no program to wait for and is
 * watched by polling.
 */
#include "PrivateCluster.h"

#include "platform/base/NumberText.h"
#include "platform/objdb/PGConnection.h"
#include "tests/platform/util/WaitFor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const char* const cgServerUser = "postgres";

// The folder of the server programs, empty when they are not installed.
std::string ServerPrograms()
{
    // With the error code passed in, a missing folder gives an empty loop instead of an exception,
    // and so an empty result.
    std::error_code alError;
    std::vector<std::filesystem::path> alFound;
    for (const auto& rlEntry : std::filesystem::directory_iterator("/usr/lib/postgresql", alError))
    {
        const std::filesystem::path alBin = rlEntry.path() / "bin";
        if (access((alBin / "initdb").c_str(), X_OK) == 0 && access((alBin / "pg_ctl").c_str(), X_OK) == 0)
            alFound.push_back(alBin);
    }
    // The newest version, where several are installed.
    return alFound.empty() ? std::string() : std::max_element(alFound.begin(), alFound.end())->string();
}

std::string UserName()
{
    // The effective user counts, as it does for the root checks below. The entry lies in static
    // storage of the C library, so the name is copied out at once.
    const passwd* plUser = getpwuid(geteuid());
    return plUser ? plUser->pw_name : "root";
}

// A file that cannot be read gives an empty text, so building an error message does not itself
// fail.
std::string Log(const std::string& rxPath)
{
    std::ifstream alFile(rxPath);
    std::ostringstream alText;
    alText << alFile.rdbuf();
    return alText.str();
}
} // namespace

std::string PrivateCluster::Unavailable()
{
    if (ServerPrograms().empty())
        return "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
    if (geteuid() == 0 && !getpwnam(cgServerUser))
        return "the server refuses to run as root and there is no user \"postgres\" to run it";
    return "";
}

std::unique_ptr<PrivateCluster> PrivateCluster::StartOrSkip()
{
    const std::string alWhy = Unavailable();
    if (alWhy.empty())
        return std::make_unique<PrivateCluster>();
    // GTEST_SKIP returns without a value, which a function returning a pointer cannot do, so a
    // lambda takes that return. The skip therefore does not leave the calling test: the caller has
    // to check for null and return.
    [&] { GTEST_SKIP() << "no cluster of the test's own: " << alWhy; }();
    return nullptr;
}

PrivateCluster::PrivateCluster()
{
    // The server's user reaches the socket and data folders.
    chmod(amFolder.Path().c_str(), 0755);
    // Has to come before initdb, which runs as the server's user and creates the data folder
    // inside this one.
    if (geteuid() == 0)
    {
        const passwd* plServer = getpwnam(cgServerUser);
        if (!plServer || chown(amFolder.Path().c_str(), plServer->pw_uid, plServer->pw_gid) != 0)
            throw std::runtime_error("cannot give the cluster folder to the server's user");
    }
    amData = amFolder.File("data");
    // The database superuser is named after the user running the test. Run as root, the server
    // belongs to "postgres" while the sessions log in as "root".
    const std::string alUser = UserName();
    Run("initdb", {"-D", amData, "-U", alUser, "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"});
    // The server's options stay in the data folder for the restarts.
    std::ofstream(amData + "/postgresql.auto.conf", std::ios::app)
        << "listen_addresses = ''\nunix_socket_directories = '" << amFolder.Path() << "'\nfsync = off\n";
    // Only now, because the addresses and the socket folder are read when the server starts. The
    // empty listen_addresses turns TCP off, so no port can clash with another server.
    Start();
    // libpq takes a host that is an absolute path as the folder of the server's socket.
    amServer = "host=" + amFolder.Path() + " user=" + alUser + " dbname=postgres";
}

PrivateCluster::~PrivateCluster()
{
    // A destructor must not throw, and pg_ctl reports a failure when the server is already
    // stopped, as after a call of Stop().
    try
    {
        Run("pg_ctl", {"-D", amData, "-m", "immediate", "-w", "stop"});
    }
    catch (const std::exception&)
    {
    }
}

void PrivateCluster::Restart()
{
    Run("pg_ctl", {"-D", amData, "-l", amFolder.File("server.log"), "-m", "fast", "-w", "restart"});
}

void PrivateCluster::CrashOneProcess()
{
    // After a killed backend the server ends its other processes and starts new ones, the
    // checkpointer among them. A changed start time thus proves that the crash was handled; a mere
    // connection could still succeed before the server has noticed it.
    const char* const cgCheckpointerStart =
        "SELECT backend_start::text FROM pg_stat_activity WHERE backend_type = 'checkpointer'";
    PGConnection alVictim(amServer);
    const std::string alBefore = alVictim.Query(cgCheckpointerStart).amRows.at(0).at(0).value_or("");
    // The process killed is the one serving alVictim, which is of no use after this.
    const std::string alPid = alVictim.Query("SELECT pg_backend_pid()").amRows.at(0).at(0).value_or("0");
    if (kill(pid_t(NumberText::ToInt(alPid).value_or(0)), SIGKILL) != 0)
        throw std::runtime_error("cannot kill the server process " + alPid);
    const bool alBack = WaitFor([&] {
        try
        {
            // While the server recovers, connecting throws, which counts as "not yet". The same
            // goes for a moment in which no checkpointer is listed.
            PGConnection alNew(amServer);
            const SQLResult alStart = alNew.Query(cgCheckpointerStart);
            return !alStart.amRows.empty() && alStart.amRows.front().at(0).value_or("") != alBefore;
        }
        catch (const DBServerException&)
        {
            return false;
        }
    });
    if (!alBack)
        throw std::runtime_error("the server did not come back after a crash: " + Log(amFolder.File("server.log")));
}

bool PrivateCluster::IsJobLockedByALiveSession(int axJobID) const
{
    // A process number can be given out again, so the start time has to match too. A row left by
    // an ended session finds no partner in the join, even if a new session has the same number.
    PGConnection alView(amServer);
    return !alView
                .Query("SELECT 1 FROM RowLock JOIN pg_stat_activity ON pg_stat_activity.pid = RowLock.Pid"
                       " AND backend_start::text = ProcessStart WHERE TableName = 'Job' AND RowID = ?",
                       {axJobID})
                .amRows.empty();
}

void PrivateCluster::Stop()
{
    Run("pg_ctl", {"-D", amData, "-m", "fast", "-w", "stop"});
}

void PrivateCluster::Start()
{
    Run("pg_ctl", {"-D", amData, "-l", amFolder.File("server.log"), "-w", "start"});
}

void PrivateCluster::Run(const std::string& rxProgram, const std::vector<std::string>& rxArguments) const
{
    // One log for each program, opened for appending, so a failure message also shows the output
    // of its earlier runs.
    const std::string alLog = amFolder.File(rxProgram + ".log");
    std::vector<std::string> alWords;
    if (geteuid() == 0)
        alWords = {"runuser", "-u", cgServerUser, "--"};
    alWords.push_back(ServerPrograms() + "/" + rxProgram);
    alWords.insert(alWords.end(), rxArguments.begin(), rxArguments.end());
    // These pointers lead into the strings of alWords, which must stay unchanged until the exec.
    // The list is built before the fork and ends in the null that execvp requires.
    std::vector<char*> alArgv;
    for (std::string& rlWord : alWords)
        alArgv.push_back(rlWord.data());
    alArgv.push_back(nullptr);
    const pid_t alChild = fork();
    if (alChild < 0)
        throw std::runtime_error("fork failed");
    if (alChild == 0)
    {
        const int alOut = open(alLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (alOut >= 0)
        {
            dup2(alOut, STDOUT_FILENO);
            dup2(alOut, STDERR_FILENO);
        }
        // execvp returns only when it fails. _exit then leaves without the parent's exit handlers
        // and without writing its buffered output twice; the parent sees 127 as a failure.
        execvp(alArgv.front(), alArgv.data());
        _exit(127);
    }
    int alStatus = 0;
    // A signal can interrupt the wait; without the retry the child's status would be read before
    // it is set.
    while (waitpid(alChild, &alStatus, 0) < 0 && errno == EINTR)
    {
    }
    // A child ended by a signal has no exit code, so it is tested apart and counts as failed too.
    if (!WIFEXITED(alStatus) || WEXITSTATUS(alStatus) != 0)
        throw std::runtime_error(rxProgram + " failed: " + Log(alLog));
}
