/*
 * Answers questions about a path and carries out file operations on it with std::filesystem. The
 * path is kept as a String and converted for each operation. Calls that touch the disk report
 * errors through an error_code, which ends up as a false result or a shorter list. Dir reads its
 * folder once, in the constructor, so later changes on disk do not show in it.
 */
#include "platform/gui/DirEntry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
fs::path PathOf(const String& rxPath) { return fs::path(rxPath.ToStdString()); }
} // namespace

DirEntry::DirEntry(const String& rxPath) : amPath(rxPath) {}

bool DirEntry::ToAbs()
{
    std::error_code alError;
    fs::path alPath = fs::absolute(PathOf(amPath), alError);
    if (alError)
        return false;
    // Normalising works on the text alone: "/a/./b/../c" becomes "/a/c" without following links.
    // After an error the old path stays.
    amPath = String(alPath.lexically_normal().string());
    return true;
}

String DirEntry::GetName() const
{
    fs::path alPath = PathOf(amPath);
    // A path ending in a slash has no last part, so "/a/b/" is first reduced to "/a/b" and gives
    // "b".
    if (!alPath.has_filename())
        alPath = alPath.parent_path();
    return String(alPath.filename().string());
}

String DirEntry::GetBase(char16_t axSeparator) const
{
    String alName = GetName();
    // alPos stays one above the index tested, so the unsigned counter can stop at 0. In "a.b.c"
    // the match is at alPos 4, and three characters are kept.
    for (uint16_t alPos = alName.Len(); alPos > 0; --alPos)
        if (alName.GetChar(uint16_t(alPos - 1)) == axSeparator)
            return alName.Copy(0, uint16_t(alPos - 1));
    return alName;
}

String DirEntry::GetExtension(char16_t axSeparator) const
{
    String alName = GetName();
    for (uint16_t alPos = alName.Len(); alPos > 0; --alPos)
        if (alName.GetChar(uint16_t(alPos - 1)) == axSeparator)
            return alName.Copy(alPos);
    return String();
}

DirEntry DirEntry::GetPath() const { return DirEntry(String(PathOf(amPath).parent_path().string())); }

bool DirEntry::Exists() const
{
    std::error_code alError;
    return !amPath.IsEmpty() && fs::exists(PathOf(amPath), alError);
}

bool DirEntry::IsFile() const
{
    std::error_code alError;
    return fs::is_regular_file(PathOf(amPath), alError);
}

bool DirEntry::IsDir() const
{
    std::error_code alError;
    return fs::is_directory(PathOf(amPath), alError);
}

bool DirEntry::CopyTo(const DirEntry& rxTarget, bool axOverwrite) const
{
    if (!IsFile())
        return false;
    fs::path alTarget = PathOf(rxTarget.amPath);
    if (rxTarget.IsDir())
        alTarget /= PathOf(amPath).filename();
    std::error_code alError;
    // Without axOverwrite an existing target is left alone and the result is still true, as the
    // target exists.
    fs::copy_file(PathOf(amPath), alTarget,
                  axOverwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing, alError);
    return !alError && fs::exists(alTarget, alError);
}

bool DirEntry::Kill() const
{
    std::error_code alError;
    // Removes a file or an empty folder; a folder with contents stays and gives false.
    return fs::remove(PathOf(amPath), alError);
}

bool DirEntry::MakeDir() const
{
    std::error_code alError;
    fs::create_directories(PathOf(amPath), alError);
    // Asking IsDir makes a folder that already existed count as success.
    return IsDir();
}

DirEntry DirEntry::operator+(const DirEntry& rxName) const
{
    DirEntry alJoined(*this);
    return alJoined += rxName;
}

DirEntry& DirEntry::operator+=(const DirEntry& rxName)
{
    // An absolute right side replaces the left one: "/a" joined with "/b" gives "/b".
    amPath = String((PathOf(amPath) / PathOf(rxName.amPath)).string());
    return *this;
}

Dir::Dir(const DirEntry& rxFolder, uint16_t axKinds) : DirEntry(rxFolder)
{
    std::error_code alError;
    for (fs::directory_iterator alIt(PathOf(rxFolder.GetFull()), alError), alEnd; !alError && alIt != alEnd;
         alIt.increment(alError))
    {
        // Whatever is not a folder counts as a file here. A folder that cannot be opened gives an
        // empty list.
        bool alIsDir = alIt->is_directory(alError);
        if ((alIsDir && (axKinds & FSYS_KIND_DIR)) || (!alIsDir && (axKinds & FSYS_KIND_FILE)))
            amEntries.emplace_back(String(alIt->path().string()));
    }
    std::sort(amEntries.begin(), amEntries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.GetName() < b.GetName(); });
}
