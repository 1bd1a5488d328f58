/*
 * Checks web addresses and hands them to the installed opener, or to RunProgram when there is
 * none. OpenURL asks IsAllowed before anything is started. GetURL returns the configured address
 * unchecked; the check comes when it is opened.
 */
#include "platform/util/WebBrowser.h"

#include "platform/base/LogFile.h"
#include "platform/util/AppConfig.h"

#include "platform/util/ProgramRunner.h"

#include <cctype>

namespace
{
const char* const cgHomePage = "https://www.tintward.example/";

// Returns a reference so that SetOpener can assign through it; the object is made at first use.
WebBrowser::Opener& CurrentOpener()
{
    static WebBrowser::Opener agOpener;
    return agOpener;
}

bool StartsWith(const std::string& rxText, const char* pxPrefix)
{
    // Searching backwards from position 0 can match only at the start.
    return rxText.rfind(pxPrefix, 0) == 0;
}
} // namespace

String WebBrowser::GetDefaultURL() { return String(cgHomePage); }

String WebBrowser::GetURL(int axNumber)
{
    if (axNumber != 1)
        return String();
    const String alHome = AppConfig::Instance()->ReadKey(String("URL"), String("Home"), String());
    return alHome.IsEmpty() ? String(cgHomePage) : alHome;
}

bool WebBrowser::IsAllowed(const std::string& rxURL)
{
    std::string alLower;
    // The cast is needed because tolower is undefined for negative values. The copy keeps its
    // length, so offsets found in it also hold in rxURL.
    for (char alChar : rxURL)
        alLower += char(std::tolower(static_cast<unsigned char>(alChar)));
    std::size_t alHost = 0;
    if (StartsWith(alLower, "https://"))
        alHost = 8;
    else if (StartsWith(alLower, "http://"))
        alHost = 7;
    else
        return false;
    if (alHost >= rxURL.size() || rxURL[alHost] == '/')
        return false;
    // Compared unsigned, so bytes from 0x80 up pass.
    for (char alChar : rxURL)
        if (static_cast<unsigned char>(alChar) <= 0x20 || alChar == 0x7F)
            return false;
    return true;
}

bool WebBrowser::OpenURL(const String& rxURL)
{
    const std::string alURL = rxURL.ToStdString();
    if (!IsAllowed(alURL))
    {
        LogFile::Instance().Write("WebBrowser: refused to open \"" + alURL + "\"");
        return false;
    }
    const std::vector<std::string> alArguments{"xdg-open", alURL};
    const bool alOpened = CurrentOpener() ? CurrentOpener()(alArguments) : RunProgram(alArguments);
    if (!alOpened)
        LogFile::Instance().Write("WebBrowser: " + alURL + " could not be opened");
    return alOpened;
}

void WebBrowser::SetOpener(const Opener& rxOpener)
{
    CurrentOpener() = rxOpener;
}
