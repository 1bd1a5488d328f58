/*
 * Turns one line of text into a driver operation and its reply. RunTextCommand takes the session
 * lock, splits the line into a Call, finds the keyword's number and lets Run carry it out. The
 * Outcome then decides: the Call's reply goes back, its line goes to the instrument, or the reply
 * is emptied. "GetProgress" and "Abort" are answered before the lock is taken, because the worker
 * holds it for its whole run. Start hands a long operation to that worker, which shares its two
 * arguments with the caller under agWorkerMutex and reports through the session's progress value
 * and running flag.
 */
#include "driver/TextCommands.h"

#include "driver/CInstrument.h"
#include "driver/CertificationProfile.h"
#include "driver/CommandScripts.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverTexts.h"
#include "driver/InstrumentBackup.h"
#include "driver/InstrumentFiles.h"
#include "driver/KivexExports.h"
#include "driver/ScreenImage.h"
#include "platform/mfc/CWinThread.h"
#include "platform/base/Clock.h"
#include "platform/base/NumberText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <strings.h>
#include <chrono>
#include <thread>

namespace Kivex
{
namespace
{
constexpr int COMMAND_MS = 3000;
constexpr int LONG_COMMAND_MS = 5000;
// Limits command text and data together in SystemConfig. "System Config Upgrade |" takes 23 bytes,
// which leaves 9571 bytes of data, or 19142 hex digits.
constexpr std::size_t PAYLOAD_MAX = 9594;
// The screen header has three digits for each side. A side of 1000 would make "1000x240", which
// fills all 8 bytes and pushes out the closing zero.
constexpr int MAX_SCREEN_SIDE = 999;

enum class Outcome
{
    // The reply in the Call is the answer.
    DONE,
    // The Call's line goes to the instrument, and the instrument's data is the answer.
    PASS,
    // The answer is empty, whatever the Call's reply held.
    FAILED,
};

std::string Lower(std::string axText)
{
    // The cast matters: tolower is undefined for a negative char other than EOF, which a byte
    // above 127 can be.
    for (char& c : axText)
        c = char(std::tolower((unsigned char)c));
    return axText;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == ';';
}

// The words of one line and what the keyword is doing with it.
struct Call
{
    // Sent as it stands on PASS, so a keyword may replace it first, as "fileinfo" does.
    std::string amLine;
    std::string amWords[4];
    std::string amRest; // after the first word and the one separator behind it
    std::string amReply = "<00>";
    // Set by a keyword that left a menu open; RunTextCommand then closes it after success and
    // failure alike.
    bool amMenuOpened = false;
    CInstrument& rmSession = TheInstrument();

