/*
 * Reads an INI file into groups of lines, answers and changes keys in memory, and writes the whole
 * file anew when something changed. Lines keep their raw text beside the decoded key and value, so
 * comments and odd lines survive a rewrite. Loading happens once, in the constructor; content that
 * cannot be read makes the object read-only. The methods that work on the groups hold the mutex,
 * while Load, Save, FindGroup and AddGroup take no lock and rely on their caller.
 */
#include "platform/util/Config.h"

#include "platform/base/LogFile.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/IniSyntax.h"
#include "platform/util/TextEscape.h"
#include "platform/util/TextFile.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace
{
// One line of the file. Save writes amRaw and lookups use amKey and amValue, so a change has to
// set both sides.
struct IniEntry
{
    std::string amRaw;
    bool amIsKey = false;
    std::string amKey;
    std::string amValue; // decoded
};

// The header is kept as it was read, so its spelling survives a rewrite; amName is only for
// finding the group.
struct IniGroup
{
    std::string amName;
    std::string amHeader; // empty for the part before the first group
    std::vector<IniEntry> amLines;
};

// Only ASCII letters match in either case: "Key" equals "KEY". Bytes from 0x80 up must be
// identical, since folding single bytes would damage the comparison of UTF-8 letters.
bool EqualsNoCase(const std::string& rxLeft, const std::string& rxRight)
{
    if (rxLeft.size() != rxRight.size())
        return false;
    for (std::size_t i = 0; i < rxLeft.size(); ++i)
    {
        unsigned char a = rxLeft[i], b = rxRight[i];
        if (a != b && !(a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b)))
            return false;
    }
    return true;
}

std::string DecodeValue(const std::string& rxRaw)
{
    std::string alText(IniSyntax::Trim(rxRaw));
    // One pair of quotes goes, after trimming and before unescaping, so blanks inside the quotes
    // belong to the value. The size test keeps a lone quote from counting as both ends.
    if (alText.size() >= 2 && alText.front() == '"' && alText.back() == '"')
        alText = alText.substr(1, alText.size() - 2);
    return TextEscape::Unescape(alText);
}

std::string EncodeValue(const std::string& rxValue)
{
    std::string alText = TextEscape::Escape(rxValue);
    // Quotes protect what DecodeValue would otherwise take away: the value " a" needs them for its
    // leading blank. Text that already begins and ends with a quote gets a second pair, of which
    // reading removes just one.
    bool alBlankEnds = !alText.empty() && (alText.front() == ' ' || alText.back() == ' ');
    bool alQuoted = alText.size() >= 2 && alText.front() == '"' && alText.back() == '"';
    return alBlankEnds || alQuoted ? '"' + alText + '"' : alText;
}

bool HasLineBreak(const std::string& rxText)
{
    return rxText.find_first_of("\r\n") != std::string::npos;
}

// A name with a line break or outer blanks would not read back as the same name. The empty name
// passes, as it stands for the part before the first group.
bool IsStorableGroup(const std::string& rxName)
{
    return !HasLineBreak(rxName) && IniSyntax::Trim(rxName) == rxName;
}

bool IsStorableKey(const std::string& rxName)
{
    // The marks '[', ';' and '#' are refused only in front, so "a#b" is a valid key, while '=' is
    // refused anywhere because it separates key and value.
    return !rxName.empty() && !HasLineBreak(rxName) && IniSyntax::Trim(rxName) == rxName &&
           rxName.find('=') == std::string::npos && rxName.find_first_of("[;#") != 0;
}
} // namespace

struct Config::Impl
{
    std::string amPath;
    String amVersionText;
    std::string amGroup;
    bool amReadOnly = false;
    // Said once in the log: another kind of node than a file stands at the path.
    bool amToldNotAFile = false;
    // Why a file that stands at the path was not read; empty when it was, or nothing is there.
    std::string amReadFault;
    // The list is never empty: its first element is the part without a header. FindGroup, AddGroup
    // and Load use front() or back() without a test and depend on this.
    std::vector<IniGroup> amGroups{IniGroup()};
    // Mutable so that the const readers can lock it. It is not recursive: a method that holds it
    // must not call another one that locks.
    mutable std::mutex amMutex;

