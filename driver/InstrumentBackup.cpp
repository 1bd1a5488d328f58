/*
 * Saves the instrument's files into one scrambled zip archive and puts such an archive back.
 * Backup counts the files, fetches them one at a time through a temporary file into the zip,
 * closes it and scrambles it into the target. Restore takes the opposite path, but checks and
 * unpacks the whole archive before the first file is sent. ScrambleInto serves both directions
 * because the scramble undoes itself, and ServiceMode brackets the part that talks to the
 * instrument. Failures pass up as 0 or false, with the details in the driver error, and two shared
 * counters carry the progress.
 */
#include "driver/InstrumentBackup.h"

#include "driver/CInstrument.h"
#include "driver/CUnzipper.h"
#include "driver/CZipper.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/InstrumentFiles.h"
#include "driver/ProgressCalls.h"
#include "platform/base/NumberText.h"
#include "platform/winapi/TempFolder.h"

#include <atomic>
#include <cstdio>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kivex
{
namespace
{
constexpr const char* DEFAULT_BACKUP_KEY = "Tw4kQv9X";

// Atomic because BackupFilesDone and BackupFilesTotal read them without a lock, possibly while
// another thread does the work.
std::atomic<int> agFilesDone{0};
std::atomic<int> agFilesTotal{0};

constexpr std::size_t SCRAMBLE_CHUNK = 64 * 1024;

// Two different entries are exchanged: 5 and 3 become 6 and 3, then 6 and 5, then 3 and 5. When
// both references name one entry, the first step clears it and it stays 0. This shapes the key
// stream and so belongs to the backup format: with std::swap instead, existing backups would no
// longer read back.
void XorSwap(unsigned char& rxA, unsigned char& rxB)
{
    rxA ^= rxB;
    rxB ^= rxA;
    rxA ^= rxB;
}

// ScrambleBuffer over bytes given part by part.
class Scrambler
{
public:
    explicit Scrambler(const std::string& rxKey)
    {
        unsigned char K[256];
        for (int i = 0; i < 256; ++i)
        {
            S[i] = (unsigned char)i;
            // The key is repeated over the 256 places; the test for an empty key avoids a
            // remainder by zero.
            K[i] = rxKey.empty() ? 0 : (unsigned char)rxKey[std::size_t(i) % rxKey.size()];
        }
        unsigned j = 0;
        for (unsigned i = 0; i < 256; ++i)
        {
            // A first key byte of 65 makes j = 0 + 0 + 65, so S[0] and S[65] are exchanged first.
            j = (j + S[i] + K[i]) % 256;
            XorSwap(S[i], S[j]);
        }
    }
    // The state and both indices carry over from call to call, so chunks give the same bytes as
    // one pass over the whole. One Scrambler must therefore see the data in order, from its first
    // byte and without gaps.
    void Apply(unsigned char* pxBytes, std::size_t axLength)
    {
        for (std::size_t n = 0; n < axLength; ++n)
        {
            amI = (amI + 1) % 256;
            amJ = (amJ + S[amI]) % 256;
            XorSwap(S[amI], S[amJ]);
            pxBytes[n] ^= S[(S[amI] + S[amJ]) % 256];
        }
    }

private:
    unsigned char S[256];
    unsigned amI = 0, amJ = 0;
};

// The areas "File List" names; false with the error set.
bool ListAreas(CInstrument& rxSession, std::vector<std::string>& rxAreas)
{
    std::string alReply;
    if (rxSession.DoSeriesCommand("File List", alReply) != 0)
        return false;
    rxAreas.clear();
    const std::string alData = GetReplyData(alReply);
    for (std::size_t alStart = 0; alStart < alData.size();)
    {
        // At the last name npos is cut down to the size, and the next start beyond it ends the
        // loop. Neighbouring separators give an empty piece, which is skipped: "A\r\nB" yields A
        // and B.
        const std::size_t alEnd = std::min(alData.find_first_of(" \r\n", alStart), alData.size());
        if (alEnd > alStart)
            rxAreas.push_back(alData.substr(alStart, alEnd - alStart));
        alStart = alEnd + 1;
    }
    return true;
}

// Factory access and the synchronisation screen for a backup or restore,
// and the user level and the menu as they were at its end, keeping the
// operation's error.
class ServiceMode
{
public:
    explicit ServiceMode(CInstrument& rxSession) : rmSession(rxSession) {}
    bool Enter()
    {
        std::string alReply;
        // A failure of a later step can leave factory access already granted, so Leave is to be
        // called even when Enter returns false.
        if (rmSession.DoCommand("Access Set Level Factory", alReply) != 0 ||
            rmSession.DoCommand("Menu Get", alReply) != 0)
            return false;
        if (GetReplyData(alReply) != "SYNC_SCREEN")
        {
            if (rmSession.DoCommand("Menu Go Sync", alReply) != 0)
                return false;
            // Set only when the menu was opened here; a synchronisation screen that was already
            // showing is left open by Leave.
            amMenuOpened = true;
        }
        return true;
    }
    void Leave(bool axReset)
    {
        // Read before the first command below, since these commands can set an error of their own.
        const int alCode = DriverErrorCode();
        const std::string alText = DriverErrorText();
        std::string alReply;
        if (rmSession.IsConnected())
        {
            rmSession.DoCommand("Access Set Level User", alReply);
            if (amMenuOpened)
                rmSession.DoCommand("Menu Close", alReply);
            // The instrument restarts at once and sends no reply.
            if (axReset)
                rmSession.SendReset("System Reset");
        }
        SetDriverError(alCode, alText);
    }

private:
    CInstrument& rmSession;
    bool amMenuOpened = false;
};

// The progress of one file, on the worker or in the dialog; false once
// aborted (20508 set) or cancelled in the dialog. The Cancel sets no code of
// its own: the caller reads the one the last instrument command left.
bool Advance(CInstrument& rxSession, double axPercent, int axPosition)
{
    // The worker reports a percentage, the dialog a position; a 0 from the dialog is its Cancel.
    if (rxSession.WorkerRunning())
        rxSession.ReportProgress(axPercent);
    else if (SetProgressPosition(axPosition) == 0)
        return false;
    if (!WorkAborted(rxSession))
        return true;
    SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
    return false;
}

void ShowProgress(CInstrument& rxSession, const std::string& rxTitle)
{
    // On the worker no dialog is shown; there Advance reports the progress to the session.
    if (rxSession.WorkerRunning())
        return;
    const std::string alText = "Please Wait...";
    const int alDone = agFilesDone, alTotal = agFilesTotal;
    UpdateProgressNumbers(rxTitle, alText, alDone, alTotal, 0);
}

int BackupArea(CInstrument& rxSession, const std::string& rxArea, CZipper& rxZip, const TempFolder& rxTemp)
{
    std::vector<std::string> alNames;
    if (!FileList(rxSession, rxArea, alNames))
        return 0;
    // One transfer file serves all files of the area. It is removed before each fetch, so nothing
    // of the previous file can end up under the next name.
    const std::string alTransfer = rxTemp.File("backup.tmp");
    for (const std::string& rlName : alNames)
    {
        ::unlink(alTransfer.c_str());
        if (!FileGet(rxSession, rxArea, rlName, alTransfer))
            return 0;
        // The entry name joins area and file with a backslash, the form that CheckRestoreDirectory
        // splits again.
        if (!rxZip.AddFileToZip(alTransfer, rxArea + "\\" + rlName))
        {
            SetDriverError(KIVEX_ERR_BACKUP_FILE, "FAILED Backup: AddFileToZip");
            return 0;
        }
        const int alDone = ++agFilesDone;
        // The third of 12 files gives 25 percent. The total comes from an earlier listing and may
        // be 0 although files are found now, hence the lower bound of 1 for the divisor.
        if (!Advance(rxSession, double(alDone) / std::max(1, int(agFilesTotal)) * 100.0, alDone))
            return 0;
    }
    ::unlink(alTransfer.c_str());
    return 1;
}

// The result is false in every case, so that a caller can set the error and return in one
// statement; in a function returning int it becomes 0.
bool InvalidArchive(const char* pxText)
{
    SetDriverError(KIVEX_ERR_RESTORE_INVALID, pxText);
    return false;
}

// The input scrambled into the output part by part; a restore (axRestore)
// takes an input that is no regular file or too large as an invalid backup.
int ScrambleInto(CInstrument& rxSession, const std::string& rxInput, const std::string& rxOutput, bool axRestore)
{
    LocalInput alIn;
    switch (alIn.Open(rxInput, LocalKind::ARCHIVE))
    {
    case LocalInput::OK: break;
    case LocalInput::OPEN_FAILED:
        SetDriverError(KIVEX_ERR_BACKUP_FILE, "FAILED Backup/Restore: Unable to open input file");
        return 0;
    default:
        if (axRestore)
            return InvalidArchive("FAILED Restore: Invalid backup file");
        SetDriverError(KIVEX_ERR_BACKUP_FILE, "Backup/Restore: Unable to read input file");
        return 0;
    }
    // One scrambler for the whole file, made before the loop: a new one for each chunk would start
    // the key stream again.
    Scrambler alScrambler(BackupKey(rxSession));
    LocalOutput alOut;
    if (!alOut.Create(rxOutput))
    {
        SetDriverError(KIVEX_ERR_BACKUP_FILE,
                       LocalWriteFailureText("Backup/Restore", "unable to create output file", rxOutput));
        return 0;
    }
    bool alOk = true, alWritten = true;
    std::string alChunk;
    // With full reads, 150000 bytes go through as 65536, 65536 and 18928. An empty input skips the
    // loop and commits an empty output.
    for (std::uint64_t alLeft = alIn.Size(); alOk && alWritten && alLeft > 0;)
    {
        if (LocalWorkStopped(rxSession, axRestore ? "Restore" : "Backup"))
        {
            alOk = false;
            break;
        }
        alChunk.clear();
        // An empty chunk while bytes are still expected counts as a failure, so an input that
        // became shorter is not taken as complete and the loop can't spin.
        if (alIn.Read(alChunk, SCRAMBLE_CHUNK) != LocalInput::OK || alChunk.empty())
        {
            SetDriverError(KIVEX_ERR_BACKUP_FILE, "Backup/Restore: Unable to read input file");
            alOk = false;
            break;
        }
        alLeft -= alChunk.size();
        alScrambler.Apply(reinterpret_cast<unsigned char*>(alChunk.data()), alChunk.size());
        alWritten = alOut.Write(alChunk.data(), alChunk.size());
    }
    // A failed write ends the loop with alOk still true and gets its error text here. A stop or a
    // read failure has set its own error before and skips this, and with it the Commit, so the old
    // output file is not replaced.
    if (alOk && (!alWritten || !alOut.Commit()))
    {
        SetDriverError(KIVEX_ERR_BACKUP_FILE,
                       LocalWriteFailureText("Backup/Restore", "unable to write output file", rxOutput));
        alOk = false;
    }
    return alOk ? 1 : 0;
}

// A quick test of the key: after unscrambling with a key that doesn't match, the first two bytes
// are very unlikely to be the "PK" of a zip. A file that can't be opened or read answers false
// too.
bool StartsWithPK(const std::string& rxPath)
{
    LocalInput alFile;
    std::string alHead;
    return alFile.Open(rxPath, LocalKind::ARCHIVE) == LocalInput::OK && alFile.Read(alHead, 2) == LocalInput::OK &&
           alHead == "PK";
}
} // namespace

int BackupFilesDone()
{
    return agFilesDone;
}

int BackupFilesTotal()
{
    return agFilesTotal;
}

std::string BackupKey(CInstrument& rxSession)
{
    // All parts and their order belong to the key. Firmware 2.5 enters as "2.50", so a backup made
    // under one firmware version does not read back under another, nor after the setting has
    // changed.
    return rxSession.GetSerialText() + rxSession.GetModelText() + NumberText::Decimals(rxSession.GetFirmwareVersion(), 2) +
           ReadDriverSetting("Options", "BackupKey", DEFAULT_BACKUP_KEY);
}

void ScrambleBuffer(const std::string& rxKey, unsigned char* pxBytes, std::size_t axLength)
{
    // Each call starts the key stream anew, so a buffer must be given whole; for data in parts one
    // Scrambler is kept instead.
    Scrambler(rxKey).Apply(pxBytes, axLength);
}

int ScrambleFile(CInstrument& rxSession, const std::string& rxInput, const std::string& rxOutput)
{
    return ScrambleInto(rxSession, rxInput, rxOutput, false);
}

bool CheckRestoreDirectory(CUnzipper& rxZip, std::vector<RestoreEntry>& rxEntries,
                           const std::function<bool()>& rxStopped)
{
    rxEntries.clear();
    // The count the archive gives is checked first, the entries then one by
    // one: a directory that holds more than it says ends at the bound too.
    const int alTotal = rxZip.GetFileCount();
    // The cast also turns a negative count into a huge one, which is refused here.
    if (std::uint64_t(alTotal) > RESTORE_MAX_ENTRIES)
        return InvalidArchive("FAILED Restore: Invalid backup file");
    if (!rxZip.GotoFirstFile())
        return InvalidArchive("FAILED Restore: GotoFirstFile");
    std::uint64_t alBytes = 0;
    // Each instrument file once: a second entry of a name would overwrite
    // the first on the instrument.
    std::set<std::string> alNames;
    for (int k = 1;; ++k)
    {
        if (rxStopped && rxStopped())
            return false;
        ZipEntryInfo alInfo;
        // The order of the tests matters: each size is bounded before it is added, so the sum
        // can't overflow, and a name enters the set only after the other tests have passed. An
        // entry beyond the stated count stops at the first test, so with a count of 3 the fourth
        // is refused unread.
        if (k > alTotal || !rxZip.GetFileInfo(alInfo) || alInfo.amUncompressedSize > RESTORE_MAX_ENTRY_BYTES ||
            (alBytes += alInfo.amUncompressedSize) > RESTORE_MAX_ARCHIVE_BYTES ||
            (alInfo.amFlags & ZIP_FLAG_ENCRYPTED) != 0 ||
            (!alInfo.amIsFolder && !alNames.insert(alInfo.amName).second))
            return InvalidArchive("FAILED Restore: Invalid backup file");
        RestoreEntry alEntry;
        alEntry.amFolder = alInfo.amIsFolder;
        alEntry.amBytes = alInfo.amUncompressedSize;
        if (!alEntry.amFolder)
        {
            // The split is at the first backslash: "JOBS\a.dat" gives "JOBS" and "a.dat", and any
            // further backslash stays in the name for the check below. Without one the whole text
            // is the area and the name is empty.
            const std::size_t alSplit = alInfo.amName.find('\\');
            alEntry.amArea = alInfo.amName.substr(0, alSplit);
            alEntry.amName = alSplit == std::string::npos ? std::string() : alInfo.amName.substr(alSplit + 1);
            if (!IsValidInstrumentName(alEntry.amArea) || !IsValidInstrumentName(alEntry.amName))
                return InvalidArchive("FAILED Restore: Invalid Backup");
        }
        rxEntries.push_back(std::move(alEntry));
        if (!rxZip.GotoNextFile())
        {
            // The directory ends where the count does, both ways.
            if (k != alTotal || rxZip.MoreInDirectory())
                return InvalidArchive("FAILED Restore: Wrong number of files in ZIP archive");
            // Folders alone would restore nothing and reset the instrument.
            if (alNames.empty())
                return InvalidArchive("FAILED Restore: Invalid backup file");
            return true;
        }
    }
}

bool UnpackRestoreEntries(CUnzipper& rxZip, const std::string& rxFolder, std::vector<RestoreEntry>& rxEntries,
                          const std::function<bool()>& rxStopped)
{
    bool alStopped = false;
    // A stop is remembered: rxStopped is not asked again after it has answered true, and the end
    // of the function can tell a stop from a failure.
    const auto Stopped = [&] { return alStopped || (alStopped = rxStopped()); };
    rxZip.SetExtractLimits(RESTORE_MAX_ENTRY_BYTES, Stopped);
    // The check has moved the archive to its last entry, so the walk starts again from the first,
    // in step with rxEntries.
    bool alOk = !rxEntries.empty() && rxZip.GotoFirstFile();
    for (std::size_t k = 0; alOk && k < rxEntries.size(); ++k)
    {
        RestoreEntry& rlEntry = rxEntries[k];
        ZipEntryInfo alInfo;
        // Each entry as it was checked.
        alOk = !Stopped() && (k == 0 || rxZip.GotoNextFile()) && rxZip.GetFileInfo(alInfo) &&
               alInfo.amIsFolder == rlEntry.amFolder && alInfo.amUncompressedSize == rlEntry.amBytes;
        if (alOk && !rlEntry.amFolder)
        {
            // The local name is built from the entry's position and not from its name in the
            // archive, so that name has no influence on the path written.
            rlEntry.amFile = rxFolder + "/restore-" + std::to_string(k + 1) + ".tmp";
            alOk = rxZip.UnzipFile(rlEntry.amFile);
        }
    }
    // Stopped refers to locals of this call, so the limits are set anew on success and failure
    // alike before it returns.
    rxZip.SetExtractLimits(UINT64_MAX);
    if (!alOk && !alStopped)
        InvalidArchive("FAILED Restore: UnzipFile");
    return alOk;
}

int Backup(CInstrument& rxSession, const std::string& rxBackupPath)
{
    agFilesDone = 0;
    agFilesTotal = 0;
    // Looked at before the instrument is asked for anything, and again
    // before the backup replaces it.
    if (!IsReplaceableTarget(rxBackupPath))
    {
        SetDriverError(KIVEX_ERR_BACKUP_FILE, LocalWriteFailureText("Backup", "Not a file", rxBackupPath));
        return 0;
    }
    TempFolder alTemp("kivex-backup");
    if (!alTemp.IsValid())
    {
        SetDriverError(KIVEX_ERR_TEMP_FOLDER, "FAILED Backup: Get TEMP directory");
        return 0;
    }
    const std::string alArchive = alTemp.File("backup.zip");
    const int alFd = CreateExclusiveFile(alArchive);
    CZipper alZip;
    // The descriptor only serves to create the file; it is closed before the zipper opens the
    // archive by its path. A negative one ends the test before close is called.
    if (alFd < 0 || ::close(alFd) != 0 || !alZip.OpenZip(alArchive))
    {
        SetDriverError(KIVEX_ERR_BACKUP_FILE, "FAILED Backup: OpenZip");
        return 0;
    }
    ServiceMode alMode(rxSession);
    bool alDone = false;
    std::vector<std::string> alAreas, alNames;
    if (alMode.Enter() && ListAreas(rxSession, alAreas))
    {
        bool alListed = true;
        // A first pass only counts, so that the progress has its total before the first file is
        // fetched. It must skip the same area as the pass that copies.
        for (const std::string& rlArea : alAreas)
            if (rlArea != "SAMPLES")
            {
                alListed = FileList(rxSession, rlArea, alNames);
                if (!alListed)
                    break;
                agFilesTotal += int(alNames.size());
            }
        if (alListed)
        {
            ShowProgress(rxSession, "Retrieving instrument data");
            // ListAreas clears the vector first, so asking again does not double the areas.
            alDone = ListAreas(rxSession, alAreas);
            for (std::size_t a = 0; alDone && a < alAreas.size(); ++a)
                if (alAreas[a] != "SAMPLES")
                    alDone = BackupArea(rxSession, alAreas[a], alZip, alTemp) == 1;
            // The archive must be closed before it is scrambled, because a zip file's directory
            // stands at its end. Each step runs only if those before it succeeded, so a failed
            // backup leaves the target as it was.
            alDone = alDone && alZip.CloseZip() && ScrambleFile(rxSession, alArchive, rxBackupPath);
        }
    }
    // Reached after a failure with the archive perhaps still open; it is closed before the
    // temporary folder, declared earlier, goes away.
    alZip.CloseZip();
    StopProgressDialog();
    // Called whether or not Enter succeeded, and without a reset, as a backup is not followed by a
    // restart.
    alMode.Leave(false);
    return alDone ? 1 : 0;
}

int Restore(CInstrument& rxSession, const std::string& rxBackupPath)
{
    if (!rxSession.IsConnected())
    {
        SetDriverError(KIVEX_ERR_SEND_NOT_CONNECTED, "FAILED Restore: Not connected");
        return 0;
    }
    TempFolder alTemp("kivex-restore");
    if (!alTemp.IsValid())
    {
        SetDriverError(KIVEX_ERR_TEMP_FOLDER, "FAILED Restore: Get TEMP directory");
        return 0;
    }
    const std::string alArchive = alTemp.File("backup.zip");
    if (!ScrambleInto(rxSession, rxBackupPath, alArchive, true))
        return 0;
    CUnzipper alZip;
    // The first bytes are tested before the unzipper opens the file, so the result of a wrong key
    // is refused at once.
    if (!StartsWithPK(alArchive) || !alZip.OpenZip(alArchive))
    {
        SetDriverError(KIVEX_ERR_RESTORE_INVALID, "FAILED Restore: Invalid backup file");
        return 0;
    }
    // Every entry checked from the directory, then unpacked, before anything
    // goes to the instrument.
    std::vector<RestoreEntry> alEntries;
    const auto Stopped = [&rxSession] { return LocalWorkStopped(rxSession, "Restore"); };
    if (!CheckRestoreDirectory(alZip, alEntries, Stopped) ||
        !UnpackRestoreEntries(alZip, alTemp.Path(), alEntries, Stopped))
        return 0;
    // From here only the unpacked files are needed, so the archive is closed and removed to free
    // its space before the transfer.
    alZip.CloseZip();
    ::unlink(alArchive.c_str());

    ServiceMode alMode(rxSession);
    bool alDone = false;
    std::vector<std::string> alAreas;
    if (alMode.Enter() && ListAreas(rxSession, alAreas))
    {
        agFilesDone = 0;
        agFilesTotal = int(alEntries.size());
        ShowProgress(rxSession, "Restoring instrument data");
        alDone = true;
        for (std::size_t k = 1; alDone && k <= alEntries.size(); ++k)
        {
            const RestoreEntry& rlEntry = alEntries[k - 1];
            // A folder entry sends nothing but counts as a step. With 4 entries the worker sees 0,
            // 25, 50 and 75 percent, the dialog positions 1 to 4. A failure or stop ends the loop,
            // but files already sent stay on the instrument.
            alDone = (rlEntry.amFolder || FilePut(rxSession, rlEntry.amArea, rlEntry.amName, rlEntry.amFile)) &&
                     Advance(rxSession, double(k - 1) / double(alEntries.size()) * 100.0, int(k));
            agFilesDone = int(k);
        }
    }
    StopProgressDialog();
    // The instrument is restarted only when every entry went through; after a partial restore just
    // the user level and the menu are put back.
    alMode.Leave(alDone);
    return alDone ? 1 : 0;
}
} // namespace Kivex