    // n runs from 0 to 3. A word the line does not have is empty, which Required turns into a
    // failure.
    const std::string& Word(int n) const { return amWords[n]; }
};

// Takes up to four words and ignores further ones, except in amRest. "Backup;/a b" gives "backup",
// "/a" and "b", with "/a b" as the rest. Only the first word is lowered, since the others may be
// names or paths.
Call Split(const std::string& rxLine)
{
    Call alCall;
    alCall.amLine = rxLine;
    std::size_t alAt = 0;
    for (int n = 0; n < 4; ++n)
    {
        while (alAt < rxLine.size() && IsSeparator(rxLine[alAt]))
            ++alAt;
        if (alAt >= rxLine.size())
            break;
        std::size_t alEnd = alAt;
        while (alEnd < rxLine.size() && !IsSeparator(rxLine[alEnd]))
            ++alEnd;
        alCall.amWords[n] = rxLine.substr(alAt, alEnd - alAt);
        // Only one separator is dropped, so a second blank behind the keyword stays at the front
        // of the rest.
        if (n == 0)
            alCall.amRest = alEnd < rxLine.size() ? rxLine.substr(alEnd + 1) : std::string();
        alAt = alEnd;
    }
    alCall.amWords[0] = Lower(alCall.amWords[0]);
    return alCall;
}

// The words split at blanks only.
std::vector<std::string> BlankWords(const std::string& rxLine, std::size_t axCount, std::string& rxRest)
{
    std::vector<std::string> alWords;
    std::size_t alAt = 0;
    while (alWords.size() < axCount)
    {
        while (alAt < rxLine.size() && rxLine[alAt] == ' ')
            ++alAt;
        if (alAt >= rxLine.size())
            break;
        // find gives npos for the last word; the minimum turns that into the line's end, so that
        // alAt stays a valid position.
        const std::size_t alEnd = std::min(rxLine.find(' ', alAt), rxLine.size());
        alWords.push_back(rxLine.substr(alAt, alEnd - alAt));
        alAt = alEnd;
    }
    // The rest keeps its blanks and semicolons: four words of "File Get A b /x y;z" leave "/x
    // y;z". It is empty when the line ends with the last word.
    rxRest = alAt < rxLine.size() ? rxLine.substr(alAt + 1) : std::string();
    return alWords;
}

// A keyword's number is its place in the list, and the case labels in Run depend on it: a name put
// in the middle would shift all behind it. Names are in lower case without blanks, because
// KeywordNumber looks them up that way. The table is built once, at the first call.
const std::map<std::string, int>& KeywordTable()
{
    static const std::map<std::string, int> agTable = [] {
        const char* clNames[] = {
            "test", "setlanguage", "getangles", "getwavelengths", "getanglevalue", "getwavelengthvalue",
            "connect", "disconnect", "measure", "getspectraldata", "setconfiguration", "getattributes",
            "getsignature", "setcontext", "status", "setauditrixmode", "enableauditrix", "storeprofile",
            "configure", "uicalibrate", "calibrate", "paramget", "paramset", "sampleget", "sampleset",
            "libraryclear", "libraryget", "startlibraries", "addlibrary", "transmitlibraries", "getlibrary",
            "filelist", "fileget", "fileset", "backup", "restore", "fileinfo", "getavailablesettings",
            "getsettingoptions", "getoption", "setoption", "jobtemplateget", "startjobs", "addjob",
            "transmitjobs", "toolclear", "userprofileclear", "userprofileget", "userprofilelist", "jobget",
            "screenbitmap", "menugo", "instrumentget", "setclosedshoemode", "start", "getprogress", "abort",
            "systemconfig", "readytomeasure", "systemtest", "systemreset", "systemresettofactory"};
        std::map<std::string, int> alTable;
        for (int i = 0; i < int(std::size(clNames)); ++i)
            alTable[clNames[i]] = i;
        return alTable;
    }();
    return agTable;
}

// Sets code and text for the three codes listed; any other code leaves the error state as it was.
void SetCommandError(int axCode)
{
    switch (axCode)
    {
    case KIVEX_ERR_MISSING_ARGUMENTS:
        SetDriverError(axCode, "FAILED Execute: Missing Arguments");
        break;
    case KIVEX_ERR_INVALID_ARGUMENT:
        SetDriverError(axCode, "FAILED Execute: Invalid Argument");
        break;
    case KIVEX_ERR_INVALID_COMMAND:
        SetDriverError(axCode, "FAILED Execute: Invalid Command");
        break;
    default:
        break;
    }
}

// A keyword's own failure with one of the interpreter's codes.
struct CommandFailure
{
    // RunTextCommand catches it and hands it to SetCommandError.
    int amCode;
};

// Gives back the reference it was given, so the result lives only as long as the argument. The
// callers pass strings held by their Call.
const std::string& Required(const std::string& rxWord)
{
    if (rxWord.empty())
        throw CommandFailure{KIVEX_ERR_MISSING_ARGUMENTS};
    return rxWord;
}

// True when DoCommand returns 0. SystemConfig passes the command's full length as axCount; the
// other callers leave it 0.
bool Send(Call& rxCall, const std::string& rxCommand, std::string& rxReply, int axTimeoutMs = COMMAND_MS,
          int axCount = 0)
{
    return rxCall.rmSession.DoCommand(rxCommand, rxReply, axTimeoutMs, axCount) == 0;
}

// An empty reply would read as a failure, so a command that worked without data answers with one
// blank.
std::string DataOrBlank(const std::string& rxReply)
{
    const std::string alData = GetReplyData(rxReply);
    return alData.empty() ? " " : alData;
}

// The worker's operation and arguments.
std::mutex agWorkerMutex;
// Start writes both under agWorkerMutex and the worker copies them under it. The operation's
// number travels separately, in the thread's function.
std::string agWorkerFirst, agWorkerSecond;
// The worker's thread, joined before the next starts and when the driver ends.
CWinThread agWorker;

// Despite its name it returns 1 on success and 0 on failure, as the worker expects of its
// operations. A failure that left no error code is given "Invalid Command".
int FailedLibraryDownload(CInstrument& rxSession, const std::string& rxName, const std::string& rxPath)
{
    if (rxSession.GetLibrary(rxName, rxPath))
        return 1;
    if (DriverErrorCode() == 0)
        SetCommandError(KIVEX_ERR_INVALID_COMMAND);
    return 0;
}

// The worker thread's body. It takes the session lock itself, and has to wait for it at first,
// since the Start that launched it still runs under its caller's lock. Progress ends at 100 for
// success and at -1 for failure.
void ExecuteWorkerProc(int axOperation)
{
    CInstrument& rlSession = TheInstrument();
    if (!rlSession.Lock(SESSION_LOCK_MS))
    {
        // Without the lock nothing has run, but the flag must still be cleared, or later commands
        // would keep finding an operation in progress.
        rlSession.SetProgressValue(-1);
        rlSession.SetWorkerRunning(false);
        return;
    }
    std::string alFirst, alSecond;
    {
        std::lock_guard alLock(agWorkerMutex);
        alFirst = agWorkerFirst;
        alSecond = agWorkerSecond;
    }
    rlSession.SetProgressValue(0);
    Kivex::PrivateErrorState alErrors;
    int alResult = 0;
    try
    {
        // The numbers are the positions in Start's clOperations. An operation returns nonzero for
        // success.
        switch (axOperation)
        {
        case 0: alResult = rlSession.TransmitJobs(); break;
        case 1: alResult = FailedLibraryDownload(rlSession, alFirst, alSecond); break;
        case 2: alResult = Backup(rlSession, alFirst); break;
        case 3: alResult = Restore(rlSession, alFirst); break;
        default: break;
        }
    }
    catch (...)
    {
        // An exception that got past here would skip the steps below and leave the running flag
        // set and the session locked.
        SetDriverError(KIVEX_ERR_UNKNOWN, "FAILED Execute: UNKNOWN Error");
        alResult = 0;
    }
    // The errors are published on failure only.
    if (!alResult)
        alErrors.Publish();
    // The final progress comes before the flag, so whoever sees the worker idle also finds its
    // result. The lock goes last: a command let through by the cleared flag still waits for it.
    rlSession.SetProgressValue(alResult ? 100 : -1);
    rlSession.SetWorkerRunning(false);
    rlSession.Unlock();
}

// Runs under the caller's session lock and returns as soon as the thread is started. "<00>"
// therefore means started, not finished.
Outcome Start(Call& rxCall)
{
    // The order must match the switch in ExecuteWorkerProc.
    static const char* clOperations[] = {"transmitlibraries", "getlibrary", "backup", "restore"};
    const std::string alName = Lower(Required(rxCall.Word(1)));
    int alOperation = -1;
    for (int i = 0; i < 4; ++i)
        if (alName == clOperations[i])
            alOperation = i;
    if (alOperation < 0)
        throw CommandFailure{KIVEX_ERR_INVALID_ARGUMENT};
    CInstrument& rlSession = rxCall.rmSession;
    // An abort left from before would otherwise end the new run at once.
    rlSession.RequestAbort(false);
    rlSession.SetProgressValue(0);
    {
        std::lock_guard alLock(agWorkerMutex);
        agWorkerFirst = rxCall.Word(2);
        agWorkerSecond = rxCall.Word(3);
    }
    // The last run has marked itself done; its thread is only ending.
    agWorker.Join();
    // Busy before the caller's lock is freed, so that nobody slips in.
    rlSession.SetWorkerRunning(true);
    // No thread will clear the flag or set the progress when the start fails, so both are put
    // right here.
    if (!agWorker.Start([alOperation] { ExecuteWorkerProc(alOperation); }))
    {
        rlSession.SetWorkerRunning(false);
        rlSession.SetProgressValue(-1);
        throw CommandFailure{KIVEX_ERR_UNKNOWN};
    }
    return Outcome::DONE;
}

// Negative progress, the worker's mark for failure, gives an empty reply.
std::string ProgressReply()
{
    const double alProgress = TheInstrument().GetProgress();
    if (alProgress < 0)
        return {};
    return NumberText::Decimals(alProgress, 2);
}

Outcome ScreenBitmap(Call& rxCall)
{
    rxCall.amReply = ScreenBitmapReply(rxCall.rmSession, COMMAND_MS);
    return rxCall.amReply.empty() ? Outcome::FAILED : Outcome::DONE;
}

// Two digits make one byte: "4A6f" gives 0x4A and 0x6F. An odd length or another character gives
// false, and rxBytes may then hold the bytes read so far. Empty text is valid and gives no bytes.
bool ReadHex(const std::string& rxText, std::string& rxBytes)
{
    if (rxText.size() % 2 != 0)
        return false;
    rxBytes.clear();
    for (std::size_t i = 0; i < rxText.size(); i += 2)
    {
        // Both characters are checked first because stoi would accept a sign or a blank in front,
        // such as "+4".
        if (!std::isxdigit((unsigned char)rxText[i]) || !std::isxdigit((unsigned char)rxText[i + 1]))
            return false;
        rxBytes += char(std::stoi(rxText.substr(i, 2), nullptr, 16));
    }
    return true;
}

// Handles only "upgrade" and "library", whose data comes as hex text and is sent as raw bytes;
// other kinds go to the instrument unchanged.
Outcome SystemConfig(Call& rxCall)
{
    const std::string alKind = Lower(rxCall.Word(2));
    if (alKind != "upgrade" && alKind != "library")
        return Outcome::PASS;
    std::string alBytes;
    const std::string alCommand =
        std::string(alKind == "upgrade" ? "System Config Upgrade" : "System Config Library") + " |";
    if (!ReadHex(Required(rxCall.Word(3)), alBytes) || alCommand.size() + alBytes.size() > PAYLOAD_MAX)
        throw CommandFailure{KIVEX_ERR_INVALID_ARGUMENT};
    std::string alReply;
    if (!Send(rxCall, alCommand + alBytes, alReply, LONG_COMMAND_MS, int(alCommand.size() + alBytes.size())))
        return Outcome::FAILED;
    if (alKind == "upgrade")
    {
        // The reset may change the error state, so the upgrade's own code and text are kept and
        // put back.
        const int alCode = DriverErrorCode();
        const std::string alText = DriverErrorText();
        rxCall.rmSession.SendReset("System Reset");
        SetDriverError(alCode, alText);
    }
    return Outcome::DONE;
}

// Clears one library, or the jobs for "ALL" in any case. The instrument is brought to SYNC_SCREEN
// first if it is not there.
Outcome LibraryClear(Call& rxCall)
{
    const std::string& rlName = Required(rxCall.Word(2));
    std::string alReply;
    if (!Send(rxCall, "Menu Get", alReply))
        return Outcome::FAILED;
    if (GetReplyData(alReply) != "SYNC_SCREEN")
    {
        if (!Send(rxCall, "Menu Go Sync", alReply))
            return Outcome::FAILED;
        // Set only when the menu was opened here, so a sync screen that was already up is left
        // open.
        rxCall.amMenuOpened = true;
    }
    if (strcasecmp(rlName.c_str(), "ALL") == 0)
        return rxCall.rmSession.ClearJobs() ? Outcome::DONE : Outcome::FAILED;
    if (!Send(rxCall, "Library Select " + rlName, alReply) || !Send(rxCall, "Standard Get Count", alReply))
        return Outcome::FAILED;
    // Text that is no number counts as 0, and a negative count is raised to 0.
    const long alCount = std::max(0L, std::strtol(GetReplyData(alReply).c_str(), nullptr, 10));
    // Allows 30 ms for each standard, between 3 seconds and 10 minutes: 50 standards get 3000 ms,
    // 500 get 15000 and 30000 get 600000.
    const long alTimeout = std::min(600000L, std::max(long(COMMAND_MS), 30L * alCount));
    return Send(rxCall, "Library Clear " + rlName, alReply, int(alTimeout)) ? Outcome::DONE : Outcome::FAILED;
}

// On a host's thread Abort ends a "File Get", a "File Set", a backup or a
// restore between two chunks, as the worker's abort ends its own; an abort asked for before
// it began does not.
class HostWork
{
public:
    // With a worker running, the flags are left alone: clearing the abort request here would
    // cancel one meant for the worker.
    explicit HostWork(CInstrument& rxSession) : rmSession(rxSession), amOnHost(!rxSession.WorkerRunning())
    {
        if (amOnHost)
        {
            rmSession.RequestAbort(false);
            rmSession.SetHostWorkRunning(true);
        }
    }
    ~HostWork()
    {
        if (amOnHost)
            rmSession.SetHostWorkRunning(false);
    }
    // A copy's destructor would clear the flag while the work still runs.
    HostWork(const HostWork&) = delete;
    HostWork& operator=(const HostWork&) = delete;

private:
    CInstrument& rmSession;
    // Decided once, so the destructor undoes just what the constructor did, even if the worker's
    // state has changed since.
    const bool amOnHost;
};

// Expects the keyword as two words, two arguments and then the path. Splitting at blanks only lets
// the path contain blanks and semicolons.
Outcome FileTransfer(Call& rxCall, bool axPut)
{
    std::string alPath;
    const std::vector<std::string> alWords = BlankWords(rxCall.amLine, 4, alPath);
    if (alWords.size() < 4 || alPath.empty())
        throw CommandFailure{KIVEX_ERR_MISSING_ARGUMENTS};
    CInstrument& rlSession = rxCall.rmSession;
    // Must be a named object: a temporary would end before the transfer begins.
    const HostWork alWork(rlSession);
    if (axPut)
        return FilePut(rlSession, alWords[2], alWords[3], alPath) ? Outcome::DONE : Outcome::FAILED;
    return FileGet(rlSession, alWords[2], alWords[3], alPath) ? Outcome::DONE : Outcome::FAILED;
}

Outcome ListFiles(Call& rxCall)
{
    // Filled in place, so the list remains in LastFileList after the reply is made.
    std::vector<std::string>& rlList = LastFileList();
    if (!FileList(rxCall.rmSession, rxCall.Word(2), rlList))
        return Outcome::FAILED;
    std::string alReply;
    // Each group of 16 starts on a new line: with 17 files, the first and the last follow a line
    // break and the others a blank.
    for (std::size_t i = 0; i < rlList.size(); ++i)
        alReply += (i % 16 == 0 ? "\r\n" : " ") + rlList[i];
    rxCall.amReply = alReply.empty() ? " " : alReply;
    return Outcome::DONE;
}

Outcome ParamGet(Call& rxCall)
{
    const std::string alWhat = Lower(rxCall.Word(2));
    CInstrument& rlSession = rxCall.rmSession;
    if (alWhat == "firmware")
    {
        rxCall.amReply = NumberText::Decimals(rlSession.GetFirmwareVersion(), 1) + "." +
                         std::to_string(rlSession.GetFirmwareBuild());
    }
    else if (alWhat == "model")
        rxCall.amReply = rlSession.GetModelText();
    else if (alWhat == "serialnumber")
        rxCall.amReply = rlSession.GetSerialText();
    else
        return Outcome::PASS;
    return Outcome::DONE;
}

Outcome SampleGet(Call& rxCall)
{
    const std::string alWhat = Lower(rxCall.Word(2));
    if (alWhat != "calstatus" && alWhat != "whitebase")
        return Outcome::PASS;
    const std::string alReply = rxCall.rmSession.SendRawCommand(rxCall.amLine, COMMAND_MS);
    if (alReply.empty())
        return Outcome::FAILED;
    // A reply with "OK" anywhere in it counts as calibrated.
    if (alWhat == "calstatus")
        rxCall.amReply = alReply.find("OK") != std::string::npos ? "Calibrated" : "Not Calibrated";
    else
    {
        // Leaves only the first letter large: "PAPER ABS" becomes "Paper abs".
        std::string alData = Lower(GetReplyData(alReply));
        if (!alData.empty())
            alData[0] = char(std::toupper((unsigned char)alData[0]));
        rxCall.amReply = alData;
    }
    return Outcome::DONE;
}

Outcome Sent(Call& rxCall, const std::string& rxCommand, int axTimeoutMs = COMMAND_MS)
{
    std::string alReply;
    return Send(rxCall, rxCommand, alReply, axTimeoutMs) ? Outcome::DONE : Outcome::FAILED;
}

Outcome Result(bool axOk)
{
    return axOk ? Outcome::DONE : Outcome::FAILED;
}

// "backup" or "restore" of the file the rest of the line names.
Outcome BackupOrRestore(Call& rxCall, int (*pxRun)(CInstrument&, const std::string&))
{
    // The whole rest is the path, so blanks in it survive.
    const std::string& rlPath = Required(rxCall.amRest);
    const HostWork alWork(rxCall.rmSession);
    return Result(pxRun(rxCall.rmSession, rlPath));
}

// Treats empty text as a failure, so keywords can pass on a result without checking it.
Outcome Text(Call& rxCall, const std::string& rxText)
{
    if (rxText.empty())
        return Outcome::FAILED;
    rxCall.amReply = rxText;
    return Outcome::DONE;
}

// Carries out the keyword with this KeywordTable number. A missing or bad argument may leave as a
// CommandFailure. Keywords spelled as two words find their first argument in Word(2), the others
// in Word(1).
Outcome Run(Call& rxCall, int axKeyword)
{
    CInstrument& s = rxCall.rmSession;
    std::string alReply;
    // A missing word throws, while a word that is no number gives 0.
    const auto Number = [&](int n) { return std::atoi(Required(rxCall.Word(n)).c_str()); };
    switch (axKeyword)
    {
    case 0:
        return Text(rxCall, RunTestKeyword(rxCall.Word(1), rxCall.Word(2), rxCall.amMenuOpened));
    // The language is read as hex and cut to 16 bits: "409" gives 1033.
    case 1:
        ::SetLanguage(uint16_t(std::strtoul(Required(rxCall.Word(1)).c_str(), nullptr, 16)));
        return Outcome::DONE;
    case 2: return Text(rxCall, std::to_string(s.GetSetCount()));
    case 3: return Text(rxCall, std::to_string(WAVELENGTH_COUNT));
    case 4: return Text(rxCall, s.GetSetName(Number(1)));
    case 5: return Text(rxCall, std::to_string(::GetWavelengthValue(Number(1))));
    case 6:
        s.SetOption("Connection_Method", "USB");
        return Result(s.Connect());
    case 7:
        s.Disconnect();
        return Outcome::DONE;
    case 8: return Result(s.Measure() == 0);
    case 9:
    {
        const int alSet = Number(1);
        std::string alValues;
        for (int i = 0; i < WAVELENGTH_COUNT; ++i)
            alValues += NumberText::Decimals(s.GetSpectralValue(alSet, i), 6) + " ";
        return Text(rxCall, alValues);
    }
    case 10: return Result(s.SetConfiguration(Required(rxCall.Word(1)).c_str()));
    case 11:
        rxCall.amReply = s.GetMeasAttributes();
        return Outcome::DONE;
    case 12: throw CommandFailure{KIVEX_ERR_INVALID_COMMAND};
    case 13: return Outcome::DONE;
    case 14:
        rxCall.amReply = s.GetStatusText();
        return Outcome::DONE;
    case 15: return Result(SetAuditrixMode(s, Required(rxCall.Word(1))) == 0);
    case 16:
        if (!s.SetConfiguration(("N" + Required(rxCall.Word(1))).c_str()))
            return Outcome::FAILED;
        s.SetOption("Connection_Method", "USB");
        return Outcome::DONE;
    case 17: return Result(StoreProfile(s, Required(rxCall.amRest)) == 0);
    case 18: return Result(s.Configure());
    case 19:
    case 20: return Result(s.Calibrate());
    case 21: return ParamGet(rxCall);
    case 22: return Outcome::PASS;
    case 23: return SampleGet(rxCall);
    case 24: return Outcome::PASS;
    case 25: return LibraryClear(rxCall);
    case 26:
    case 41:
    case 47:
    case 49:
        // "Names" differs in the reply to missing data: passed on, it gives "<00>", while the path
        // below gives a blank.
        if (strcasecmp(Required(rxCall.Word(2)).c_str(), "Names") == 0)
            return Outcome::PASS;
        if (!Send(rxCall, rxCall.amLine, alReply))
            return Outcome::FAILED;
        rxCall.amReply = DataOrBlank(alReply);
        return Outcome::DONE;
    case 27:
    case 42:
        s.FreePendingFiles();
        return Outcome::DONE;
    case 28:
    case 43:
        Required(rxCall.Word(1));
        return Result(s.AddJob(rxCall.amRest));
    case 29:
    case 44: return Result(s.TransmitJobs());
    case 30:
    {
        std::string alPath;
        const std::vector<std::string> alWords = BlankWords(rxCall.amRest, 1, alPath);
        if (alWords.empty() || alPath.empty())
            throw CommandFailure{KIVEX_ERR_MISSING_ARGUMENTS};
        return Result(FailedLibraryDownload(s, alWords[0], alPath));
    }
    case 31: return ListFiles(rxCall);
    case 32: return FileTransfer(rxCall, false);
    case 33: return FileTransfer(rxCall, true);
    case 34: return BackupOrRestore(rxCall, Backup);
    case 35: return BackupOrRestore(rxCall, Restore);
    case 36:
        // Whatever followed the keyword is replaced by this fixed line.
        rxCall.amLine = "File Info FFS";
        return Outcome::PASS;
    case 37: return Text(rxCall, ::GetAvailableSettings());
    case 38: return Text(rxCall, s.GetSettingOptions(Lower(rxCall.Word(1))));
    case 39: return Text(rxCall, s.GetOption(Lower(rxCall.Word(1))));
    case 40: return Result(s.SetOption(Lower(rxCall.Word(1)), rxCall.Word(2)));
    case 45:
    {
        const std::string& rlTool = Required(rxCall.Word(2));
        // The chain stops at the first command that fails, so the tool is stored only after its
        // type was set to None.
        return Result(Sent(rxCall, "Tool Set Edit " + rlTool) == Outcome::DONE &&
                      Sent(rxCall, "Tool Set Type None") == Outcome::DONE &&
                      Sent(rxCall, "Tool Store " + rlTool) == Outcome::DONE);
    }
    case 46: return Outcome::PASS;
    case 48:
        if (!Send(rxCall, rxCall.amLine, alReply))
            return Outcome::FAILED;
        rxCall.amReply = DataOrBlank(alReply);
        return Outcome::DONE;
    case 50: return ScreenBitmap(rxCall);
    case 51:
        Required(rxCall.Word(2));
        return Outcome::PASS;
    case 52:
        if (strcasecmp(Required(rxCall.Word(2)).c_str(), "calstandard") != 0)
            return Outcome::PASS;
        rxCall.amReply = "QNRA";
        return Outcome::DONE;
    case 53:
    {
        const bool alClosed = Required(rxCall.Word(1)) == "1";
        s.SetConfiguration(alClosed ? "T1" : "T0");
        return Sent(rxCall, alClosed ? "Menu Go SpotClosed" : "Menu Go SpotOpen");
    }
    case 54: return Start(rxCall);
    case 55: return Text(rxCall, ProgressReply());
    // A bare "Abort" is answered in RunTextCommand; only a line with more to it, such as a
    // trailing blank, gets here.
    case 56:
        s.RequestAbort(true);
        SetDriverError(KIVEX_ERR_NO_OPERATION, "FAILED Abort: No operation in progress");
        return Outcome::FAILED;
    case 57: return SystemConfig(rxCall);
    case 58:
        s.SetMenuSyncPending();
        if (!Send(rxCall, "Menu Get", alReply))
            return Outcome::FAILED;
        // "Menu Close" is sent only when the sync screen is showing; otherwise there is nothing to
        // do.
        if (GetReplyData(alReply) == "SYNC_SCREEN")
            return Sent(rxCall, "Menu Close");
        return Outcome::DONE;
    case 59:
        Required(rxCall.Word(2));
        if (!Send(rxCall, rxCall.amLine, alReply, LONG_COMMAND_MS))
            return Outcome::FAILED;
        rxCall.amReply = GetReplyData(alReply);
        return Outcome::DONE;
    case 60:
    case 61: return Result(s.SendReset(rxCall.amLine));
    default: return Outcome::PASS;
    }
}

std::string PassToInstrument(const std::string& rxLine)
{
    const char* plResult = ::SendCommand(rxLine.c_str(), COMMAND_MS);
    // The null check comes first because a string must not be built from a null pointer.
    const std::string alResult = plResult ? plResult : "";
    if (alResult.empty())
        return {};
    const std::string alData = GetReplyData(alResult);
    // The instrument answered, but without data: that is "<00>", to tell it from the empty reply
    // of a failure.
    return alData.empty() ? "<00>" : alData;
}

// Tabs and line ends count as blank here, though Split would take them for a word.
bool IsBlank(const std::string& rxLine)
{
    for (char c : rxLine)
        if (!IsSeparator(c) && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}
} // namespace

int KeywordNumber(const std::string& rxKeyword)
{
    const auto alFound = KeywordTable().find(Lower(rxKeyword));
    return alFound == KeywordTable().end() ? -1 : alFound->second;
}

std::string ScreenBitmapReply(CInstrument& rxSession, int axTimeoutMs)
{
    ScreenImage alImage;
    if (!rxSession.CaptureScreen(alImage, axTimeoutMs))
        return {};
    const Rgb555Image& rlImage = alImage.Image();
    if (rlImage.amWidth > MAX_SCREEN_SIDE || rlImage.amHeight > MAX_SCREEN_SIDE)
    {
        SetDriverError(KIVEX_ERR_SCREEN_DATA, "FAILED Screen Capture: Invalid Data");
        return {};
    }
    char alHeader[32];
    std::snprintf(alHeader, sizeof alHeader, "%03dx%03d", rlImage.amWidth, rlImage.amHeight);
    // The reply has a fixed size, 8 bytes of header and 153600 for pixels; a smaller image leaves
    // zeros at the end.
    std::string alReply(SCREEN_REPLY_BYTES, '\0');
    // Copies the closing zero as the eighth byte, as in "320x240" and a zero.
    alReply.replace(0, 8, alHeader, 8);
    const std::string alPixels = alImage.Bytes();
    alReply.replace(8, alPixels.size(), alPixels);
    return alReply;
}

// Counts the sleeps, not the clock: 12 ms allow three sleeps of 5 ms. On false the thread is not
// joined and may still use the session.
bool StopTextCommandWorker(unsigned axWaitMs)
{
    CInstrument& rlSession = TheInstrument();
    rlSession.RequestAbort(true);
    for (unsigned alWaited = 0; rlSession.WorkerRunning() && alWaited < axWaitMs; alWaited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (rlSession.WorkerRunning())
        return false;
    agWorker.Join();
    return true;
}

std::string RunTextCommand(const std::string& rxLine)
{
    CInstrument& rlSession = TheInstrument();
    if (strcasecmp(rxLine.c_str(), "GetProgress") == 0)
        return ProgressReply();
    if (strcasecmp(rxLine.c_str(), "Abort") == 0)
    {
        rlSession.RequestAbort(true);
        // Waits at most about 2 seconds for the worker, and "<00>" follows even if it still runs.
        for (int i = 0; i < 200 && rlSession.WorkerRunning(); ++i)
            Clock::Get().Sleep(10);
        // Work on a host's thread ends at its next chunk: it is answered once it has.
        while (rlSession.HostWorkRunning())
            Clock::Get().Sleep(10);
        return "<00>";
    }
    // A worker's thread may run the interpreter too (a script's lines).
    if (!rlSession.IsLockedByCaller())
    {
        int alWaits = 0;
        // Gives a worker that is about to finish about 250 ms before the command is refused.
        for (; alWaits < 25 && rlSession.WorkerRunning(); ++alWaits)
            Clock::Get().Sleep(10);
        if (rlSession.WorkerRunning())
        {
            SetDriverError(KIVEX_ERR_IN_PROGRESS, "FAILED Execute: Operation in Progress");
            return {};
        }
    }
    if (!rlSession.LockSession())
        return {};
    // Unlocks on each way out below. It is made after LockSession succeeded, so a failed lock is
    // not released.
    struct Release
    {
        CInstrument& rmSession;
        ~Release() { rmSession.Unlock(); }
    } alRelease{rlSession};

    SetDriverErrorCode(0);
    Call alCall = Split(rxLine);
    if (IsBlank(rxLine))
    {
        SetCommandError(KIVEX_ERR_MISSING_ARGUMENTS);
        return {};
    }
    int alKeyword = KeywordNumber(alCall.Word(0));
    if (!alCall.Word(1).empty())
    {
        // The joined name wins over the single one: "Start Jobs" becomes "startjobs", number 42,
        // and not "start", number 54.
        const int alJoined = KeywordNumber(alCall.Word(0) + alCall.Word(1));
        if (alJoined >= 0)
            alKeyword = alJoined;
    }
    Outcome alOutcome = Outcome::PASS;
    try
    {
        if (alKeyword >= 0)
            alOutcome = Run(alCall, alKeyword);
    }
    catch (const CommandFailure& rxFailure)
    {
        SetCommandError(rxFailure.amCode);
        alOutcome = Outcome::FAILED;
    }
    catch (...)
    {
        SetDriverError(KIVEX_ERR_UNKNOWN, "FAILED Execute: UNKNOWN Error");
        alOutcome = Outcome::FAILED;
    }
    // Skips the menu closing below, which is fine for the keywords in Run: those that can open a
    // menu do not return PASS.
    if (alOutcome == Outcome::PASS)
        return PassToInstrument(alCall.amLine);
    if (alOutcome == Outcome::FAILED)
        alCall.amReply.clear();
    if (alCall.amMenuOpened)
    {
        // Closing the menu may set an error code of its own; the keyword's code is put back over
        // it.
        const int alCode = DriverErrorCode();
        std::string alReply;
        rlSession.DoCommand("Menu CLose", alReply);
        SetDriverErrorCode(alCode);
    }
    return alCall.amReply;
}
} // namespace Kivex
