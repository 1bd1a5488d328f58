#pragma once
// The one instrument session of the driver: the session lock, both
// transports, what the driver knows about the instrument, the last
// measurement and the status thread that fetches measurements taken on the
// instrument itself.

#include "driver/CBluetooth.h"
#include "driver/CJob.h"
#include "driver/SampleRecord.h"
#include "driver/USBW.h"
#include "platform/mfc/CMutex.h"
#include "platform/mfc/CWinThread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Kivex
{
class ScreenImage;

constexpr const char* MODEL_NAME = "Kivex";
constexpr int MAX_SETS = 4;
constexpr int SET_STRIDE = 45;
constexpr int WAVELENGTH_COUNT = 31;
constexpr int MAX_REFERENCES = 32000;
constexpr int MAX_JOBS = 100;
constexpr unsigned SESSION_LOCK_MS = 10000;
constexpr const char* DEFAULT_CONFIG = "C0.M0.T0.B2.N0";

// The five configuration items.
struct ConfigFields
{
    int amCondition = 0;     // M 0-3
    int amConnection = 0;    // C 0-1
    int amTrigger = 0;       // T 0-3
    int amBeeper = 0;        // B 0-2
    int amCertification = 0; // N 0-1
};
std::string FormatConfig(const ConfigFields& rxFields);
// Items "<letter><number>" split at "."; letters other than B, C, M, N, T
// are ignored; the fields not named keep their values.
void ParseConfig(const std::string& rxText, ConfigFields& rxFields);
// The stored text, then the given one over it, each field forced into its
// range (0 outside), formatted.
std::string NormalizeConfig(const std::string& rxText, const std::string& rxStored);

// The second word read as hexadecimal ("0x00" is 0); -1 when there is none.
int ParseStatus(const std::string& rxReply);
// The reply after its first two words; empty when it has fewer.
std::string GetReplyData(const std::string& rxReply);
// The instrument's 5-5-5 pixel with red and blue swapped, bit 15 cleared.
uint16_t SwapRedBlue(uint16_t axPixel);

class CInstrument : public CMutex
{
public:
    CInstrument();
    ~CInstrument();

    void InitModel(const std::string& rxModuleName);
    bool ModelCheckPassed() const { return amModelCode == 'N'; }

    // Session.
    int Connect();
    int Disconnect();
    // Asks the session's waits to end: busy waits end with 20481, a reply
    // awaited ends with 20484, the status thread stops. Needs no lock; the
    // next Connect clears it.
    void RequestStop();
    // Whether a stop is asked: long local work (reading, unpacking, writing
    // files) ends on it as the exchanges do.
    bool StopRequested() const { return amStop; }
    int IsConnected();
    int IsDataReady();
    int OpenTransport();
    int UpdateInstrumentStatus();
    int ReadVersion();
    std::string GetSerialNum();
    bool StatusThreadRunning();
    bool IsStatusThread() const;

    // Commands.
    int DoCommand(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs = 3000,
                  int axCount = 0);
    // A command of a read whose replies share their first word and do not
    // say what they answer (sets, pages, chunks, counts): a reply equal to a
    // frame that came within the timeout before it may be that frame come
    // again late. Then a command of another word proves that the command's
    // own reply has come, and the reply is the one among those that came in
    // between that is no repeat, or the one answer they all give; the command
    // is asked again when they disagree, and fails with 20487 at the third
    // time.
    // With axCheckedByNext the caller's next command is of this read and its
    // reply of another kind (a set after the filter), which the caller
    // checks: a repeat is then taken on trust until that reply proves it.
    int DoSeriesCommand(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs = 3000,
                        bool axCheckedByNext = false);
    std::string SendRawCommand(const std::string& rxText, int axTimeoutMs);

    // Settings.
    std::string GetConfiguration();
    int SetConfiguration(const char* pxText);
    std::string GetSettingOptions(const std::string& rxName);
    std::string GetOption(const std::string& rxName);
    int SetOption(const std::string& rxName, const std::string& rxValue);
    std::string GetMeasAttributes();
    std::string GetAperture();
    int Configure();
    std::string GetStatusText();
    void SetPolling(bool axOn) { amPolling = axOn; }

    // Calibration.
    int Calibrate();
    int CalibrateStep(const std::string& rxStep);
    int WhiteCal();
    int BlackCal();
    int GetCalStatus();

    // Measuring.
    int Measure();
    int GetMeasData();
    float GetSpectralValue(int axSet, int axIndex);
    int GetSetCount() const { return amSetCount; }
    std::string GetSetName(int axSet);
    void SetSpectralSets();
    // The switch position the legacy filter check read (0 when none was read).
    int M1Flag() const { return amM1Mode; }

    // Stored samples.
    int ClearSamples();
    int GetSampleCount();
    int SetCurrentSample(int axNumber);
    float GetSampleValue(int axSet, int axIndex);
    int GetSampleTagCount();
    std::string GetSampleTag(int axTag);
    std::string GetSampleReference();
    std::string GetSampleGroup();
    std::string GetSampleAttributes();
    std::array<int, 6> GetSampleDateTime();

    // Standards, jobs and libraries.
    int ClearReferences();
    int ClearJobs();
    int AddJob(const std::string& rxPath);
    int TransmitJobs();
    int FreePendingFiles();
    int TransmitLibrary();
    int GetLibrary(const std::string& rxName, const std::string& rxPath);
    int PendingFileCount();
    double GetProgress() const { return amProgress; }
    // The text-command worker's abort request (none by default).
    void RequestAbort(bool axOn) { amAbortRequested = axOn; }

    // The text-command worker's thread (none by default): a lock that fails
    // while it runs reports 20510.
    bool WorkerRunning() const { return amWorkerRunning; }
    // A "File Get", a backup or a restore running on a host's thread, which Abort ends as well.
    bool HostWorkRunning() const { return amHostWorkRunning; }
    void SetHostWorkRunning(bool axOn) { amHostWorkRunning = axOn; }

    // The lock of an export: 10 s, the error set on failure.
    bool LockSession();

    // For the text commands, backup and restore: what the session read from
    // the instrument, the worker's busy mark, progress (-1 none or failed)
    // and abort flag, the screen, and a reset.
    std::string GetModelText();
    std::string GetSerialText();
    float GetFirmwareVersion() const { return amFirmwareVersion; }
    int GetFirmwareBuild() const { return amFirmwareBuild; }
    int GetTrigger() const { return amConfig.amTrigger; }
    int GetCertificationField() const { return amConfig.amCertification; }
    void SetM1Mode(int axFlag) { amM1Mode = axFlag; }
    void ClearDataReady() { amDataReady = false; }
    void SetMenuSyncPending() { amMenuSyncPending = true; }
    void SetWorkerRunning(bool axOn) { amWorkerRunning = axOn; }
    void SetProgressValue(double axValue) { amProgress = axValue; }
    void ReportProgress(double axValue) { SetProgress(axValue); }
    bool AbortRequested() const { return amAbortRequested; }
    bool CaptureScreen(ScreenImage& rxImage, int axTimeoutMs);
    // Sends a reset ("System Reset" and its kind) without awaiting a reply and
    // closes the port, which the status thread reopens once the instrument is back.
    int SendReset(const std::string& rxCommand);

    // For the configuration dialog: the stored configuration read into the
    // session's fields, the fields set and written as "Config", the paired
    // devices.
    ConfigFields LoadStoredConfig()
    {
        ReadStoredConfig();
        return amConfig;
    }
    void StoreConfig(const ConfigFields& rxFields)
    {
        amConfig = rxFields;
        WriteConfig(FormatConfig(rxFields));
    }
    CBluetooth& Bluetooth() { return amBluetooth; }

    // Process-wide maps.
    static const std::map<std::string, int>& ConditionMap();
    static const std::map<std::string, int>& IllumObsMap();
    static const std::map<std::string, int>& ColorSpaceMap();

private:
    CTransport& Current() { return *pmCurrent.load(); }
    // The command's exchange: the diagnostics and, on failure, the error and
    // the disconnect; TakeReply then turns the reply's status into the result.
    void NoteSent(const std::string& rxCommand, int axTimeoutMs);
    bool Transfer(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs, int axCount);
    int TakeReply(const std::string& rxCommand, const std::string& rxReply);
    // A series reply the caller refused may have been another command's: the
    // next read of its word makes sure first that nothing of it is left.
    void RefuseReply(const std::string& rxCommand) { Current().Frames().Unsettle(rxCommand); }
    // The frame that the exchange begun at log entry axFrom took.
    static std::optional<CFrameLog::Frame> TakenFrame(const CFrameLog& rxFrames, const std::string& rxCommand,
                                                      const std::string& rxReply, uint64_t axFrom,
                                                      unsigned axWindowMs);
    // One exchange of a read whose word met nothing within the window, so
    // that its first reply is its own: every reply asked for before it has
    // come. The log number of that reply; 0 with the error set on failure.
    uint64_t ProveOrder(unsigned axWindowMs);
    // "CalWhite"'s result; INT_MIN with 20492 set when not connected.
    int SendCalWhite();
    void StatusThreadProc(unsigned axGeneration);
    void PollMeasurement();
    bool WaitStopping(unsigned axTurns);
    void ClearMeasurement();
    // The 31 values of a set reply's words from the third on; 20498 when they run out.
    static bool ReadSetValues(const std::string& rxReply, const std::string& rxSet, float* pxValues);
    int ReadSample(int axNumber);
    // Status 177 of a spectral read, no data: a success without values, the
    // calibration state refreshed and the error code 0.
    int NoData();
    // The transfer takes the pending files as its own: a file added
    // meanwhile waits for the next transfer.
    void TakePendingFiles();
    void ReleaseJobFileBytes();
    void ReleaseSentFiles();
    int CollectStandards();
    int SendFiles();
    int DownloadJob(const CJob& rxJob);
    int SendStandardTolerances(const DurovazuReference& rxStd);
    bool UserAborted();
    void SetProgress(double axValue) { amProgress = std::min(axValue, 99.99); }
    void ReadStoredConfig();
    bool WriteConfig(const std::string& rxConfig);
    std::string ConnectionChoices();

    // A series reply taken on trust until the next one (under the session lock).
    struct PendingReply
    {
        std::string amCommand;
        uint64_t amFrom = 0;
        std::string amReply;
        unsigned amWindow = 0;
    };
    std::optional<PendingReply> amTrusted;
    std::mutex amTextMutex; // model, serial, aperture, set names
    std::string amModelText;
    std::string amSerial;
    std::string amAperture = "UNKNOWN";
    std::string amAttributes;
    std::array<std::string, MAX_SETS> amSetNames{"M0", "M2", "M3", "M1"};
    std::array<float, MAX_SETS * SET_STRIDE> amBuffer{};
    std::mutex amSampleMutex;
    std::mutex amPendingMutex;
    std::vector<std::unique_ptr<CJob>> amPending;
    // What AddJob reads a file into, kept for the next file of the batch.
    std::mutex amJobFileMutex;
    std::string amJobFileBytes;
    // The files of the transfer running, its standards and their bounds; only
    // its thread, holding the session, touches them.
    std::vector<std::unique_ptr<CJob>> amSending;
    std::vector<DurovazuReference*> amStandards;
    std::array<int, 26> amBoundaries{};
    DurovazuReference* pmCurrentStandard = nullptr;
    std::atomic<double> amProgress{-1};
    std::atomic<bool> amAbortRequested{false};
    SampleRecord amSample;

    std::atomic<bool> amPolling{true};
    std::atomic<bool> amDataReady{false};
    std::atomic<bool> amCalibrated{false};
    std::atomic<char> amCertification{0};
    std::atomic<bool> amMenuSyncPending{false};
    std::atomic<int> amM1Mode{0};
    std::atomic<int> amSetCount{3};
    std::atomic<float> amFirmwareVersion{0};
    std::atomic<int> amFirmwareBuild{0};
    std::atomic<char> amModelCode{0};
    ConfigFields amConfig;

    USBW amUsb;
    CBluetooth amBluetooth;
    std::atomic<CTransport*> pmCurrent;

    std::atomic<bool> amStop{false};
    std::mutex amThreadMutex;
    CWinThread amStatusThread;
    std::atomic<std::thread::id> amStatusThreadId{};
    std::atomic<bool> amThreadAlive{false};
    // Counts the status threads started and those let go; a thread runs
    // only while its own generation is the current one.
    std::atomic<unsigned> amGeneration{0};
    std::atomic<bool> amWorkerRunning{false};
    std::atomic<bool> amHostWorkRunning{false};
};

CInstrument& TheInstrument();
} // namespace Kivex
