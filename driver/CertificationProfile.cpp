/*
 * Turns a binary profile file into text commands and sends them to the instrument, and compares
 * the filter switch with a measurement condition. A profile is read and checked in full before
 * commands are built from it, and both passes are ready before the first command goes out, so a
 * bad file changes nothing on the instrument. The upload holds the session lock from start to end,
 * stops at the first failure, and sets the configuration last, after the store command has
 * succeeded.
 */
#include "driver/CertificationProfile.h"

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverMessageBox.h"
#include "driver/DriverTexts.h"
#include "driver/LocalFiles.h"
#include "platform/base/NumberText.h"
#include "platform/mfc/DriverUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <strings.h>

namespace Kivex
{
namespace
{
constexpr int PROFILE_COMMAND_MS = 3000;
constexpr int FIRST_ENTRY = 4, LAST_ENTRY = 34;
constexpr std::size_t TABLE_BYTES = 640;  // 35 entries of four floats
constexpr std::size_t BANDWIDTH_BYTES = 140; // 35 floats
// Two tables of 640 bytes, then two bandwidth blocks that start 160 bytes apart, the second ending
// after its 140: 1580 bytes from amData to the end of the last float.
constexpr std::size_t DATA_BYTES = 1280 + 160 + BANDWIDTH_BYTES;
// Days from 30 December 1899, day 0 of an OLE date, to 1 January 1970, second 0 of Unix time.
constexpr long long OLE_TO_UNIX_DAYS = 25569;
// The dates an OLE automation date can name: 1 January 100 to 31 December 9999.
constexpr double OLE_FIRST_DAY = -657434.0;
constexpr double OLE_END_DAY = 2958466.0;

bool IsOleDate(double axDays)
{
    return std::isfinite(axDays) && axDays >= OLE_FIRST_DAY && axDays < OLE_END_DAY;
}

// One profile file read and checked: every offset inside the bytes read.
struct Profile
{
    std::string amBytes;
    float amVersion = 0;
    double amCreated = 0;
    std::size_t amData = 0;

