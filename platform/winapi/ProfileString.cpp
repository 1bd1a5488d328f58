/*
 * Looks up and sets single values in INI files. A lookup turns the bytes into UTF-8, walks the
 * lines while keeping track of whether the wanted section is open, and answers the first entry
 * that matches; the narrow and the integer form shorten or convert that same answer. Writing
 * rebuilds the whole text in memory and hands it to AtomicFile at the very end, so a refusal on
 * the way leaves the file alone. No state is kept from one call to the next.
 */
#include "platform/winapi/ProfileString.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/IniSyntax.h"
#include "platform/base/RegularFile.h"
#include "platform/base/String.h"

#include <cerrno>
#include <cstdlib>

namespace
{
constexpr const char* UTF8_MARK = "\xEF\xBB\xBF";

std::string FileToUtf8(const std::string& rxBytes)
{
    // Without the unsigned cast a byte 0xFF would be -1 where char is signed, and the mark tests
    // below would miss it.
    auto Byte = [&](std::size_t i) { return static_cast<unsigned char>(rxBytes[i]); };
    bool alLittle = rxBytes.size() >= 2 && Byte(0) == 0xFF && Byte(1) == 0xFE;
    bool alBig = rxBytes.size() >= 2 && Byte(0) == 0xFE && Byte(1) == 0xFF;
    if (alLittle || alBig)
    {
        std::u16string alUnits;
        alUnits.reserve(rxBytes.size() / 2);
        // Starts behind the two mark bytes; an odd byte at the end is dropped. After FF FE the
        // bytes 41 00 give 0x41 | 0x00 << 8 = 0x0041, an "A".
        for (std::size_t i = 2; i + 1 < rxBytes.size(); i += 2)
            alUnits.push_back(alLittle ? char16_t(Byte(i) | Byte(i + 1) << 8)
                                       : char16_t(Byte(i) << 8 | Byte(i + 1)));
        return Utf16ToUtf8(alUnits);
    }
    // On a text shorter than three bytes compare() takes what is there, so an empty file simply
    // does not match.
    if (rxBytes.compare(0, 3, UTF8_MARK) == 0)
        return rxBytes.substr(3);
    return rxBytes;
}

bool IsTrimmedName(const std::string& rxName)
{
    // Trimming can only shorten, so equal sizes mean that there was nothing to cut. The test for
    // empty also lets the writer call front() on the key afterwards.
    return !rxName.empty() && IniSyntax::Trim(rxName).size() == rxName.size();
}

bool StartsWithMark(const std::string& rxText)
{
    return rxText.compare(0, 3, UTF8_MARK) == 0 || rxText.compare(0, 2, "\xFF\xFE") == 0 ||
           rxText.compare(0, 2, "\xFE\xFF") == 0;
}

bool SameIgnoringCase(std::string_view axLeft, std::string_view axRight)
{
    // Equal sizes make the index valid for both sides in the loop.
    if (axLeft.size() != axRight.size())
        return false;
    for (std::size_t i = 0; i < axLeft.size(); ++i)
    {
        char l = axLeft[i], r = axRight[i];
        // Only a to z are folded, independent of the locale; the bytes of other UTF-8 characters
        // must match exactly.
        if (l >= 'a' && l <= 'z')
            l = char(l - 'a' + 'A');
        if (r >= 'a' && r <= 'z')
            r = char(r - 'a' + 'A');
        if (l != r)
            return false;
    }
    return true;
}

// The file's text in UTF-8; false when something is there that is no
// regular file within the bound, or cannot be read.
bool ReadFileText(const std::string& rxPath, std::string& rxText)
{
    rxText.clear();
    std::string alBytes;
    switch (ReadRegularFile(rxPath, PROFILE_FILE_MAX_BYTES, alBytes))
    {
    case RegularFileInput::OK: break;
    // A file that is not there counts as an empty text, so that writing can create it; a refused
    // permission, say, does not. This reads the errno left by the open, so no other call may come
    // between.
    case RegularFileInput::OPEN_FAILED: return errno == ENOENT;
    default: return false;
    }
    rxText = FileToUtf8(alBytes);
    return true;
}
} // namespace

int GetPrivateProfileInt(const std::string& rxSection, const std::string& rxKey, int axDefault,
                         const std::string& rxPath)
{
    // With an empty default a missing key and an empty value look the same: strtol finds no digits
    // in either and axDefault is answered.
    std::string alValue = GetPrivateProfileString(rxSection, rxKey, "", rxPath, 255);
    const char* plStart = alValue.c_str();
    char* plEnd = nullptr;
    long alNumber = std::strtol(plStart, &plEnd, 10);
    // "12px" gives 12, while "px" leaves plEnd at the start and gives the default.
    if (plEnd == plStart)
        return axDefault;
    return int(alNumber);
}

