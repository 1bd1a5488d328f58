/*
 * Runs an Xvfb server and openbox as child processes, checks that both answer on the display, and
 * runs X utilities against it. Start repeats TryStart, which reads the display number from a pipe
 * and goes on through TakesConnections to ManagerRuns; all three return an empty string for
 * success or the text of what failed. They share amServer, amManager and amDisplay: Query needs
 * the display set, and Stop resets all three so that a failed attempt leaves nothing to the next.
 * The children are started by SpawnProcess, and their logs supply the failure texts.
 */
#include "PrivateScreen.h"

#include "tests/platform/util/WaitFor.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;

// Each step of a start (the display given, the first X connection, the window
// manager named) takes seconds on a loaded machine; past this it has failed.
// All starts together end within cgStarts.
constexpr auto cgStep = std::chrono::seconds(30);
constexpr auto cgStarts = std::chrono::seconds(120);
constexpr auto cgQuery = std::chrono::seconds(10);
constexpr auto cgPause = std::chrono::milliseconds(20);
constexpr int cgAttempts = 3;

// Inherited variables that would point a child at another display, session or bus.
const char* const cgForeignState[] = {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                                      "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_ID", "XDG_CONFIG_DIRS"};

// The first folder of PATH with an executable of that name wins; empty entries are skipped. The
// full path is needed because execve does no search of its own.
std::optional<std::string> FindProgram(const std::string& rxName)
{
    const char* plPath = getenv("PATH");
    std::istringstream alFolders(plPath ? plPath : "");
    for (std::string alFolder; std::getline(alFolders, alFolder, ':');)
        if (!alFolder.empty() && access((fs::path(alFolder) / rxName).c_str(), X_OK) == 0)
            return (fs::path(alFolder) / rxName).string();
    return std::nullopt;
}

// "HOME=/x" gives "HOME"; an entry without "=" is returned whole, as find then yields npos.
std::string NameOf(const std::string& rxEntry)
{
    return rxEntry.substr(0, rxEntry.find('='));
}

// "exit code 1", "signal 9".
std::string HowItEnded(int axStatus)
{
    if (WIFEXITED(axStatus))
        return "exit code " + std::to_string(WEXITSTATUS(axStatus));
    if (WIFSIGNALED(axStatus))
        return "signal " + std::to_string(WTERMSIG(axStatus));
    return "status " + std::to_string(axStatus);
}

// False once the child has ended; it is then reaped, rxHow says how and rxPid is -1.
bool StillRuns(pid_t& rxPid, std::string& rxHow)
{
    // waitpid takes -1 as any child and 0 as any child of the own process group, so such a value
    // would reap a different child.
    if (rxPid <= 0)
        return false;
    int alStatus = 0;
    const pid_t alEnded = waitpid(rxPid, &alStatus, WNOHANG);
    if (alEnded == 0)
        return true;
    // When waitpid itself fails, alStatus was never filled in and is not decoded.
    rxHow = alEnded == rxPid ? HowItEnded(alStatus) : "unknown end";
    // The system may give a reaped number to a new process. With -1 here, EndProcess does nothing
    // instead of signalling a stranger.
    rxPid = -1;
    return false;
}

// " within 30 s": how long a step waited before it gave up.
std::string Within(Clock::time_point axBegin)
{
    return " within " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - axBegin).count()) +
           " s";
}

// The last lines a child wrote, indented under its name.
std::string Said(const std::string& rxWho, const fs::path& rxLog)
{
    std::string alText = ReadAll(rxLog);
    // The tail is kept, as the last messages stand there: 4000 characters become "..." and the
    // final 1500.
    if (alText.size() > 1500)
        alText = "..." + alText.substr(alText.size() - 1500);
    if (alText.empty())
        return "\n    " + rxWho + " wrote nothing";
    std::string alIndented = "\n    " + rxWho + " wrote:";
    std::istringstream alLines(alText);
    for (std::string alLine; std::getline(alLines, alLine);)
        alIndented += "\n      " + alLine;
    return alIndented;
}