    void Load();
    bool Save();
    IniGroup* FindGroup(const std::string& rxName);
    const IniGroup* FindGroup(const std::string& rxName) const
    {
        return const_cast<Impl*>(this)->FindGroup(rxName);
    }
    IniGroup& AddGroup(const std::string& rxName);
};

void Config::Impl::Load()
{
    std::string alContent;
    const RegularFileInput::Result alResult = TextFile::Load(amPath, alContent);
    // Copied at once, because later calls may overwrite errno before it is looked at.
    const int alErrno = errno;
    switch (alResult)
    {
    case RegularFileInput::OK: break;
    case RegularFileInput::NOT_A_FILE:
        // Read as missing; the node itself is never replaced (see Save).
        amToldNotAFile = true;
        amReadFault = RegularFileFault(alResult, TextFile::MAX_BYTES);
        LogFile::Instance().Write("Settings " + amPath + " are not a regular file: the defaults serve", "Config");
        return;
    case RegularFileInput::OPEN_FAILED:
        if (alErrno == ENOENT)
        {
            // A link to nothing is there all the same.
            std::error_code alError;
            // A file that is simply missing leaves no fault and stays writable, so the first Save
            // can create it.
            if (!std::filesystem::is_symlink(std::filesystem::symlink_status(amPath, alError)))
                return;
            amReadFault = "it is a link to " + std::filesystem::read_symlink(amPath, alError).string() +
                          ", which does not exist";
        }
        else
            amReadFault = std::generic_category().message(alErrno);
        break;
    default: amReadFault = RegularFileFault(alResult, TextFile::MAX_BYTES); break;
    }
    if (alResult == RegularFileInput::OK && !TextFile::IsText(alContent))
        amReadFault = "it is not UTF-8 text";
    if (!amReadFault.empty())
    {
        // Were it writable, the next Save would replace the unread content with the few keys known
        // in memory.
        amReadOnly = true;
        LogFile::Instance().Write("Cannot read settings " + amPath + " (" + amReadFault + "); they will not be written",
                                  "Config");
        return;
    }
    for (const std::string& rlRaw : TextFile::SplitLines(alContent))
    {
        IniLine alLine = IniSyntax::Parse(rlRaw);
        if (alLine.amKind == IniLine::GROUP)
        {
            // A repeated header opens a second group of the same name. Both are written back, but
            // FindGroup answers the first.
            amGroups.push_back(IniGroup{alLine.amName, rlRaw, {}});
            continue;
        }
        IniEntry alEntry;
        alEntry.amRaw = rlRaw;
        if (alLine.amKind == IniLine::ENTRY)
        {
            alEntry.amIsKey = true;
            alEntry.amKey = alLine.amName;
            alEntry.amValue = DecodeValue(alLine.amValue);
        }
        else if (alLine.amKind == IniLine::INVALID)
            LogFile::Instance().Write("Settings " + amPath + ": line kept as it is: " + rlRaw, "Config");
        // Lines before any header land in the first, headerless group.
        amGroups.back().amLines.push_back(alEntry);
    }
}

