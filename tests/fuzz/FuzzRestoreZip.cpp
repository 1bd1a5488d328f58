// The driver's zip reader with the restore's checks. Whatever the archive
// holds: nothing is written outside the output folders, an entry judged
// unsafe is never extracted, an archive the restore refuses has nothing
// unpacked, and what it lets through stays within its bounds and unpacks
// to exactly the files it checked.
#include "FuzzCheck.h"

#include "driver/CUnzipper.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/InstrumentBackup.h"
#include "driver/InstrumentFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Entries extracted one by one, at most; each at most this large.
constexpr std::size_t MAX_ONE_BY_ONE = 16;
constexpr std::uint64_t MAX_EXTRACTED_BYTES = 256 << 10;
// Chunks the restore's unpacking may take before the harness stops it.
constexpr int UNPACK_BUDGET = 4096;

std::string ReadAll(const fs::path& rxPath)
{
    std::ifstream alIn(rxPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(alIn), std::istreambuf_iterator<char>()};
}

// Every path under the folder (links not followed) with its kind and size.
std::map<std::string, std::string> Snapshot(const fs::path& rxFolder)
{
    std::map<std::string, std::string> alPaths;
    std::error_code alError;
    for (auto it = fs::recursive_directory_iterator(rxFolder, alError); !alError && it != fs::end(it);
         it.increment(alError))
    {
        const fs::file_status alStatus = it->symlink_status(alError);
        std::string alKind = fs::is_symlink(alStatus)     ? "link"
                             : fs::is_directory(alStatus) ? "folder"
                                                          : "file " + std::to_string(it->file_size(alError));
        alPaths[fs::relative(it->path(), rxFolder).string()] = alKind;
    }
    return alPaths;
}

bool Under(const std::string& rxRelative, const std::string& rxFolder)
{
    return rxRelative == rxFolder || rxRelative.rfind(rxFolder + "/", 0) == 0;
}

// Nothing but the two output folders' contents changed; no link anywhere.
void CheckOnlyOutputsChanged(const fs::path& rxWork, const std::map<std::string, std::string>& rxStart)
{
    const auto alNow = Snapshot(rxWork);
    for (const auto& [rlPath, rlKind] : alNow)
    {
        FUZZ_CHECK(rlKind != "link");
        if (!Under(rlPath, "out") && !Under(rlPath, "restore"))
        {
            const auto alWas = rxStart.find(rlPath);
            FUZZ_CHECK(alWas != rxStart.end() && alWas->second == rlKind);
        }
    }
    for (const auto& [rlPath, rlKind] : rxStart)
        FUZZ_CHECK(alNow.count(rlPath) == 1);
    FUZZ_CHECK(ReadAll(rxWork / "sentinel") == "keep");
    FUZZ_CHECK(ReadAll(rxWork / "side" / "sentinel") == "keep");
}

// The restore's check and unpacking, as Restore runs them.
void Restore(const std::string& rxArchive, const fs::path& rxWork)
{
    Kivex::CUnzipper alZip;
    if (!alZip.OpenZip(rxArchive))
        return;
    Kivex::SetDriverError(0, "");
    std::vector<Kivex::RestoreEntry> alEntries;
    const bool alAccepted = Kivex::CheckRestoreDirectory(alZip, alEntries);
    const fs::path alFolder = rxWork / "restore";
    if (!alAccepted)
    {
        FUZZ_CHECK(Kivex::DriverErrorCode() == KIVEX_ERR_RESTORE_INVALID);
        return;
    }
    FUZZ_CHECK(!alEntries.empty() && alEntries.size() <= Kivex::RESTORE_MAX_ENTRIES);
    std::uint64_t alTotal = 0;
    for (const Kivex::RestoreEntry& rlEntry : alEntries)
    {
        FUZZ_CHECK(rlEntry.amBytes <= Kivex::RESTORE_MAX_ENTRY_BYTES);
        alTotal += rlEntry.amBytes;
        if (!rlEntry.amFolder)
            FUZZ_CHECK(Kivex::IsValidInstrumentName(rlEntry.amArea) && Kivex::IsValidInstrumentName(rlEntry.amName));
    }
    FUZZ_CHECK(alTotal <= Kivex::RESTORE_MAX_ARCHIVE_BYTES);

    int alAsked = 0;
    bool alStopped = false;
    const bool alUnpacked = Kivex::UnpackRestoreEntries(alZip, alFolder.string(), alEntries, [&] {
        alStopped = alStopped || ++alAsked > UNPACK_BUDGET;
        return alStopped;
    });
    FUZZ_CHECK(!(alUnpacked && alStopped));
    if (!alUnpacked)
    {
        FUZZ_CHECK(alStopped || Kivex::DriverErrorCode() == KIVEX_ERR_RESTORE_INVALID);
        return;
    }
    // Exactly the checked file entries, each of its checked size.
    std::map<std::string, std::string> alExpected;
    for (const Kivex::RestoreEntry& rlEntry : alEntries)
        if (!rlEntry.amFolder)
        {
            FUZZ_CHECK(fs::path(rlEntry.amFile).parent_path() == alFolder);
            alExpected[fs::path(rlEntry.amFile).filename().string()] = "file " + std::to_string(rlEntry.amBytes);
        }
    FUZZ_CHECK(Snapshot(alFolder) == alExpected);
}