// The display number a server writes once it takes connections; empty with
// rxWhy when it ended first or gave none within the bound.
std::string ReadDisplay(int axFd, Clock::time_point axEnd, std::string& rxWhy)
{
    const auto alBegin = Clock::now();
    std::string alNumber;
    for (;;)
    {
        // Worked out anew on each turn, so neither signals nor single characters stretch the wait
        // beyond axEnd.
        const auto alLeft = std::chrono::duration_cast<std::chrono::milliseconds>(axEnd - Clock::now()).count();
        pollfd alPoll{axFd, POLLIN, 0};
        // A negative time would make poll wait without limit, so a bound already past counts as a
        // time-out.
        const int alReady = alLeft > 0 ? poll(&alPoll, 1, int(alLeft)) : 0;
        if (alReady < 0 && errno == EINTR)
            continue;
        if (alReady <= 0)
        {
            rxWhy = "Xvfb gave no display" + Within(alBegin);
            return {};
        }
        char alChar = 0;
        const ssize_t alRead = read(axFd, &alChar, 1);
        if (alRead < 0 && errno == EINTR)
            continue;
        if (alRead <= 0)
        {
            rxWhy = "Xvfb closed its display pipe without a display";
            return {};
        }
        if (alChar == '\n')
            return alNumber;
        // Six digits pass at most: the seventh meets a size of 6 and is refused. That also keeps
        // the socket path in OwnerOf, 16 characters and the number, well inside sun_path.
        if (alChar < '0' || alChar > '9' || alNumber.size() > 5)
        {
            rxWhy = "Xvfb gave no display number";
            return {};
        }
        alNumber += alChar;
    }
}

// The process serving the display's socket as a client reaches it (the
// abstract name first, then the file); -1 while none accepts.
pid_t OwnerOf(const std::string& rxNumber)
{
    const std::string alPath = "/tmp/.X11-unix/X" + rxNumber;
    for (const bool alAbstract : {true, false})
    {
        sockaddr_un alAddress{};
        alAddress.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte, which the zeroed address already holds, so the
        // path is copied one place further on.
        std::memcpy(alAddress.sun_path + (alAbstract ? 1 : 0), alPath.data(), alPath.size());
        // The extra 1 counts the leading zero of the abstract name or the closing zero of the
        // file's path. Abstract names are compared over their whole length, so it must be exact:
        // display 7 gives 17 characters and 18 bytes.
        const auto alLength = socklen_t(offsetof(sockaddr_un, sun_path) + alPath.size() + 1);
        // Non-blocking, so a server with a full queue makes connect fail at once rather than hold
        // the test.
        const int alSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (alSocket < 0)
            return -1;
        pid_t alOwner = -1;
        int alError = 0;
        if (connect(alSocket, reinterpret_cast<const sockaddr*>(&alAddress), alLength) == 0)
        {
            ucred alPeer{};
            socklen_t alSize = sizeof alPeer;
            if (getsockopt(alSocket, SOL_SOCKET, SO_PEERCRED, &alPeer, &alSize) == 0)
                alOwner = alPeer.pid;
        }
        else
            alError = errno;
        // The error was copied before this call, which may change errno.
        close(alSocket);
        // A client tries the file only when no server has the abstract name.
        if (alOwner > 0 || (alError != ENOENT && alError != ECONNREFUSED))
            return alOwner;
    }
    return -1;
}
} // namespace

