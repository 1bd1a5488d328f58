#pragma once
// Every instrument file but the stored samples in one backup file: a zip
// archive scrambled with a key made from the instrument's identity, so that
// only an instrument of the same identity reads it back. The scramble hides
// the content; it does not protect it. The caller holds the session lock.

#include <cstddef>
#include <string>

namespace Kivex
{
class CInstrument;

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
// beside itself first and replaces the old file only when complete.
int ScrambleFile(CInstrument& rxSession, const std::string& rxInput, const std::string& rxOutput);

// Files done and in total of the running backup or restore.
int BackupFilesDone();
int BackupFilesTotal();
} // namespace Kivex
