/*
 * Parses language files into maps from number to text, one per segment name, and keeps them in one
 * table behind a mutex. LoadText fills a copy of the table and swaps it in when at least one file
 * gave texts. A TextSegment looks up its map once, when constructed, and shares ownership of it,
 * so its lookups take no lock and a later LoadText or FreeResources does not change its answers.
 */
#include "platform/util/TextSegment.h"

#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/IniSyntax.h"
#include "platform/util/TextEscape.h"
#include "platform/util/TextFile.h"

#include <cstdio>
#include <mutex>

namespace
{
using Segment = std::map<int, String>;
using SegmentMap = std::map<std::string, boost::shared_ptr<Segment>>;

// Guards agSegments. LoadText holds it from the copy to the swap, file reading included, so that
// two loads at once cannot lose each other's segments.
std::mutex agMutex;
SegmentMap agSegments;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "Language");
}

// Reads one language file into rxSegments; texts already there are replaced.
// False when it cannot be read or holds no text, with the reason in rxFault
// where there is more to say than that.
bool ReadLanguageFile(const std::string& rxPath, SegmentMap& rxSegments, std::string& rxFault)
{
    std::string alContent;
    if (!TextFile::Read(rxPath, alContent))
        return false;
    if (!TextFile::IsText(alContent))
    {
        rxFault = "it is not UTF-8 text";
        return false;
    }
    // Null until the first header, so entries standing before it are logged and skipped.
    Segment* plSegment = nullptr;
    int alNumber = 0, alTexts = 0;
    for (const std::string& rlRaw : TextFile::SplitLines(alContent))
    {
        ++alNumber;
        IniLine alLine = IniSyntax::Parse(rlRaw);
        if (alLine.amKind == IniLine::BLANK || alLine.amKind == IniLine::COMMENT)
            continue;
        if (alLine.amKind == IniLine::GROUP)
        {
            // Copy on write: segments handed out before stay as they were.
            auto& rlShared = rxSegments[alLine.amName];
            // The new map is built before reset lets go of the old one, so the copy still reads
            // valid texts.
            rlShared.reset(rlShared ? new Segment(*rlShared) : new Segment);
            plSegment = rlShared.get();
            continue;
        }
        auto alIndex = NumberText::ToUnsigned(alLine.amName);
        // One bad line costs only itself: it is logged with its number, and reading goes on.
        if (alLine.amKind != IniLine::ENTRY || !plSegment || !alIndex || *alIndex > 0x7FFFFFFF)
        {
            Log(rxPath + " line " + std::to_string(alNumber) + " skipped: " + rlRaw);
            continue;
        }
        (*plSegment)[int(*alIndex)] = String(TextEscape::Unescape(alLine.amValue));
        ++alTexts;
    }
    if (alTexts == 0)
        rxFault = "it holds no texts";
    return alTexts > 0;
}

std::string WithExtension(const std::string& rxPath)
{
    // Only a dot after the last slash counts: "lang.d/TW" becomes "lang.d/TW.LNG".
    auto alSlash = rxPath.rfind('/');
    auto alDot = rxPath.rfind('.');
    bool alHasExtension = alDot != std::string::npos && (alSlash == std::string::npos || alDot > alSlash);
    return alHasExtension ? rxPath : rxPath + ".LNG";
}

// "…/TW.LNG" with 49 gives "…/TW049.LNG".
std::string CountryPath(const std::string& rxPath, uint16_t axCountryCode)
{
    // The path must hold a dot, else substr throws; LoadText passes it through WithExtension
    // first.
    auto alDot = rxPath.rfind('.');
    // A 16-bit code has at most five digits, so it fits with its terminator.
    char alCode[8];
    std::snprintf(alCode, sizeof alCode, "%03u", unsigned(axCountryCode));
    return rxPath.substr(0, alDot) + alCode + rxPath.substr(alDot);
}
} // namespace

bool Text::LoadText(const std::string& rxPath, uint16_t axCountryCode, std::string* pxFault)
{
    std::string alPath = WithExtension(rxPath);
    std::lock_guard alLock(agMutex);
    // This copies pointers, not texts. What a failed read leaves behind is dropped with the copy
    // when neither file gives texts.
    SegmentMap alSegments = agSegments;
    std::string alFault;
    bool alRead = ReadLanguageFile(alPath, alSegments, alFault);
    if (!alRead)
        Log("Cannot read the language file " + alPath + (alFault.empty() ? "" : ": " + alFault));
    if (pxFault)
        *pxFault = alFault;
    if (axCountryCode != 0)
    {
        std::string alCountryPath = CountryPath(alPath, axCountryCode);
        std::string alCountryFault;
        if (ReadLanguageFile(alCountryPath, alSegments, alCountryFault))
            alRead = true;
        else
            Log("No language file " + alCountryPath + (alCountryFault.empty() ? "" : " (" + alCountryFault + ")") +
                "; default texts are used");
    }
    if (alRead)
        agSegments.swap(alSegments);
    return alRead;
}

void Text::FreeResources()
{
    std::lock_guard alLock(agMutex);
    agSegments.clear();
}

TextSegment::TextSegment(const String& rxName) : amName(rxName)
{
    std::lock_guard alLock(agMutex);
    auto alIt = agSegments.find(rxName.ToStdString());
    if (alIt != agSegments.end())
        pmTexts = alIt->second;
}

int TextSegment::GetEntryCount() const
{
    // The map is sorted, so its last key is the highest. Gaps count too: entries 0 and 5 give 6.
    return pmTexts && !pmTexts->empty() ? pmTexts->rbegin()->first + 1 : 0;
}

String TextSegment::operator[](int axIndex) const
{
    if (pmTexts)
    {
        auto alIt = pmTexts->find(axIndex);
        if (alIt != pmTexts->end())
            return alIt->second;
    }
    Log("Missing text " + std::to_string(axIndex) + " of the segment \"" + amName.ToStdString() + "\"" +
        (pmTexts ? "" : " (no such segment)"));
    return String();
}