// The parts of a name on disk, without empty ones and ".".
std::vector<std::string> Parts(const std::string& rxPath)
{
    std::vector<std::string> alParts;
    std::size_t alStart = 0;
    while (alStart <= rxPath.size())
    {
        const std::size_t alEnd = std::min(rxPath.find_first_of("/\\", alStart), rxPath.size());
        const std::string alPart = rxPath.substr(alStart, alEnd - alStart);
        if (!alPart.empty() && alPart != ".")
            alParts.push_back(alPart);
        alStart = alEnd + 1;
    }
    return alParts;
}

struct SeenEntry
{
    bool amDescribed = false, amSafe = false;
    Kivex::ZipEntryInfo amInfo;
};

// Each entry extracted by its own name into the output folder, as far as
// the reader judges it safe: the first ones one by one, then all at once.
void ExtractByName(const std::string& rxArchive, const fs::path& rxWork)
{
    Kivex::CUnzipper alZip;
    if (!alZip.OpenZip(rxArchive))
        return;
    alZip.SetExtractLimits(MAX_EXTRACTED_BYTES);
    const fs::path alOut = rxWork / "out";
    std::vector<SeenEntry> alSeen;
    if (alZip.GotoFirstFile())
        do
        {
            SeenEntry alEntry;
            alEntry.amDescribed = alZip.GetFileInfo(alEntry.amInfo);
            if (alEntry.amDescribed)
            {
                FUZZ_CHECK(alEntry.amInfo.amName.size() <= Kivex::ZIP_NAME_MAX);
                FUZZ_CHECK(alEntry.amInfo.amComment.size() <= Kivex::ZIP_COMMENT_MAX);
                FUZZ_CHECK(alEntry.amInfo.amName.find('/') == std::string::npos);
            }
            alEntry.amSafe = alEntry.amDescribed && Kivex::IsSafeEntryName(alEntry.amInfo.amName);
            alSeen.push_back(std::move(alEntry));
        } while (alZip.GotoNextFile());

    for (int i = 0; i < int(std::min<std::size_t>(alSeen.size(), MAX_ONE_BY_ONE)); ++i)
    {
        const SeenEntry& rlEntry = alSeen[std::size_t(i)];
        const auto alBefore = Snapshot(rxWork);
        const bool alExtracted = alZip.UnzipFile(i, alOut.string());
        if (!rlEntry.amSafe)
        {
            // Never extracted: not a byte, not a folder.
            FUZZ_CHECK(!alExtracted);
            FUZZ_CHECK(Snapshot(rxWork) == alBefore);
        }
        if (alExtracted && !rlEntry.amInfo.amIsFolder)
        {
            // Where its name says, whole.
            std::error_code alError;
            std::string alDisk;
            for (const std::string& rlPart : Parts(rlEntry.amInfo.amName))
                alDisk += (alDisk.empty() ? "" : "/") + rlPart;
            FUZZ_CHECK(!alDisk.empty());
            FUZZ_CHECK(fs::file_size(alOut / alDisk, alError) == rlEntry.amInfo.amUncompressedSize && !alError);
        }
    }

    // All at once: whatever appears comes from an entry judged safe.
    std::error_code alError;
    fs::remove_all(alOut, alError);
    fs::create_directories(alOut);
    alZip.UnzipAll(alOut.string());
    for (const auto& [rlPath, rlKind] : Snapshot(alOut))
    {
        const std::vector<std::string> alMade = Parts(rlPath);
        bool alFromSafe = false;
        for (const SeenEntry& rlEntry : alSeen)
        {
            if (!rlEntry.amSafe)
                continue;
            const std::vector<std::string> alName = Parts(rlEntry.amInfo.amName);
            alFromSafe = alFromSafe || (alMade.size() <= alName.size() &&
                                        std::equal(alMade.begin(), alMade.end(), alName.begin()));
        }
        FUZZ_CHECK(alFromSafe);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alArchive = FuzzFolder::Write("input.zip", pxData, axSize);
    const fs::path alWork = fs::path(FuzzFolder::Path()) / "work";
    std::error_code alError;
    fs::remove_all(alWork, alError);
    fs::create_directories(alWork / "out");
    fs::create_directories(alWork / "restore");
    fs::create_directories(alWork / "side");
    std::ofstream(alWork / "sentinel") << "keep";
    std::ofstream(alWork / "side" / "sentinel") << "keep";
    const auto alStart = Snapshot(alWork);

    Restore(alArchive, alWork);
    CheckOnlyOutputsChanged(alWork, alStart);
    ExtractByName(alArchive, alWork);
    CheckOnlyOutputsChanged(alWork, alStart);
    return 0;
}
