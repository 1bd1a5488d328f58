#pragma once
// Every instrument file but the stored samples in one backup file: a zip
// archive scrambled with a key made from the instrument's identity, so that
// only an instrument of the same identity reads it back. The scramble hides
// the content; it does not protect it. The caller holds the session lock.

#include "driver/InstrumentFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kivex
{
class CInstrument;
class CUnzipper;

// A restore is refused with 21001 "FAILED Restore: Invalid backup file",
// before anything is unpacked or sent, when its backup file or the
// directory of its archive goes beyond what one instrument holds (the
// figures of InstrumentFiles.h, from the instrument's 32000 references and
// 100 jobs):
// - entries: each of the instrument's files, with the folder entry of its
//   area that precedes it in a backup;
constexpr std::uint64_t RESTORE_MAX_ENTRIES = 2 * MAX_INSTRUMENT_FILES;
// - one entry unpacked: the largest file;
constexpr std::uint64_t RESTORE_MAX_ENTRY_BYTES = MAX_INSTRUMENT_FILE_BYTES;
// - all entries unpacked: everything the instrument holds;
constexpr std::uint64_t RESTORE_MAX_ARCHIVE_BYTES = MAX_INSTRUMENT_BYTES;
// - the backup file: that data as deflate may grow it (5 bytes a block of
//   16 KiB, under a thousandth), and for each entry its two headers with a
//   name of 259 and a comment of 254 bytes and a data descriptor (under 1 KiB).
constexpr std::uint64_t ZIP_ENTRY_OVERHEAD = 1024;
constexpr std::uint64_t RESTORE_MAX_BACKUP_BYTES =
    RESTORE_MAX_ARCHIVE_BYTES + RESTORE_MAX_ARCHIVE_BYTES / 1000 + RESTORE_MAX_ENTRIES * ZIP_ENTRY_OVERHEAD;

// One entry of a restore archive as its directory gives it.
struct RestoreEntry
{
    bool amFolder = false;
    std::string amArea, amName; // of a file entry: "<area>\<name>"
    std::uint64_t amBytes = 0;  // unpacked
    std::string amFile;         // where it was unpacked
};

// The restore's check of an open archive from its directory alone, nothing
// unpacked: the entries in order when there are at most
// RESTORE_MAX_ENTRIES, none larger than RESTORE_MAX_ENTRY_BYTES, all
// together at most RESTORE_MAX_ARCHIVE_BYTES, each name and comment within
// the zip lengths, none encrypted, no file name twice and at least one file
// entry (else "FAILED Restore: Invalid backup file"), every file entry
// named by a valid area and file name ("FAILED Restore: Invalid Backup")
// and a directory of exactly as many entries as the archive says ("FAILED
// Restore: Wrong number of files in ZIP archive"). False with 21001 and the text set, or
// when axStopped, asked before every entry, ends it (setting its own error).
bool CheckRestoreDirectory(CUnzipper& rxZip, std::vector<RestoreEntry>& rxEntries,
                           const std::function<bool()>& rxStopped = {});
// Every file entry of an archive that passed the check unpacked into the
// folder as "restore-<k>.tmp" (k counting the entries from 1), bounded as
// checked; axStopped is asked before every chunk and entry and sets its own
// error when it ends the work. False on failure, with 21001 "FAILED
// Restore: UnzipFile" set when no stop ended it.
bool UnpackRestoreEntries(CUnzipper& rxZip, const std::string& rxFolder, std::vector<RestoreEntry>& rxEntries,
                          const std::function<bool()>& rxStopped);

int Backup(CInstrument& rxSession, const std::string& rxBackupPath);
int Restore(CInstrument& rxSession, const std::string& rxBackupPath);

// Serial number, model, firmware version ("%.2f") and the fixed text of the
// setting "BackupKey" in "Options".
std::string BackupKey(CInstrument& rxSession);
// RC4 whose exchanges of two state entries are three exclusive-ors, so that
// an entry exchanged with itself becomes 0. Twice with one key gives the
// bytes back.
void ScrambleBuffer(const std::string& rxKey, unsigned char* pxBytes, std::size_t axLength);
// The input scrambled with the backup key into the output, which is written
// beside itself first and replaces the old file only when complete. The
// input is read by parts: a regular file of at most RESTORE_MAX_BACKUP_BYTES.
int ScrambleFile(CInstrument& rxSession, const std::string& rxInput, const std::string& rxOutput);

// Files done and in total of the running backup or restore.
int BackupFilesDone();
int BackupFilesTotal();
} // namespace Kivex