pid_t SpawnProcess(const std::vector<std::string>& rxArguments, const std::vector<std::string>& rxSet, bool axInherit,
                   const fs::path& rxLog, const fs::path& rxErrors, int axKeep)
{
    // The entries of rxSet come first and win: "HOME=/t" here drops an inherited "HOME=/root".
    // Without axInherit the loop starts at null and adds nothing.
    std::vector<std::string> alEnvironment = rxSet;
    for (char** plEntry = axInherit ? environ : nullptr; plEntry && *plEntry; ++plEntry)
    {
        const std::string alName = NameOf(*plEntry);
        bool alDropped = false;
        for (const std::string& rlSet : rxSet)
            alDropped = alDropped || NameOf(rlSet) == alName;
        for (const char* plForeign : cgForeignState)
            alDropped = alDropped || alName == plForeign;
        if (!alDropped)
            alEnvironment.emplace_back(*plEntry);
    }
    // execve wants writable, null-ended pointer arrays. They point into these strings, so neither
    // alWords nor alEnvironment may change before the fork. All memory is prepared here because
    // the child of a threaded program must not allocate.
    std::vector<std::string> alWords = rxArguments;
    std::vector<char*> alArgv, alEnvp;
    for (std::string& rlWord : alWords)
        alArgv.push_back(rlWord.data());
    alArgv.push_back(nullptr);
    for (std::string& rlEntry : alEnvironment)
        alEnvp.push_back(rlEntry.data());
    alEnvp.push_back(nullptr);

    // A descriptor below 3 would be replaced by the standard streams first.
    const int alKeep = axKeep >= 0 && axKeep < 3 ? fcntl(axKeep, F_DUPFD_CLOEXEC, 3) : axKeep;
    const char* const plLog = rxLog.empty() ? nullptr : rxLog.c_str();
    const char* const plErrors = rxErrors.empty() ? nullptr : rxErrors.c_str();
    // Taken before the fork: if the test dies before the child's prctl call, no death signal
    // comes, but getppid then differs and the child leaves.
    const pid_t alParent = getpid();
    const pid_t alPid = fork();
    if (alPid == 0)
    {
        // Only calls a forked child may make. Asked to end when the test ends, also when it is killed.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != alParent)
            _exit(127);
        const int alFlags = O_WRONLY | O_CREAT | O_TRUNC;
        // Output is set before errors, since descriptor 2 copies 1 when no error file is given.
        // dup2 clears close-on-exec on its copy but does nothing for 3 onto 3, so there fcntl
        // clears the flag. A failed open gives -1, which makes dup2 fail too.
        if (dup2(open("/dev/null", O_RDONLY), 0) < 0 ||
            (plLog && (dup2(open(plLog, alFlags, 0600), 1) < 0 ||
                       dup2(plErrors ? open(plErrors, alFlags, 0600) : 1, 2) < 0)) ||
            (alKeep >= 0 && (alKeep == 3 ? fcntl(3, F_SETFD, 0) : dup2(alKeep, 3)) < 0))
            _exit(127);
        // Closes what the opens above left behind as well as the test's own descriptors; 3
        // survives only when one was to be kept.
        close_range(alKeep >= 0 ? 4 : 3, ~0U, 0);
        execve(alArgv[0], alArgv.data(), alEnvp.data());
        _exit(127);
    }
    // Closes only a duplicate made above; the caller's descriptor stays the caller's to close.
    if (alKeep != axKeep)
        close(alKeep);
    return alPid;
}

void EndProcess(pid_t& rxPid)
{
    // kill would take 0 as the whole process group and -1 as every process it may signal. The test
    // also lets Stop be called repeatedly.
    if (rxPid <= 0)
        return;
    kill(rxPid, SIGTERM);
    int alStatus = 0;
    EndsWithin(rxPid, std::chrono::seconds(10), alStatus);
    rxPid = -1;
}

PrivateScreen::PrivateScreen(fs::path axFolder) : amFolder(std::move(axFolder))
{
}

PrivateScreen::~PrivateScreen()
{
    Stop();
}

// Start relies on Xvfb and openbox being found, so it needs an empty answer here first.
std::string PrivateScreen::Missing()
{
    for (const char* plName : {"Xvfb", "openbox", "xdpyinfo", "xprop", "xwininfo"})
        if (!FindProgram(plName))
            return plName;
    return {};
}

