/*
 * Brings the driver up once, counts the exports that are running, takes the driver down again, and
 * turns names into escaped text and back. StartOnce settles paths, model, log and language through
 * InitInstance and registers the exit handler. An export then brackets its work with EnterExport
 * and LeaveExport, and ExitInstance waits for that count to reach zero before it disconnects the
 * session. The paths are shared under a mutex, the life-cycle flags are atomics. The unescaping
 * functions share one parser, Unescape, which hands each character to a writer supplied by its
 * caller.
 */
#include "driver/MainApp.h"

#include "driver/CInstrument.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/DriverStringTable.h"
#include "driver/DriverTexts.h"
#include "driver/InstrumentFiles.h"
#include "driver/TextCommands.h"
#include "platform/mfc/DriverUi.h"
#include "platform/base/IniSyntax.h"
#include "platform/base/String.h"
#include "platform/winapi/ModuleFolders.h"
#include "platform/winapi/ProfileString.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <strings.h>
#include <thread>

namespace Kivex
{
namespace
{
std::mutex agMutex;
// Guarded by agMutex; the strings are empty until InitInstance stores them.
DriverPaths agPaths;
std::atomic<bool> agStarted{false};
// Set by the first ExitInstance and not cleared again, so an ended driver stays ended while it is
// loaded.
std::atomic<bool> agEnded{false};
// Exports between EnterExport and LeaveExport. ExitInstance waits for zero, so a missed
// LeaveExport would hold up the unload without end.
std::atomic<int> agRunningExports{0};

// The statics that the threads of the driver use are made before the exit
// handler is registered, so that exit() destroys them only after it.
void MakeSharedStatics()
{
    DriverUi::Get();
    CInstrument::ConditionMap();
    CInstrument::IllumObsMap();
    CInstrument::ColorSpaceMap();
    KeywordNumber("test");
    StringTableText(1, 0x09);
    LastFileList();
}

// Waits on the real time: the exports may be waiting on it too.
template <typename F> bool WaitUntil(F&& rxDone, unsigned axMs)
{
    // The condition is looked at before the limit, so a limit of 0 still gives one check. Only the
    // sleeps are counted: with axMs 12 the checks fall at 0, 5, 10 and 15, and the last one gives
    // up.
    for (unsigned alWaited = 0; !rxDone(); alWaited += 5)
    {
        if (alWaited >= axMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Registered once the driver's objects exist, so it runs before they are
// destroyed: at exit() of a host that never unloads, and at dlclose.
void EndAtExit()
{
    // An exception leaving a function registered with atexit would end the process through
    // std::terminate.
    try
    {
        ExitInstance();
    }
    catch (...)
    {
    }
}

// "/opt/kivex/libkivex.so" gives "/opt/kivex", a file in the root gives "/", and a bare name gives
// ".", so callers can append "/" and a file name.
std::string FolderOf(const std::string& rxPath)
{
    std::size_t alSlash = rxPath.rfind('/');
    if (alSlash == std::string::npos)
        return ".";
    return alSlash == 0 ? "/" : rxPath.substr(0, alSlash);
}

// Indexed by the byte less 0x80, for bytes 0x80 to 0x9F only: entry 0 is 0x20AC. An entry such as
// 0x0081 passes the byte's own value on.
const char16_t agCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsValidUtf8(const std::string& rxText)
{
    std::size_t i = 0;
    while (i < rxText.size())
    {
        unsigned char c = (unsigned char)rxText[i];
        // The top bits of the lead byte tell how many bytes follow: 110 one, 1110 two, 11110
        // three. A stray continuation byte such as 0x80 fits none and gives -1.
        int alMore = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // 0xC0 and 0xC1 could only begin an overlong form, so they are refused. Adding (alMore ==
        // 0) lets a plain byte stand last: in 3 bytes, i = 2 passes with none to follow (2 < 4)
        // and fails with one to follow (3 >= 3).
        if (alMore < 0 || (alMore == 1 && c < 0xC2) || i + std::size_t(alMore) >= rxText.size() + (alMore == 0))
            return false;
        for (int k = 1; k <= alMore; ++k)
            if (((unsigned char)rxText[i + std::size_t(k)] >> 6) != 2)
                return false;
        i += std::size_t(alMore) + 1;
    }
    return true;
}
} // namespace

std::string ModuleBaseName(const std::string& rxModulePath)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string alName = rxModulePath.substr(rxModulePath.rfind('/') + 1);
    std::size_t alSo = alName.find(".so");
    // ".so" counts only at the end or before another dot, so version suffixes go with it;
    // otherwise just the last extension is cut. A dot in first place is kept, so the name does not
    // become empty.
    if (alSo != std::string::npos && (alSo + 3 == alName.size() || alName[alSo + 3] == '.'))
        alName.resize(alSo);
    else if (std::size_t alDot = alName.rfind('.'); alDot != std::string::npos && alDot > 0)
        alName.resize(alDot);
    if (alName.size() > 3 && alName.compare(0, 3, "lib") == 0)
        alName.erase(0, 3);
    return alName;
}

// A non-empty "Available" entry makes the settings file decide. Otherwise a driver installed in
// the shared Pellucor folder gets one subfolder per user, and any other driver uses the common
// folder. Each way out ends with "/", which InitInstance relies on when it appends file names.
std::string DataFolderFor(const std::string& rxDriverFolder, const std::string& rxSettingsFile,
                          const std::string& rxCommonFolder)
{
    std::string alAvailable = GetPrivateProfileString("Drivers", "Available", "", rxSettingsFile, 255);
    if (!alAvailable.empty())
    {
        std::string alPath(IniSyntax::Trim(GetPrivateProfileString("Data", "Path", "", rxSettingsFile, 259)));
        if (alPath.empty())
            return rxCommonFolder + "/Pellucor/";
        if (alPath.back() != '/')
            alPath += '/';
        // An absolute path is taken as it is; a relative one such as "Lab" becomes
        // "<common>/Lab/".
        if (alPath[0] == '/')
            return alPath;
        return rxCommonFolder + "/" + alPath;
    }
    std::string alShared = EnvironmentValue("CommonProgramFiles");
    if (!alShared.empty() && strcasecmp((alShared + "/Pellucor").c_str(), rxDriverFolder.c_str()) == 0)
    {
        std::string alUser = EnvironmentValue("USERNAME");
        if (alUser.empty())
            alUser = EnvironmentValue("USER");
        // With no user name known, this is the driver folder itself, without a doubled slash.
        return rxDriverFolder + "/" + alUser + (alUser.empty() ? "" : "/");
    }
    return rxCommonFolder + "/Pellucor/";
}

uint16_t LanguageFromEnvironment()
{
    std::string alLocale;
    for (const char* plName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        // The first variable that is not empty decides alone: LC_ALL=C gives 0x0409 even when LANG
        // is de_DE.
        alLocale = EnvironmentValue(plName);
        if (!alLocale.empty())
            break;
    }
    // "de_AT.UTF-8" splits into "de" and "AT" and gives 0x0407, since the region matters only for
    // "zh".
    std::string alLanguage = alLocale.substr(0, alLocale.find_first_of("_.@"));
    std::string alRegion;
    if (std::size_t alBar = alLocale.find('_'); alBar != std::string::npos)
        alRegion = alLocale.substr(alBar + 1, 2);
    static const struct
    {
        const char* pmCode;
        uint16_t amId;
    } agLanguages[] = {{"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C}, {"es", 0x0C0A},
                       {"it", 0x0410}, {"ja", 0x0411}, {"ko", 0x0412}, {"nl", 0x0413},
                       {"pt", 0x0416}, {"ru", 0x0419}, {"sv", 0x041D}, {"pl", 0x0415},
                       {"tr", 0x041F}, {"cs", 0x0405}, {"da", 0x0406}, {"fi", 0x040B}};
    if (alLanguage == "zh")
        return alRegion == "TW" || alRegion == "HK" ? 0x0404 : 0x0804;
    for (const auto& rlLanguage : agLanguages)
        if (alLanguage == rlLanguage.pmCode)
            return rlLanguage.amId;
    return 0x0409;
}

// Has no guard of its own against a second run; StartOnce checks agStarted before calling it.
void InitInstance(const std::string& rxModulePath)
{
    DriverPaths alPaths;
    alPaths.amDriverFolder = FolderOf(rxModulePath);
    alPaths.amSettingsFile = alPaths.amDriverFolder + "/Durovazu.ini";
    alPaths.amDataFolder = DataFolderFor(alPaths.amDriverFolder, alPaths.amSettingsFile, CommonDataFolder());
    CreatePrivateFolder(alPaths.amDataFolder);
    TheInstrument().InitModel(ModuleBaseName(rxModulePath));
    SetTextFilePath(alPaths.amDriverFolder + "/" + MODEL_NAME + ".qtx");
    alPaths.amLogPath = alPaths.amDataFolder + "durovazu.log";
    alPaths.amDriverIniPath = alPaths.amDataFolder + MODEL_NAME + ".ini";
    SetDriverSettingsPath(alPaths.amDriverIniPath);
    SetLanguage(LanguageFromEnvironment());

    DriverLogConfig alLog;
    alLog.amPath = alPaths.amLogPath;
    alLog.amProfile = GetPrivateProfileInt("Options", "Profile", 0, alPaths.amSettingsFile) != 0;
    alLog.amDebug = GetPrivateProfileInt("Options", "Debug", 0, alPaths.amSettingsFile) != 0;
    // Depends on amDebug, so it must follow the line that reads that option.
    alLog.amCap = DefaultLogCap(alLog.amDebug);
    ConfigureDriverLog(alLog);

    // Locked only for the final store, because GetDriverPaths takes the same non-recursive mutex.
    // Readers see either the empty paths or the complete set.
    std::lock_guard alLock(agMutex);
    agPaths = alPaths;
    agStarted = true;
}

void StartOnce()
{
    // Threads arriving together wait here until the first has finished. If the start-up throws,
    // the flag stays unset and the next call tries again.
    static std::once_flag agOnce;
    std::call_once(agOnce, [] {
        // The address of a function in the driver finds the driver's own file, not the host
        // program's.
        if (!agStarted)
            InitInstance(ModuleFilePath(reinterpret_cast<const void*>(&StartOnce)));
        MakeSharedStatics();
        std::atexit(EndAtExit);
    });
}

bool EnterExport()
{
    // Counted before agEnded is read. ExitInstance sets agEnded and then reads the count, so
    // either this export sees the end or ExitInstance sees the export. With the check first, an
    // export could slip in after the count was found zero.
    ++agRunningExports;
    if (!agEnded)
        return true;
    // The count is already taken back, so a caller that got false must not call LeaveExport.
    --agRunningExports;
    return false;
}

void LeaveExport()
{
    --agRunningExports;
}

// Must not be the first such call from inside a counted export: it would wait for its own caller
// to leave.
void ExitInstance()
{
    if (agEnded.exchange(true))
        return;
    CInstrument& rlSession = TheInstrument();
    // The stop and abort requests come before the waits, since they are what makes busy threads
    // return.
    rlSession.RequestStop();
    rlSession.RequestAbort(true);
    // Every exchange and every long piece of local work (reading, unpacking,
    // writing files) ends at the stop, so these waits end soon. They have no
    // limit all the same: the code a thread still runs is never unloaded
    // under it.
    if (!StopTextCommandWorker(SESSION_LOCK_MS))
    {
        WriteLog("Unload: the text-command worker did not end in 10 s; waiting on");
        while (!StopTextCommandWorker(SESSION_LOCK_MS))
        {
        }
    }
    if (!WaitUntil([] { return agRunningExports == 0; }, SESSION_LOCK_MS))
    {
        WriteLog("Unload: an export did not end in 10 s; waiting on");
        while (!WaitUntil([] { return agRunningExports == 0; }, SESSION_LOCK_MS))
        {
        }
    }
    // Comes last, when neither the worker nor a counted export can still be using the session.
    rlSession.Disconnect();
}

DriverPaths GetDriverPaths()
{
    std::lock_guard alLock(agMutex);
    return agPaths;
}

std::string EscapeWideText(const std::u16string& rxText)
{
    std::string alOut;
    for (char16_t c : rxText)
    {
        // The space (32) is escaped too, so the result is a single word of printable ASCII. A
        // character beyond 0xFFFF is two units and becomes two escapes.
        if (c < 33 || c > 126)
        {
            // Six characters and the terminator fit, as a char16_t has at most four hex digits.
            char alEscape[8];
            std::snprintf(alEscape, sizeof alEscape, "\\u%04X", unsigned(c));
            alOut += alEscape;
        }
        else
            alOut += char(c);
    }
    return alOut;
}

std::string EscapeText(const std::string& rxText)
{
    if (IsValidUtf8(rxText))
        return EscapeWideText(Utf8ToUtf16(rxText));
    std::u16string alWide;
    for (unsigned char c : rxText)
        alWide += c >= 0x80 && c < 0xA0 ? agCp1252High[c - 0x80] : char16_t(c);
    return EscapeWideText(alWide);
}

namespace
{
// The value of each byte as a hex digit, -1 for a byte that is none.
constexpr std::array<signed char, 256> agHexDigits = [] {
    std::array<signed char, 256> alDigits{};
    for (int c = 0; c < 256; ++c)
        alDigits[std::size_t(c)] = c >= '0' && c <= '9'   ? (signed char)(c - '0')
                                   : c >= 'a' && c <= 'f' ? (signed char)(c - 'a' + 10)
                                   : c >= 'A' && c <= 'F' ? (signed char)(c - 'A' + 10)
                                                          : (signed char)-1;
    return alDigits;
}();
} // namespace

namespace
{
// The characters of UnescapeText of axText, at most axMax, each given to
// axPut in turn; their count.
template <class Put> std::size_t Unescape(std::string_view axText, std::size_t axMax, Put&& axPut)
{
    const auto Hex = [](char c) { return int(agHexDigits[(unsigned char)c]); };
    std::size_t nOut = 0;
    const char* p = axText.data();
    const char* const plEnd = p + axText.size();
    while (p < plEnd && nOut < axMax)
    {
        // The bytes up to the next "\\" as they are.
        const std::size_t nRoom = std::min(std::size_t(plEnd - p), axMax - nOut);
        std::size_t nPlain = 0;
        while (nPlain < nRoom && p[nPlain] != '\\')
        {
            axPut(char16_t((unsigned char)p[nPlain]));
            ++nPlain;
        }
        p += nPlain;
        nOut += nPlain;
        if (nPlain == nRoom)
            break;
        // Here p is at a backslash and there is room for one more character, because the plain run
        // stopped short of nRoom.
        ++nOut;
        if (plEnd - p < 2 || p[1] != 'u')
        {
            axPut(u'\\');
            ++p;
            continue;
        }
        unsigned alCode = 0;
        const std::string_view alDigits(p + 2, std::size_t(std::min<std::ptrdiff_t>(plEnd - p - 2, 4)));
        // Any byte that is no digit makes the whole OR negative.
        const int nDigits = alDigits.size() == 4 ? Hex(alDigits[0]) << 12 | Hex(alDigits[1]) << 8 |
                                                       Hex(alDigits[2]) << 4 | Hex(alDigits[3])
                                                 : -1;
        const bool bHex = nDigits >= 0;
        if (bHex)
            alCode = unsigned(nDigits);
        else
        {
            alCode = 0;
            std::sscanf(std::string(alDigits).c_str(), "%4X", &alCode);
        }
        axPut(char16_t(alCode));
        // Six bytes, even where fewer are left.
        p += std::min<std::ptrdiff_t>(plEnd - p, 6);
    }
    return nOut;
}
} // namespace

// pxOut needs room for axMax characters; no terminator is added.
std::size_t UnescapeInto(std::string_view axText, char16_t* pxOut, std::size_t axMax)
{
    return Unescape(axText, axMax, [&pxOut](char16_t c) { *pxOut++ = c; });
}

// pxOut needs room for 3 * axMax bytes. Surrogates are written one by one, three bytes each, so
// unpaired ones survive as well.
std::size_t UnescapeToUnitBytes(std::string_view axText, char* pxOut, std::size_t axMax)
{
    char* const plStart = pxOut;
    Unescape(axText, axMax, [&pxOut](char16_t axUnit) {
        const unsigned c = axUnit;
        if (c < 0x80)
            *pxOut++ = char(c);
        else if (c < 0x800)
        {
            *pxOut++ = char(0xC0 | (c >> 6));
            *pxOut++ = char(0x80 | (c & 0x3F));
        }
        else
        {
            *pxOut++ = char(0xE0 | (c >> 12));
            *pxOut++ = char(0x80 | ((c >> 6) & 0x3F));
            *pxOut++ = char(0x80 | (c & 0x3F));
        }
    });
    return std::size_t(pxOut - plStart);
}

// Expects bytes written by UnescapeToUnitBytes, as the first byte's range alone picks the length.
// E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
std::u16string UnitBytesToText(std::string_view axBytes)
{
    std::u16string alUnits;
    alUnits.reserve(axBytes.size());
    for (std::size_t i = 0; i < axBytes.size();)
    {
        const unsigned char c = (unsigned char)axBytes[i];
        // A unit cut off at the end is dropped.
        if (i + (c < 0x80 ? 1 : c < 0xE0 ? 2 : 3) > axBytes.size())
            break;
        if (c < 0x80)
            alUnits += char16_t(c), i += 1;
        else if (c < 0xE0)
            alUnits += char16_t(((c & 0x1F) << 6) | (axBytes[i + 1] & 0x3F)), i += 2;
        else
            alUnits += char16_t(((c & 0x0F) << 12) | ((axBytes[i + 1] & 0x3F) << 6) | (axBytes[i + 2] & 0x3F)), i += 3;
    }
    return alUnits;
}

void AppendUnescaped(std::string_view axText, std::u16string& rxOut)
{
    // At most one character a byte: written in place, the rest cut off at the end.
    const std::size_t nStart = rxOut.size();
    rxOut.resize(nStart + axText.size());
    rxOut.resize(nStart + UnescapeInto(axText, rxOut.data() + nStart, axText.size()));
}

std::u16string UnescapeText(const std::string& rxText)
{
    std::u16string alOut;
    alOut.reserve(rxText.size());
    AppendUnescaped(rxText, alOut);
    return alOut;
}

std::string UnescapeToPlainText(const std::string& rxText)
{
    std::string alOut;
    // Cannot be undone: each unit outside the range becomes one "_", so a surrogate pair gives
    // two.
    for (char16_t c : UnescapeText(rxText))
        alOut += c < 32 || c > 127 || c == u'?' ? '_' : char(c);
    return alOut;
}
} // namespace Kivex