    // Copies the bytes instead of casting a pointer, as the variable lengths in the file leave
    // values at unaligned offsets. The offset is not tested here; ReadProfile has to prove the
    // range first.
    template <typename T> T At(std::size_t axOffset) const
    {
        T alValue{};
        std::memcpy(&alValue, amBytes.data() + axOffset, sizeof alValue);
        return alValue;
    }
    float Value(std::size_t axOffset) const { return At<float>(amData + axOffset); }
};

int ProfileFailure(const std::string& rxText)
{
    SetDriverError(KIVEX_ERR_INVALID_ARGUMENT, rxText);
    return KIVEX_ERR_INVALID_ARGUMENT;
}

// No profile at all: version 0, created on day 0 and every table zero, as
// a file of zeros reads; storing it would switch certification on empty.
bool IsEmptyProfile(const Profile& rxProfile)
{
    if (rxProfile.amVersion != 0.0f || rxProfile.amCreated != 0.0)
        return false;
    for (std::size_t k = 0; k < DATA_BYTES; ++k)
        if (rxProfile.amBytes[rxProfile.amData + k] != '\0')
            return false;
    return true;
}

// The layout read here: the version at 0, a length at 16, the creation date at 20 plus that
// length, a second length at 29 plus the first, and the data at 33 plus both. With lengths 10 and
// 5 the date is at 30, the second length at 39 and the data at 48. A failure sets the error and
// returns its code; amData is set once the sizes have been checked.
int ReadProfile(const std::string& rxPath, Profile& rxProfile)
{
    switch (const LocalInput::Result alRead = ReadLocalFile(rxPath, LocalKind::PROFILE, rxProfile.amBytes))
    {
    case LocalInput::OK: break;
    case LocalInput::OPEN_FAILED: return ProfileFailure("FAILED StoreProfile: File path not found");
    default: return ProfileFailure(LocalFailureText("StoreProfile", alRead, rxPath));
    }
    const std::size_t alSize = rxProfile.amBytes.size();
    if (alSize < PROFILE_MIN_BYTES)
        return ProfileFailure("FAILED StoreProfile: Invaid Profile");
    rxProfile.amVersion = rxProfile.At<float>(0);
    const int32_t alFirst = rxProfile.At<int32_t>(16);
    // The 33 reaches the end of the second length, four bytes at 29 + alFirst, and so covers the
    // date before it too. Testing the sign first keeps a negative value from becoming a huge
    // size_t.
    if (alFirst < 0 || std::size_t(alFirst) + 33 > alSize)
        return ProfileFailure("FAILED StoreProfile: Invaid Profile");
    rxProfile.amCreated = rxProfile.At<double>(20 + std::size_t(alFirst));
    if (!IsOleDate(rxProfile.amCreated))
        return ProfileFailure("FAILED StoreProfile: Invaid Profile");
    const int32_t alSecond = rxProfile.At<int32_t>(29 + std::size_t(alFirst));
    // Proves that all DATA_BYTES lie inside the file; Value and IsEmptyProfile rely on it.
    if (alSecond < 0 || 33 + std::size_t(alFirst) + std::size_t(alSecond) + DATA_BYTES > alSize)
        return ProfileFailure("FAILED StoreProfile: Invaid Profile");
    rxProfile.amData = 33 + std::size_t(alFirst) + std::size_t(alSecond);
    if (IsEmptyProfile(rxProfile))
        return ProfileFailure("FAILED StoreProfile: Invaid Profile");
    return 0;
}

// One column of a table as 31 numbers, entries 4 to 34, with a space before each so the text can
// follow a label directly. Entry 4 of column 1 in the table at 640 with stride 16 is read at 640 +
// 64 + 4 = 708.
std::string Values(const Profile& rxProfile, std::size_t axTable, std::size_t axStride, std::size_t axColumn)
{
    std::string alText;
    for (int e = FIRST_ENTRY; e <= LAST_ENTRY; ++e)
        alText += " " + NumberText::Decimals(rxProfile.Value(axTable + std::size_t(e) * axStride + axColumn * 4), 5);
    return alText;
}

// The commands of one pass for the conditions p and p + 1.
std::vector<std::string> PassCommands(const Profile& rxProfile, int p)
{
    std::vector<std::string> alCommands = {"Auditrix set version " + NumberText::Decimals(rxProfile.amVersion, 2),
                                           "Auditrix set WhenCreated " + OleDateText(rxProfile.amCreated)};
    const char* clLabels[] = {"White", "Wavelength", "Linear", "Dark"};
    // Condition p takes the second table and p + 1 the first, so in the first pass M0 is read from
    // offset 640 and M1 from 0.
    for (std::size_t c = 0; c < 4; ++c)
        for (int k = 0; k < 2; ++k)
            alCommands.push_back("Auditrix set M" + std::to_string(p + k) + " " + clLabels[c] +
                                 Values(rxProfile, k == 0 ? TABLE_BYTES : 0, 16, c));
    // The order is turned round here as well: the block at 1440 belongs to p, the one at 1280 to p
    // + 1.
    for (int k = 0; k < 2; ++k)
        alCommands.push_back("Auditrix set M" + std::to_string(p + k) + " Bandwidth" +
                             Values(rxProfile, k == 0 ? 1440 : 1280, 4, 0));
    return alCommands;
}
} // namespace

std::string SecondPassPath(const std::string& rxPath)
{
    if (rxPath.size() >= 4 && strcasecmp(rxPath.c_str() + rxPath.size() - 4, ".pro") == 0)
    {
        const std::string alTwin = rxPath.substr(0, rxPath.size() - 4) + ".pr2";
        std::error_code alError;
        if (std::filesystem::is_regular_file(alTwin, alError))
            return alTwin;
    }
    // Without a twin both passes read the same file, and M2 and M3 get the same numbers as M0 and
    // M1.
    return rxPath;
}

std::string OleDateText(double axDays)
{
    if (!IsOleDate(axDays))
        return "00 00 00 00 00 00";
    // Rounded to the second, but never past the last second of 9999.
    const long long alLast = (long long)(OLE_END_DAY) * 86400 - 1;
    // Day 25569.5 gives 43200 seconds, printed as "01 01 70 12 00 00". The limit matters for a
    // value just below OLE_END_DAY, which would round up into the year 10000.
    const long long alSeconds = std::min(std::llround(axDays * 86400.0), alLast) - OLE_TO_UNIX_DAYS * 86400;
    const std::time_t alTime = std::time_t(alSeconds);
    std::tm alParts{};
    if (!::gmtime_r(&alTime, &alParts))
        return "00 00 00 00 00 00";
    char alText[40];
    std::snprintf(alText, sizeof alText, "%02d %02d %02d %02d %02d %02d", alParts.tm_mon + 1, alParts.tm_mday,
                  (alParts.tm_year + 1900) % 100, alParts.tm_hour, alParts.tm_min, alParts.tm_sec);
    return alText;
}

int ProfileCommands(const std::string& rxPath, std::vector<std::string>& rxCommands)
{
    // Cleared first, so that a failure in either file leaves no commands of an earlier call.
    rxCommands.clear();
    Profile alFirst, alSecond;
    if (int alCode = ReadProfile(rxPath, alFirst))
        return alCode;
    if (int alCode = ReadProfile(SecondPassPath(rxPath), alSecond))
        return alCode;
    rxCommands = PassCommands(alFirst, 0);
    for (std::string& rlCommand : PassCommands(alSecond, 2))
        rxCommands.push_back(std::move(rlCommand));
    rxCommands.push_back("Auditrix Store");
    return 0;
}

int StoreProfile(CInstrument& rxSession, const std::string& rxPath)
{
    if (!rxSession.LockSession())
        return -1;
    // Gives the lock back on every return below, the early ones included.
    struct Release
    {
        CInstrument& rmSession;
        ~Release() { rmSession.Unlock(); }
    } alRelease{rxSession};

    std::vector<std::string> alCommands;
    if (int alCode = ProfileCommands(rxPath, alCommands))
        return alCode;
    std::string alReply;
    // The store command is the last in the list, so a failure before it means it is not sent. A
    // failure that left no error code is reported as unknown, since 0 would read as success.
    for (const std::string& rlCommand : alCommands)
        if (rxSession.DoCommand(rlCommand, alReply, PROFILE_COMMAND_MS) != 0)
            return DriverErrorCode() != 0 ? DriverErrorCode() : KIVEX_ERR_UNKNOWN;
    if (!rxSession.SetConfiguration("N1"))
        return DriverErrorCode() != 0 ? DriverErrorCode() : KIVEX_ERR_UNKNOWN;
    return 0;
}

int SetAuditrixMode(CInstrument& rxSession, const std::string& rxCondition)
{
    std::string alReply;
    if (const int alStatus = rxSession.DoCommand("Meas Get FilterPosition", alReply))
        return alStatus;
    // Text that is not a number, or no data at all, reads as position 0.
    const int alPosition = std::atoi(GetReplyData(alReply).c_str());
    const bool alM0 = rxCondition.rfind("M0", 0) == 0, alM1 = rxCondition.rfind("M1", 0) == 0;
    if ((alPosition == 0 && alM0) || (alPosition == 1 && alM1))
        return 0;
    // The messages cover the two clear mismatches; another position or condition goes on to the
    // menu command without one.
    if (alPosition == 0 && alM1)
        DriverMessageBox(GetText(12), MB_OK | MB_ICONWARNING);
    else if (alPosition == 1 && alM0)
        DriverMessageBox(GetText(15), MB_OK | MB_ICONWARNING);
    return rxSession.DoCommand(rxSession.GetTrigger() != 0 ? "Menu Go SpotClosed" : "Menu Go SpotOpen", alReply,
                               PROFILE_COMMAND_MS);
}
} // namespace Kivex