bool PrivateScreen::Start(const std::string& rxSize, std::string& rxProblem)
{
    // A screen still running is ended first, or its process numbers would be overwritten and lost.
    Stop();
    rxProblem.clear();
    for (const char* plFolder : {"home", "run"})
    {
        fs::create_directories(amFolder / "screen" / plFolder);
        fs::permissions(amFolder / "screen" / plFolder, fs::perms::owner_all, fs::perm_options::replace);
    }
    // Set before the first attempt, because StepEnd measures each step against it.
    amUntil = Clock::now() + cgStarts;
    for (int alAttempt = 1; alAttempt <= cgAttempts && Clock::now() < amUntil; ++alAttempt)
    {
        const std::string alWhy = TryStart(rxSize, alAttempt);
        if (alWhy.empty())
            return true;
        // The texts add up, so a start that succeeds on the third attempt still leaves the two
        // earlier failures in rxProblem.
        rxProblem += "start " + std::to_string(alAttempt) + " of " + std::to_string(cgAttempts) + ": " + alWhy + "\n";
        Stop();
    }
    return false;
}

void PrivateScreen::Stop()
{
    // openbox is a client of the server; in the other order it would lose its connection before
    // being asked to end.
    EndProcess(amManager);
    EndProcess(amServer);
    amDisplay.clear();
}

std::chrono::steady_clock::time_point PrivateScreen::StepEnd() const
{
    // With 10 s left of all starts, a step gets 10 s and not its usual 30.
    return std::min(Clock::now() + cgStep, amUntil);
}

std::vector<std::string> PrivateScreen::Environment() const
{
    const char* plPath = getenv("PATH");
    const fs::path alHome = amFolder / "screen" / "home";
    std::vector<std::string> alEnvironment = {
        std::string("PATH=") + (plPath ? plPath : "/usr/bin:/bin"), "HOME=" + alHome.string(),
        "XDG_CONFIG_HOME=" + (alHome / "config").string(), "XDG_CACHE_HOME=" + (alHome / "cache").string(),
        "XDG_DATA_HOME=" + (alHome / "data").string(), "XDG_RUNTIME_DIR=" + (amFolder / "screen" / "run").string()};
    // Xvfb itself is started without DISPLAY, since the number is known only after the server has
    // given it.
    if (!amDisplay.empty())
        alEnvironment.push_back("DISPLAY=" + amDisplay);
    return alEnvironment;
}

std::string PrivateScreen::TryStart(const std::string& rxSize, int axAttempt)
{
    // The attempt's number keeps a retry from emptying the log of the start before it.
    const fs::path alServerLog = amFolder / "screen" / ("xvfb-" + std::to_string(axAttempt) + ".log");
    const fs::path alManagerLog = amFolder / "screen" / ("openbox-" + std::to_string(axAttempt) + ".log");
    int alReady[2];
    if (pipe(alReady) != 0)
        return std::string("no pipe for the display: ") + std::strerror(errno);
    fcntl(alReady[0], F_SETFD, FD_CLOEXEC);
    // Without a reset when its last client leaves, the probe's leaving does not regenerate the server.
    amServer = SpawnProcess({*FindProgram("Xvfb"), "-displayfd", "3", "-screen", "0", rxSize, "-nolisten", "tcp",
                             "-noreset"},
                            Environment(), false, alServerLog, {}, alReady[1]);
    // The server now holds the only write end, so its end shows up in ReadDisplay as end of file,
    // not as a time-out.
    close(alReady[1]);
    std::string alWhy;
    const std::string alNumber = amServer > 0 ? ReadDisplay(alReady[0], StepEnd(), alWhy) : std::string();
    close(alReady[0]);
    if (amServer <= 0)
        return "Xvfb did not start";
    if (alNumber.empty())
        return alWhy + Said("Xvfb", alServerLog);
    amDisplay = ":" + alNumber;
    // Called ahead of the checks, so they meet whatever the callee did to the server or its
    // display.
    if (amOnDisplay)
        amOnDisplay(amServer, amDisplay);
    if (std::string alFailed = TakesConnections(alNumber, alServerLog); !alFailed.empty())
        return alFailed;
    amManager = SpawnProcess({*FindProgram("openbox"), "--sm-disable"}, Environment(), false, alManagerLog);
    if (amManager <= 0)
        return "openbox did not start";
    return ManagerRuns(alServerLog, alManagerLog);
}