bool Config::Impl::Save()
{
    // Without a path the settings live in memory only, and that counts as success.
    if (amPath.empty())
        return true;
    if (amReadOnly)
        return false;
    if (AtomicFile::StandsOtherThanAFile(amPath))
    {
        if (!amToldNotAFile)
            LogFile::Instance().Write("Settings " + amPath + " are not a regular file: they are not written", "Config");
        amToldNotAFile = true;
        return false;
    }
    // Reading takes a CR before the LF with the break: a line that ends in
    // CR of its own gets CR LF, so that it reads back as it stands.
    std::string alText;
    const auto lAdd = [&](const std::string& rxRaw) {
        alText += rxRaw;
        alText += !rxRaw.empty() && rxRaw.back() == '\r' ? "\r\n" : "\n";
    };
    for (const IniGroup& rlGroup : amGroups)
    {
        if (!rlGroup.amHeader.empty())
            lAdd(rlGroup.amHeader);
        for (const IniEntry& rlLine : rlGroup.amLines)
            lAdd(rlLine.amRaw);
    }
    std::error_code alError;
    std::filesystem::path alFolder = std::filesystem::path(amPath).parent_path();
    // A bare file name has no parent folder to make. An error here is not looked at, since the
    // write below gives the result.
    if (!alFolder.empty())
        std::filesystem::create_directories(alFolder, alError);
    return AtomicFile::Write(amPath, alText);
}

// The pointer leads into amGroups, so adding or erasing a group makes it invalid. The empty name
// means the headerless part; for other names the first match wins, and null means there is none.
IniGroup* Config::Impl::FindGroup(const std::string& rxName)
{
    if (rxName.empty())
        return &amGroups.front();
    for (IniGroup& rlGroup : amGroups)
        if (!rlGroup.amHeader.empty() && EqualsNoCase(rlGroup.amName, rxName))
            return &rlGroup;
    return nullptr;
}

IniGroup& Config::Impl::AddGroup(const std::string& rxName)
{
    IniGroup& rlLast = amGroups.back();
    bool alHasText = !rlLast.amHeader.empty() || !rlLast.amLines.empty();
    // A blank line parts the new group from the text before it, unless one stands there already or
    // the file is still empty.
    if (alHasText && (rlLast.amLines.empty() || !rlLast.amLines.back().amRaw.empty()))
        rlLast.amLines.push_back(IniEntry());
    // push_back may move the groups, so rlLast must not be used after this line.
    amGroups.push_back(IniGroup{rxName, "[" + rxName + "]", {}});
    return amGroups.back();
}

Config::Config(const std::string& rxPath, const String& rxVersionText) : pmImpl(new Impl)
{
    pmImpl->amPath = rxPath;
    pmImpl->amVersionText = rxVersionText;
    if (!rxPath.empty())
        pmImpl->Load();
}

Config::~Config() = default;

String Config::GetPathName() const
{
    return String(pmImpl->amPath);
}

const std::string& Config::GetReadFault() const
{
    return pmImpl->amReadFault;
}

String Config::GetVersionText() const
{
    return pmImpl->amVersionText;
}

String Config::GetConfigDirectoryPath() const
{
    std::filesystem::path alFolder = std::filesystem::path(pmImpl->amPath).parent_path();
    // "/etc/a.ini" gives "/etc", while the bare name "a.ini" gives ".".
    return String(alFolder.empty() ? std::string(".") : alFolder.string());
}

void Config::SetGroup(const String& rxGroup)
{
    std::lock_guard alLock(pmImpl->amMutex);
    pmImpl->amGroup = rxGroup.ToStdString();
}

String Config::GetGroup() const
{
    std::lock_guard alLock(pmImpl->amMutex);
    return String(pmImpl->amGroup);
}

String Config::ReadKey(const String& rxGroup, const String& rxKey, const String& rxDefault) const
{
    std::lock_guard alLock(pmImpl->amMutex);
    const IniGroup* plGroup = pmImpl->FindGroup(rxGroup.ToStdString());
    if (!plGroup)
        return rxDefault;
    std::string alKey = rxKey.ToStdString();
    // The first matching key wins. A key with an empty value answers the empty text, not the
    // default.
    for (const IniEntry& rlLine : plGroup->amLines)
        if (rlLine.amIsKey && EqualsNoCase(rlLine.amKey, alKey))
            return String(rlLine.amValue);
    return rxDefault;
}

String Config::ReadKey(const String& rxKey, const String& rxDefault) const
{
    // GetGroup has released the mutex before the other ReadKey locks it again; holding it across
    // both would lock it twice.
    return ReadKey(GetGroup(), rxKey, rxDefault);
}

