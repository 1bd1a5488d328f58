/*
 * Runs the session with the instrument over USB or Bluetooth and keeps it going in the background.
 * Connect ends the session before it, opens the transport that the settings name, reads version,
 * serial number, aperture and status, and last starts the status thread, which polls for finished
 * measurements and reopens a lost port. The flag amStop, which both transports watch too, asks all
 * of them to end, while amGeneration tells the present status thread from one that Disconnect no
 * longer waits for. Polling tries the session lock without waiting, so it gives way to a caller's
 * work.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/DriverTexts.h"
#include "driver/SkinLibrary.h"
#include "platform/base/Clock.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <strings.h>
#include <vector>

namespace Kivex
{
namespace
{
// The generation of the session's status thread that runs on this thread;
// 0 on every other thread.
thread_local unsigned tgStatusGeneration = 0;
// Disconnect waits for the status thread at most this often this long (ms).
constexpr unsigned cgJoinTurns = 500;
// 500 turns of 10 ms make the 5 s that Disconnect's log text names; the three change together.
constexpr unsigned cgJoinTurnMs = 10;
} // namespace

CInstrument& TheInstrument()
{
    // Built at the first call, which C++ makes safe between threads, and destroyed at program
    // exit, where the destructor disconnects.
    static CInstrument agInstrument;
    return agInstrument;
}

CInstrument::CInstrument() : pmCurrent(&amUsb)
{
    // Both transports get the address of the same flag, so one store to amStop reaches whichever
    // of them is waiting.
    amUsb.SetStopFlag(&amStop);
    amBluetooth.SetStopFlag(&amStop);
}

CInstrument::~CInstrument()
{
    // Closes the port and waits for the status thread, which works on this object's members.
    Disconnect();
}

const std::map<std::string, int>& CInstrument::ConditionMap()
{
    static const std::map<std::string, int> agMap = {{"M0", 0}, {"M1", 1}, {"M2", 2}, {"M3", 3}};
    return agMap;
}

const std::map<std::string, int>& CInstrument::IllumObsMap()
{
    // The number is twice the illuminant's place in this list, plus 1 for the 10 degree observer:
    // D65 is at place 4, so "D65/2" is 8 and "D65/10" is 9. Iterating the map follows the text,
    // not the number: "A/10" comes before "A/2".
    static const std::map<std::string, int> agMap = {
        {"A/2", 0},     {"A/10", 1},    {"C/2", 2},     {"C/10", 3},    {"D50/2", 4},
        {"D50/10", 5},  {"D55/2", 6},   {"D55/10", 7},  {"D65/2", 8},   {"D65/10", 9},
        {"D75/2", 10},  {"D75/10", 11}, {"F2/2", 12},   {"F2/10", 13},  {"F7/2", 14},
        {"F7/10", 15},  {"F11/2", 16},  {"F11/10", 17}, {"F12/2", 18},  {"F12/10", 19}};
    return agMap;
}

const std::map<std::string, int>& CInstrument::ColorSpaceMap()
{
    // Iteration goes by name here as well: "DBRIGHTNESS" (10) comes first, then "DDENSITY" (15).
    // Whoever needs the numeric order must sort by the value.
    static const std::map<std::string, int> agMap = {
        {"DLAB", 0},        {"DLCH", 1},       {"DXYZ", 2},      {"DYXY", 3},
        {"DYI313", 4},      {"DYID1925", 5},   {"DWIE313", 6},   {"DWIBERGER", 7},
        {"DWISTENSBY", 8},  {"DTINT", 9},      {"DBRIGHTNESS", 10}, {"DE", 11},
        {"DECMC", 12},      {"DE94", 13},      {"DE00", 14},     {"DDENSITY", 15}};
    return agMap;
}

void CInstrument::InitModel(const std::string& rxModuleName)
{
    if (strcasecmp(rxModuleName.c_str(), MODEL_NAME) == 0)
    {
        amModelCode = 'N';
        amM1Mode = false;
        SetSpectralSets();
    }
    // The skin is switched on whatever the module's name.
    EnableSkinSwitch(true);
}

bool CInstrument::LockSession()
{
    // A caller that already holds the lock takes it once more without looking at the worker's
    // mark; waiting for the worker while holding the session could block both until the time runs
    // out.
    if (IsLockedByCaller())
        return Lock(SESSION_LOCK_MS);
    // While the text-command worker is busy the session is its own, also in
    // the moment between "start" freeing the lock and the worker taking it.
    Clock& rlClock = Clock::Get();
    // One budget of 10 s covers both waits: after 4 s spent on the worker, Lock gets the remaining
    // 6 s. alSpent is capped at the budget, so the unsigned subtraction cannot wrap.
    const uint64_t alStart = rlClock.NowMs();
    for (;;)
    {
        while (amWorkerRunning && rlClock.NowMs() - alStart < SESSION_LOCK_MS)
            rlClock.Sleep(5);
        const uint64_t alSpent = std::min<uint64_t>(rlClock.NowMs() - alStart, SESSION_LOCK_MS);
        if (amWorkerRunning || !Lock(unsigned(SESSION_LOCK_MS - alSpent)))
            break;
        // The worker may have started between the test above and the lock being granted. Then the
        // lock is given back and the waiting goes on with what is left of the budget.
        if (!amWorkerRunning)
            return true;
        Unlock();
    }
    if (amWorkerRunning)
        SetDriverError(KIVEX_ERR_IN_PROGRESS, "FAILED Execute: Operation in Progress");
    else
        SetDriverError(KIVEX_ERR_LOCK_PORT, "FAILED LockPort");
    WriteLog("Session lock not taken");
    return false;
}

int CInstrument::IsConnected()
{
    return Current().IsConnected();
}

int CInstrument::IsDataReady()
{
    // Asking uses the flag up: a second call gives 0 until PollMeasurement or another reader
    // raises it again.
    return amDataReady.exchange(false) ? 1 : 0;
}

bool CInstrument::IsStatusThread() const
{
    // A status thread that Disconnect let go counts as well.
    return tgStatusGeneration != 0 || amStatusThreadId.load() == std::this_thread::get_id();
}

bool CInstrument::StatusThreadRunning()
{
    return amThreadAlive;
}

int CInstrument::OpenTransport()
{
    // "USB" in either case selects the USB transport; other text goes to the Bluetooth transport
    // as the port to open. pmCurrent is set before the port is opened, because DoCommand and
    // ClosePort below reach the transport through it.
    std::string alConnection = ReadDriverSetting("Options", "Connection", "USB");
    if (alConnection.size() > 255)
        alConnection.resize(255);
    // The stop flag is cleared only by Connect: a reopen by the status thread
    // must not undo a Disconnect that asked it to end.
    if (strcasecmp(alConnection.c_str(), "USB") == 0)
    {
        pmCurrent = &amUsb;
        if (!amUsb.OpenPort("3040"))
        {
            SetDriverError(amUsb.GetErrorCode(), amUsb.GetErrorString());
            return 0;
        }
    }
    else
    {
        pmCurrent = &amBluetooth;
        if (!amBluetooth.OpenPort(alConnection.c_str()))
        {
            SetDriverError(amBluetooth.GetErrorCode(), amBluetooth.GetErrorString());
            return 0;
        }
        std::string alReply;
        int alProbe = DoCommand("version", alReply, 2000);
        // The late reply to an earlier probe may come just before this one's:
        // the surplus fails the exchange, and the probe is asked again.
        if (alProbe == KIVEX_ERR_INVALID_PACKET && Current().FailedInStep())
            alProbe = DoCommand("version", alReply, 2000);
        if (alProbe != 0)
        {
            Current().ClosePort();
            return 0;
        }
    }
    // A Disconnect on another thread may have closed the port before it was open. Without this
    // test the port would stay open after the stop.
    if (amStop)
    {
        Current().ClosePort();
        return 0;
    }
    return 1;
}

int CInstrument::Connect()
{
    ProfileMark(nullptr);
    // Disconnect raises amStop, so the flag is cleared after it and before the port is opened;
    // otherwise OpenTransport would close the port again at its end.
    Disconnect();
    ProfileMark("Disconnect");
    amMenuSyncPending = false;
    amStop = false;
    if (!OpenTransport())
        return 0;
    ProfileMark("OpenPort");
    if (!ReadVersion())
    {
        Disconnect();
        return 0;
    }
    ProfileMark("InitCommunications");
    std::string alReply;
    DoCommand("meas done?", alReply);
    // Read before amTextMutex is taken, so that the mutex is held for the assignment alone and not
    // for a whole exchange.
    std::string alSerial = GetSerialNum();
    {
        std::lock_guard alLock(amTextMutex);
        amSerial = alSerial;
    }
    if (DoCommand("Instrument Get Aperture", alReply) == 0)
    {
        // A bare number gets its unit: "8" becomes "8mm", while "8mm" and "UNKNOWN" stay as they
        // are. The size test comes first because size() - 2 would wrap for shorter text.
        std::string alAperture = GetReplyData(alReply);
        if (alAperture != "UNKNOWN" &&
            !(alAperture.size() >= 2 && alAperture.compare(alAperture.size() - 2, 2, "mm") == 0))
            alAperture += "mm";
        std::lock_guard alLock(amTextMutex);
        amAperture = alAperture;
    }
    if (!IsConnected())
        return 0;
    UpdateInstrumentStatus();
    ProfileMark("UpdateInstrumentStatus");
    if (!IsConnected())
        return 0;
    amStop = false;
    bool alStarted = false;
    {
        std::lock_guard alLock(amThreadMutex);
        // The number is raised and amThreadAlive set before the thread starts. Set afterwards, the
        // flag could overwrite the false of a thread that has already ended.
        const unsigned alGeneration = ++amGeneration;
        amThreadAlive = true;
        alStarted = amStatusThread.Start([this, alGeneration] { StatusThreadProc(alGeneration); });
        if (!alStarted)
            amThreadAlive = false;
    }
    if (!alStarted)
    {
        // Called outside the block above, since Disconnect takes amThreadMutex itself and a
        // std::mutex must not be locked twice by one thread.
        Disconnect();
        SetDriverError(KIVEX_ERR_STATUS_THREAD, "FAILED Connect: Unable to start status thread");
        return 0;
    }
    ProfileMark("AfxBeginThread");
    return 1;
}

void CInstrument::RequestStop()
{
    amStop = true;
}

// The stop flag goes up before the port is closed, so that the status thread does not go on
// reopening it. Gives 1 on every path, also when there was nothing to close.
int CInstrument::Disconnect()
{
    // A status thread that an earlier Disconnect let go leaves the session
    // (perhaps connected again meanwhile) alone.
    if (tgStatusGeneration != 0 && tgStatusGeneration != amGeneration.load())
        return 1;
    amStop = true;
    ProfileMark(nullptr);
    Current().ClosePort();
    amDataReady = false;
    {
        std::lock_guard alLock(amTextMutex);
        amAperture = "UNKNOWN";
    }
    // The status thread ends by itself once it sees the stop flag; the next
    // Disconnect or Connect from another thread joins it.
    if (IsStatusThread())
        return 1;
    bool alHadThread = false;
    {
        std::lock_guard alLock(amThreadMutex);
        alHadThread = amStatusThread.IsRunning();
        // Up to 500 waits of 10 ms; a thread that has not ended
        // then is forgotten (it ends by itself once it sees the stop flag or
        // a newer generation).
        if (!amStatusThread.Join(cgJoinTurns, cgJoinTurnMs))
        {
            // The next Connect clears amStop, which alone would let the old thread run on beside
            // the new one; the raised number keeps its loop ended.
            ++amGeneration;
            WriteLog("Disconnect: the status thread did not end within 5 s and is forgotten");
        }
        // The system may give an ended thread's id to a later thread, which IsStatusThread would
        // then take for this one.
        amStatusThreadId = std::thread::id{};
    }
    if (alHadThread)
        ProfileMark("Status Thread Finished");
    return 1;
}

// Fails only when the exchange fails. A reply with fewer words leaves the model text as it was and
// sets version and build to 0.
int CInstrument::ReadVersion()
{
    std::string alReply;
    if (DoCommand("version", alReply) != 0)
        return 0;
    // The fourth word is the model, the sixth "version.build" ("1.23.456").
    std::istringstream alText(alReply);
    std::vector<std::string> alWords;
    for (std::string alWord; alWords.size() < 6 && alText >> alWord;)
        alWords.push_back(alWord);
    if (alWords.size() > 3)
    {
        std::lock_guard alLock(amTextMutex);
        amModelText = alWords[3].substr(0, 99);
    }
    float alVersion = 0;
    int alBuild = 0;
    if (alWords.size() > 5)
    {
        const char* plEnd = alWords[5].data() + alWords[5].size();
        // from_chars ignores the locale and stops at the second dot: "1.23.456" gives 1.23 and
        // leaves p there, so the build is read from "456". "1.23" gives build 0.
        const char* p = std::from_chars(alWords[5].data(), plEnd, alVersion).ptr;
        if (p != alWords[5].data() && p != plEnd && *p == '.')
            std::from_chars(p + 1, plEnd, alBuild);
    }
    amFirmwareVersion = alVersion;
    amFirmwareBuild = alBuild;
    return 1;
}

std::string CInstrument::GetSerialNum()
{
    std::string alReply;
    if (DoCommand("SerialNum Get Inst", alReply) != 0)
        return {};
    std::string alSerial = GetReplyData(alReply);
    if (alSerial.size() > 103)
        alSerial.resize(103);
    return alSerial;
}

int CInstrument::UpdateInstrumentStatus()
{
    amCalibrated = GetCalStatus() == 0;
    std::string alReply;
    if (DoCommand("Auditrix Get State", alReply) != 0)
        return 0;
    std::string alData = GetReplyData(alReply);
    bool alActive = alData.find("EMPTY") == std::string::npos &&
                    alData.find("DISABLED") == std::string::npos;
    amCertification = alActive ? 'N' : 'X';
    ReadStoredConfig();
    // The stored configuration is written only when its N item disagrees with the state just read:
    // with N0 stored and an active state, N1 is written once and the next call writes nothing.
    if ((amConfig.amCertification != 0) != alActive)
    {
        amConfig.amCertification = alActive ? 1 : 0;
        WriteConfig(FormatConfig(amConfig));
    }
    return 1;
}

bool CInstrument::WaitStopping(unsigned axTurns)
{
    // Sleeps in turns of 10 ms, so a stop is noticed after about one turn: 10 turns are about 100
    // ms, 200 about 2 s. The generation is not looked at here, so StatusThreadProc tests it after
    // each wait.
    for (unsigned i = 0; i < axTurns; ++i)
    {
        Clock::Get().Sleep(10);
        if (amStop)
            return true;
    }
    return false;
}

void CInstrument::StatusThreadProc(unsigned axGeneration)
{
    tgStatusGeneration = axGeneration;
    amStatusThreadId = std::this_thread::get_id();
    // Its destructor runs on every way out of the loop, so the alive flag cannot be left standing.
    struct Alive
    {
        CInstrument& rmSelf;
        unsigned amGeneration;
        ~Alive()
        {
            // A forgotten thread does not speak for a newer one.
            if (rmSelf.amGeneration.load() == amGeneration)
                rmSelf.amThreadAlive = false;
            tgStatusGeneration = 0;
        }
    } alAlive{*this, axGeneration};
    // Inside this function the name hides the member Current(), which gives the transport.
    const auto Current = [&] { return !amStop && amGeneration.load() == axGeneration; };
    while (Current())
    {
        if (IsConnected())
        {
            if (WaitStopping(10) || !Current())
                break;
            if (amPolling)
                PollMeasurement();
        }
        else
        {
            if (WaitStopping(200) || !Current())
                break;
            // The result is not needed: when the port stays closed, the next turn waits 2 s and
            // tries again.
            OpenTransport();
        }
    }
}

void CInstrument::PollMeasurement()
{
    // When someone else holds the session, this turn is skipped; the loop asks again about 100 ms
    // later.
    if (!TryLock())
        return;
    struct Release
    {
        CInstrument& rmSelf;
        ~Release() { rmSelf.Unlock(); }
    } alRelease{*this};
    // The connection may have gone between the loop's test and the lock, so it is tested again.
    if (!IsConnected())
        return;
    std::string alReply;
    int alStatus = DoCommand("meas done?", alReply, 3000);
    if (alStatus == 0)
    {
        if (Diagnostics::LastReceived() != "MEAS 0x00")
        {
            AppendToLog("***** COMMAND/RESPONSE OUT OF SEQUENCE ***** SEND:meas done? RECV:" +
                        Diagnostics::LastReceived() + "\r\n");
            return;
        }
        std::string alAverage;
        if (DoSeriesCommand("Meas Get Average", alAverage) == 0)
        {
            // A first number other than 0 puts the fetch off: "2 3" returns here, "0 0" goes on. A
            // failed command or a reply without a number does not hold the fetch back.
            int alFirst = 0, alSecond = 0;
            if (std::sscanf(GetReplyData(alAverage).c_str(), "%d %d", &alFirst, &alSecond) >= 1 &&
                alFirst != 0)
                return;
        }
        if (amMenuSyncPending.exchange(false))
            DoCommand("Menu Go Sync", alReply);
        // Lowered before the old values are cleared and raised only after the new ones are read,
        // so a host that sees the flag does not find a half-filled measurement.
        amDataReady = false;
        ClearMeasurement();
        if (GetMeasData())
            amDataReady = true;
    }
    else if ((alStatus >= 131 && alStatus <= 137) || alStatus == 142)
        amCalibrated = false;
}
} // namespace Kivex