// Empty once an X client is served on the display by this server.
std::string PrivateScreen::TakesConnections(const std::string& rxNumber, const fs::path& rxLog)
{
    const pid_t alServer = amServer;
    const auto alBegin = Clock::now(), alEnd = StepEnd();
    for (;;)
    {
        const pid_t alOwner = OwnerOf(rxNumber);
        // Asked after the socket: an owner seen while this server still runs is this server.
        if (std::string alHow; !StillRuns(amServer, alHow))
            return "Xvfb ended (" + alHow + ") after it gave display " + amDisplay + Said("Xvfb", rxLog);
        // Waiting cannot cure a display served by another process, so this attempt ends at once
        // and Start may try again.
        if (alOwner > 0 && alOwner != alServer)
            return "display " + amDisplay + " is served by process " + std::to_string(alOwner) +
                   ", not by this Xvfb (" + std::to_string(alServer) + ")";
        // An accepted socket alone is not enough: xdpyinfo must complete a real X exchange and end
        // with 0.
        if (alOwner == alServer && Query({"xdpyinfo"}).amDone)
            return {};
        // Tested after the try, so at least one query is possible even with little time left.
        if (Clock::now() > alEnd)
            return "display " + amDisplay + " took no X connection" + Within(alBegin) +
                   Said("xdpyinfo", amFolder / "screen" / "query.err") + Said("Xvfb", rxLog);
        std::this_thread::sleep_for(cgPause);
    }
}

// Empty once openbox names itself on the root window.
std::string PrivateScreen::ManagerRuns(const fs::path& rxServerLog, const fs::path& rxLog)
{
    const auto alBegin = Clock::now(), alEnd = StepEnd();
    for (;;)
    {
        std::string alHow;
        // The server is asked first, because its end takes openbox down too and would otherwise be
        // reported as openbox's failure.
        if (!StillRuns(amServer, alHow))
            return "Xvfb ended (" + alHow + ") on display " + amDisplay + " before openbox ran" +
                   Said("Xvfb", rxServerLog) + Said("openbox", rxLog);
        if (!StillRuns(amManager, alHow))
            return "openbox ended (" + alHow + ") on display " + amDisplay + Said("openbox", rxLog);
        // The printed text decides, not the exit code: the window id appears only once a window
        // manager has set the property.
        if (Query({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).amOut.find("window id") != std::string::npos)
            return {};
        if (Clock::now() > alEnd)
            return "openbox did not name itself on the root window of " + amDisplay + Within(alBegin) +
                   Said("openbox", rxLog);
        std::this_thread::sleep_for(cgPause);
    }
}

ScreenQuery PrivateScreen::Query(std::vector<std::string> axArguments) const
{
    ScreenQuery alQuery;
    const std::optional<std::string> alProgram = FindProgram(axArguments.at(0));
    if (amDisplay.empty() || !alProgram)
        return alQuery;
    axArguments[0] = *alProgram;
    // The display goes right behind the program, ahead of its own words: "xprop -root" becomes
    // "xprop -display :5 -root".
    axArguments.insert(axArguments.begin() + 1, {"-display", amDisplay});
    // Each query overwrites the same two files, so two must not run at once on one screen.
    // TakesConnections quotes the last error file when it gives up.
    const fs::path alOut = amFolder / "screen" / "query.out", alErr = amFolder / "screen" / "query.err";
    pid_t alPid = SpawnProcess(axArguments, Environment(), false, alOut, alErr);
    if (alPid <= 0)
        return alQuery;
    int alStatus = 0;
    // A query that times out or ends with another code still returns its output, with amDone
    // false.
    alQuery.amDone = EndsWithin(alPid, cgQuery, alStatus) && WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0;
    alQuery.amOut = ReadAll(alOut);
    alQuery.amErr = ReadAll(alErr);
    return alQuery;
}