bool Config::WriteKey(const String& rxGroup, const String& rxKey, const String& rxValue)
{
    std::string alGroupName = rxGroup.ToStdString();
    std::string alKey = rxKey.ToStdString();
    std::string alValue = rxValue.ToStdString();
    // Checked before anything is touched, so a refused name leaves no empty group behind.
    if (!IsStorableGroup(alGroupName) || !IsStorableKey(alKey))
    {
        LogFile::Instance().Write("Settings: cannot store the key \"" + alKey + "\" of the group \"" +
                                      alGroupName + "\"", "Config");
        return false;
    }
    std::lock_guard alLock(pmImpl->amMutex);
    IniGroup* plGroup = pmImpl->FindGroup(alGroupName);
    if (!plGroup)
        plGroup = &pmImpl->AddGroup(alGroupName);
    IniEntry* plEntry = nullptr;
    for (IniEntry& rlLine : plGroup->amLines)
        if (rlLine.amIsKey && EqualsNoCase(rlLine.amKey, alKey))
        {
            plEntry = &rlLine;
            break;
        }
    if (plEntry)
    {
        // An equal value spares rewriting the file.
        if (plEntry->amValue == alValue)
            return true;
        plEntry->amValue = alValue;
        // The key keeps the spelling it has in the file: writing "COLOR" with 2 over "Color=1"
        // gives "Color=2".
        plEntry->amRaw = plEntry->amKey + "=" + EncodeValue(alValue);
    }
    else
    {
        // Before the blank lines that end the group.
        auto alAt = plGroup->amLines.end();
        // An empty amRaw is a blank line. The test against begin() keeps std::prev within a group
        // that has nothing but blank lines.
        while (alAt != plGroup->amLines.begin() && std::prev(alAt)->amRaw.empty())
            --alAt;
        plGroup->amLines.insert(alAt, IniEntry{alKey + "=" + EncodeValue(alValue), true, alKey, alValue});
    }
    return pmImpl->Save();
}

bool Config::WriteKey(const String& rxKey, const String& rxValue)
{
    return WriteKey(GetGroup(), rxKey, rxValue);
}

bool Config::EmptyGroup(const String& rxGroup)
{
    std::lock_guard alLock(pmImpl->amMutex);
    IniGroup* plGroup = pmImpl->FindGroup(rxGroup.ToStdString());
    // A group that does not exist has nothing to remove, so this is a success without a write.
    if (!plGroup)
        return true;
    // The header, comments and lines that could not be parsed stay; only the keys go.
    std::erase_if(plGroup->amLines, [](const IniEntry& rxLine) { return rxLine.amIsKey; });
    return pmImpl->Save();
}

// axRemove is called while the mutex is held, so it must not call this object's locking methods.
// It gets the key as spelled in the file.
bool Config::RemoveKeys(const String& rxGroup, const std::function<bool(const String& rxKey)>& axRemove)
{
    std::lock_guard alLock(pmImpl->amMutex);
    IniGroup* plGroup = pmImpl->FindGroup(rxGroup.ToStdString());
    if (!plGroup)
        return true;
    std::erase_if(plGroup->amLines,
                  [&](const IniEntry& rxLine) { return rxLine.amIsKey && axRemove(String(rxLine.amKey)); });
    return pmImpl->Save();
}

bool Config::DeleteGroup(const String& rxGroup)
{
    std::lock_guard alLock(pmImpl->amMutex);
    IniGroup* plGroup = pmImpl->FindGroup(rxGroup.ToStdString());
    if (!plGroup)
        return true;
    // The headerless part is emptied but never erased, as front() has to remain that part. Any
    // other group goes with its header and comments.
    if (plGroup == &pmImpl->amGroups.front())
        plGroup->amLines.clear();
    else
        pmImpl->amGroups.erase(pmImpl->amGroups.begin() + (plGroup - pmImpl->amGroups.data()));
    return pmImpl->Save();
}