bool WritePrivateProfileString(const std::string& rxSection, const std::string& rxKey,
                               const std::string& rxValue, const std::string& rxPath)
{
    // Only what reads back as it was written.
    if (rxValue.find_first_of("\r\n") != std::string::npos ||
        rxKey.find_first_of("=\r\n[]") != std::string::npos ||
        rxSection.find_first_of("\r\n") != std::string::npos || !IsTrimmedName(rxKey) ||
        !IsTrimmedName(rxSection) || rxKey.front() == ';' || rxKey.front() == '#')
        return false;
    std::string alText;
    if (!ReadFileText(rxPath, alText))
        return false;
    std::string alOut;
    bool alInSection = false, alSectionSeen = false, alDone = false;
    for (const std::string_view alLine : IniSyntax::SplitLines(alText))
    {
        IniLine alParsed = IniSyntax::Parse(alLine);
        // Gives up before anything is written, since alOut exists only in memory so far.
        if (alParsed.amKind == IniLine::INVALID)
            return false;
        if (alParsed.amKind == IniLine::GROUP)
        {
            // The wanted section ends here without the key, so the new entry goes in ahead of the
            // next header. Setting y in "[A] x=1 [B]" gives "[A] x=1 y=... [B]".
            if (alInSection && !alDone)
            {
                alOut += rxKey + "=" + rxValue + "\n";
                alDone = true;
            }
            alInSection = SameIgnoringCase(alParsed.amName, rxSection);
            alSectionSeen = alSectionSeen || alInSection;
        }
        else if (alInSection && !alDone && alParsed.amKind == IniLine::ENTRY &&
                 SameIgnoringCase(alParsed.amName, rxKey))
        {
            // The key keeps the spelling it has in the file. A second entry of that name further
            // down is copied unchanged; lookups stop at the first one.
            alOut += alParsed.amName + "=" + rxValue + "\n";
            alDone = true;
            continue;
        }
        alOut.append(alLine).append("\n");
    }
    // A section that was seen must still be open here, because leaving it would have added the
    // key. Appending at the end therefore lands in the right section.
    if (!alDone)
    {
        if (!alSectionSeen)
            alOut += "[" + rxSection + "]\n";
        alOut += rxKey + "=" + rxValue + "\n";
    }
    // Text that would read as a byte-order mark keeps its place behind one.
    if (StartsWithMark(alOut))
        alOut.insert(0, UTF8_MARK);
    // The text is UTF-8 by now, so a file that was UTF-16 changes its encoding with the first
    // write.
    return AtomicFile::Write(rxPath, alOut);
}

std::string GetPrivateProfileStringW(const std::string& rxSection, const std::string& rxKey,
                                     const std::string& rxDefault, const std::string& rxPath,
                                     std::size_t axMaxUnits)
{
    std::string alBytes;
    if (ReadRegularFile(rxPath, PROFILE_FILE_MAX_BYTES, alBytes) != RegularFileInput::OK)
        return rxDefault;
    return ProfileStringOfBytes(rxSection, rxKey, rxDefault, alBytes, axMaxUnits);
}

std::string ProfileStringOfBytes(const std::string& rxSection, const std::string& rxKey,
                                 const std::string& rxDefault, const std::string& rxBytes,
                                 std::size_t axMaxUnits)
{
    const std::string alText = FileToUtf8(rxBytes);
    bool alInSection = false;
    for (const std::string_view alLine : IniSyntax::SplitLines(alText))
    {
        IniLine alParsed = IniSyntax::Parse(alLine);
        if (alParsed.amKind == IniLine::GROUP)
            alInSection = SameIgnoringCase(alParsed.amName, rxSection);
        else if (alInSection && alParsed.amKind == IniLine::ENTRY &&
                 SameIgnoringCase(alParsed.amName, rxKey))
        {
            // The limit counts UTF-16 units, hence the way through UTF-16 and back.
            std::u16string alUnits = Utf8ToUtf16(std::string(IniSyntax::Trim(alParsed.amValue)));
            if (alUnits.size() > axMaxUnits)
                alUnits.resize(axMaxUnits);
            return Utf16ToUtf8(alUnits);
        }
    }
    return rxDefault;
}

std::string GetPrivateProfileString(const std::string& rxSection, const std::string& rxKey,
                                    const std::string& rxDefault, const std::string& rxPath,
                                    std::size_t axMaxBytes)
{
    // npos switches the limit in units off, leaving the one in bytes. As the default comes back
    // through the same call, it is cut too.
    std::string alValue = GetPrivateProfileStringW(rxSection, rxKey, rxDefault, rxPath,
                                                   std::string::npos);
    if (alValue.size() > axMaxBytes)
        alValue.resize(axMaxBytes);
    return alValue;
}
