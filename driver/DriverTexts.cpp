/*
 * Finds the driver's texts by number in the current language and puts them on dialogs and tabs.
 * SetLanguage and SetTextFilePath set the shared state under agMutex; GetText then prefers the
 * text file's entry over the built-in string.
 */
#include "driver/DriverTexts.h"

#include "driver/DriverStringTable.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CWnd.h"
#include "platform/winapi/ProfileString.h"

#include <cstdio>
#include <mutex>
#include <sys/stat.h>

namespace Kivex
{
namespace
{
std::mutex agMutex;
std::string agTextFile;
unsigned agLanguage = 0x009;

void ReplaceAll(std::string& rxText, const std::string& rxFrom, const std::string& rxTo)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again.
    for (std::size_t alAt = rxText.find(rxFrom); alAt != std::string::npos;
         alAt = rxText.find(rxFrom, alAt + rxTo.size()))
        rxText.replace(alAt, rxFrom.size(), rxTo);
}

bool FileExists(const std::string& rxPath)
{
    struct stat alStat{};
    return !rxPath.empty() && ::stat(rxPath.c_str(), &alStat) == 0 && S_ISREG(alStat.st_mode);
}
} // namespace

void SetTextFilePath(const std::string& rxPath)
{
    std::lock_guard alLock(agMutex);
    agTextFile = rxPath;
}

std::string TextFilePath()
{
    std::lock_guard alLock(agMutex);
    return agTextFile;
}

// Keeps the primary language only, except for Chinese, where the sublanguage picks one of two
// sections: 0x0C04 has sublanguage 3 and becomes 0x404, while 0x0409 becomes 0x009.
int SetLanguage(uint16_t axLanguageId)
{
    unsigned alPrimary = axLanguageId & 0x3FF;
    unsigned alSub = axLanguageId >> 10;
    unsigned alLanguage = alPrimary;
    if (alPrimary == 0x04 && (alSub == 1 || alSub == 3))
        alLanguage = 0x404;
    else if (alPrimary == 0x04 && (alSub == 2 || alSub == 4))
        alLanguage = 0x804;
    std::lock_guard alLock(agMutex);
    agLanguage = alLanguage;
    return 1;
}

std::string LanguageSection()
{
    std::lock_guard alLock(agMutex);
    char alSection[8];
    std::snprintf(alSection, sizeof alSection, "%03X", agLanguage & 0xFFF);
    return alSection;
}

std::string GetStringTableText(int axNumber)
{
    unsigned alLanguage;
    {
        std::lock_guard alLock(agMutex);
        alLanguage = agLanguage;
    }
    // The mask drops the sublanguage again, so 0x404 and 0x804 share built-in table 0x04.
    return StringTableText(axNumber, alLanguage & 0x3FF);
}

std::string GetText(int axNumber)
{
    if (axNumber < 0)
        return {};
    std::string alText = GetStringTableText(axNumber);
    std::string alTranslated =
        GetPrivateProfileStringW(LanguageSection(), std::to_string(axNumber), "", TextFilePath());
    if (alTranslated.empty())
        return alText;
    // An entry takes up one line in the file, so tabs and line breaks are written there as
    // backslash pairs.
    ReplaceAll(alTranslated, "\\t", "\t");
    ReplaceAll(alTranslated, "\\n", "\n");
    ReplaceAll(alTranslated, "\\r", "\r");
    return alTranslated;
}

void TranslateDialog(int axDialogNumber, CWnd& rxDialog)
{
    // Without this check GetText would still return built-in captions and overwrite controls
    // numbered 1 to 7.
    if (!FileExists(TextFilePath()))
        return;
    std::string alCaption = GetText(axDialogNumber);
    if (!alCaption.empty())
        rxDialog.SetWindowText(alCaption);
    for (CWnd* plChild : rxDialog.GetChildren())
    {
        // The control's identifier is its text number; negative ones yield an empty text and keep
        // their caption.
        std::string alText = GetText(plChild->GetDlgCtrlID());
        if (!alText.empty())
            plChild->SetWindowText(alText);
    }
}

int TranslateTab(int axTab, int axTextNumber, CPropertySheet& rxSheet)
{
    const std::string alText = GetText(axTextNumber);
    return alText.empty() ? 0 : rxSheet.SetTabText(axTab, alText);
}
} // namespace Kivex
