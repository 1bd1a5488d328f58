#include "driver/CJob.h"

#include "driver/MainApp.h"
#include "platform/base/String.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace Kivex
{
namespace
{
constexpr std::size_t SECTION_LINE_MAX = 999;
constexpr std::size_t KEY_LINE_MAX = 1023;

const char* const agSectionNames[] = {"[Header]",      "[View]",       "[Flow]",       "[Standards]",
                                      "[Measurement]", "[Tag]",        "[Prompt]",     "[Loop Begin]",
                                      "[Loop End]",    "[Tag All]",    "[Job Prompt]", "[JobTemplate]"};

bool Is(const std::string& rxKey, const char* pxName)
{
    // The first letters differ on most keys: no call for those.
    const unsigned char c = (unsigned char)rxKey.c_str()[0];
    if (std::tolower(c) != std::tolower((unsigned char)*pxName))
        return false;
    return strcasecmp(rxKey.c_str(), pxName) == 0;
}

// The prefix is lower case ASCII.
template <std::size_t N> bool Begins(const std::string& rxKey, const char (&pxPrefix)[N])
{
    if (rxKey.size() < N - 1)
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
    {
        const char c = rxKey[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != pxPrefix[i])
            return false;
    }
    return true;
}

int Integer(const std::string& rxText)
{
    return int(std::strtol(rxText.c_str(), nullptr, 10));
}

// From the start of the text, blanks skipped; 0 when it starts with no number.
float Real(std::string_view axText)
{
    while (!axText.empty() && (axText.front() == ' ' || axText.front() == '\t'))
        axText.remove_prefix(1);
    if (!axText.empty() && axText.front() == '+')
        axText.remove_prefix(1);
    // Short whole numbers, the common case, are exact as float: no general parse.
    const std::size_t nSign = !axText.empty() && axText.front() == '-' ? 1 : 0;
    if (axText.size() > nSign && axText.size() <= nSign + 7)
    {
        int nWhole = 0;
        std::size_t i = nSign;
        for (; i < axText.size() && unsigned(axText[i] - '0') <= 9; ++i)
            nWhole = nWhole * 10 + (axText[i] - '0');
        if (i == axText.size())
            return nSign ? -float(nWhole) : float(nWhole);
    }
    float xValue = 0.0f;
    if (std::from_chars(axText.data(), axText.data() + axText.size(), xValue).ec != std::errc())
        return 0.0f;
    return xValue;
}

int Flag(const std::string& rxValue)
{
    return rxValue == "true" || rxValue == "1" ? 1 : 0;
}

// The parts between commas; runs of commas count as one.
std::vector<std::string> Parts(const std::string& rxValue)
{
    std::vector<std::string> axParts;
    std::size_t nStart = 0;
    while (nStart <= rxValue.size())
    {
        std::size_t nComma = rxValue.find(',', nStart);
        if (nComma == std::string::npos)
            nComma = rxValue.size();
        if (nComma > nStart)
            axParts.push_back(rxValue.substr(nStart, nComma - nStart));
        nStart = nComma + 1;
    }
    return axParts;
}

std::u16string Comment(const std::string& rxValue)
{
    return CutText(UnescapeText(rxValue), 199);
}

// The path as it stands, and the file name after its last "\" or "/".
void ReadImage(const std::string& rxValue, std::string& rxFile, std::string& rxPath)
{
    rxPath = CutText(rxValue, 259);
    const std::size_t nSlash = rxValue.find_last_of("\\/");
    rxFile = CutText(nSlash == std::string::npos ? rxValue : rxValue.substr(nSlash + 1), 31);
}
} // namespace

std::string CutText(const std::string& rxText, std::size_t axMax)
{
    return rxText.size() > axMax ? rxText.substr(0, axMax) : rxText;
}

std::u16string CutText(const std::u16string& rxText, std::size_t axMax)
{
    return rxText.size() > axMax ? rxText.substr(0, axMax) : rxText;
}

bool JobLineSource::Next(std::string& rxLine, std::size_t axMax)
{
    if (amHasPending)
    {
        amHasPending = false;
        rxLine = std::move(amPending);
        return true;
    }
    if (amTooLong || !std::getline(amStream, rxLine))
        return false;
    if (!rxLine.empty() && rxLine.back() == '\r')
        rxLine.pop_back();
    if (rxLine.size() > axMax)
    {
        amTooLong = true;
        return false;
    }
    return true;
}

void JobLineSource::PutBack(std::string axLine)
{
    amPending = std::move(axLine);
    amHasPending = true;
}

int CJobItem::ReadSection(JobLineSource& rxLines)
{
    std::string alLine, alKey, alValue;
    while (rxLines.Next(alLine, KEY_LINE_MAX))
    {
        const std::size_t nEqual = alLine.find('=');
        if (nEqual == std::string::npos)
        {
            // A section name right after a key line opens that section.
            if (CJob::SectionType(alLine) != SECTION_NONE)
                rxLines.PutBack(alLine);
            return 1;
        }
        // Assigned, not built: the buffers keep their room from line to line.
        alKey.assign(alLine, 0, nEqual);
        alValue.assign(alLine, nEqual + 1);
        if (!ApplyKey(alKey, alValue))
            return 0;
    }
    return rxLines.TooLong() ? 0 : 1;
}

bool CJobItem::ReadComment(const std::string& rxKey, const std::string& rxValue, bool axCaseCounts)
{
    if (axCaseCounts ? rxKey != "comment" : !Is(rxKey, "comment"))
        return false;
    amComment = Comment(rxValue);
    return true;
}

bool CItemHeader::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (rxKey == "comment")
        amComment = Comment(rxValue); // the title takes 63 characters of it
    else if (rxKey == "version")
        amVersion = Integer(rxValue);
    else if (rxKey == "jobid")
    {
        amJobId = CutText(rxValue, 43);
        pmJob->GetTags().amNames[0] = CutText(":JBI:" + amJobId, 42);
    }
    else if (rxKey == "backbutton")
        amBackButton = rxValue == "true";
    else if (rxKey == "duallamp")
        amDualLamp = rxValue == "true";
    return true;
}

int CItemStds::FindStandard(const std::string& rxIdentifier) const
{
    for (std::size_t i = 0; i < amStandards.size(); ++i)
        if (amStandards[i]->amIdentifier == rxIdentifier)
            return int(i);
    return -1;
}

bool CItemStds::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (Is(rxKey, "comment"))
    {
        amComment = Comment(rxValue);
        return true;
    }
    if (Begins(rxKey, "std_id"))
    {
        if (amStandards.size() >= std::size_t(JOB_MAX_STANDARDS))
            return false;
        auto plStd = std::make_unique<DurovazuReference>();
        plStd->amIdentifier = CutText(rxValue, 43);
        amStandards.push_back(std::move(plStd));
        return true;
    }
    const bool bName = Begins(rxKey, "std") && rxKey.find("tol") == std::string::npos;
    const bool bTolerance = Begins(rxKey, "std") && !bName;
    const bool bKnown = bName || bTolerance || Begins(rxKey, "calstd") || Begins(rxKey, "refl")
                        || Begins(rxKey, "colorspace") || Begins(rxKey, "note");
    if (Begins(rxKey, "num tol") || !bKnown)
        return true;
    if (amStandards.empty())
        return false;
    DurovazuReference& rlStd = *amStandards.back();
    if (bName)
    {
        rlStd.amName = UnescapeText(rxValue);
        if (rlStd.amName.size() > 60)
            rlStd.amName.resize(60);
    }
    else if (Begins(rxKey, "calstd"))
        rlStd.amCalStandard = CutText(rxValue, 29);
    else if (bTolerance)
        return ReadTolerance(rlStd, rxValue);
    else if (Begins(rxKey, "refl"))
    {
        if (rlStd.amSets.size() >= std::size_t(STD_MAX_SETS))
            return true;
        // The name, then the numbers; runs of commas count as one.
        ReflectanceSet alSet;
        std::string_view alRest(rxValue);
        int nPart = -1;
        while (!alRest.empty() && nPart < int(alSet.amValues.size()))
        {
            // Parts are short: a plain scan beats a search call per part.
            std::size_t nComma = 0;
            while (nComma < alRest.size() && alRest[nComma] != ',')
                ++nComma;
            if (nComma > 0)
            {
                if (nPart < 0)
                    alSet.amName = CutText(std::string(alRest.substr(0, nComma)), 19);
                else
                    alSet.amValues[std::size_t(nPart)] = Real(alRest.substr(0, nComma));
                ++nPart;
            }
            alRest.remove_prefix(std::min(nComma + 1, alRest.size()));
        }
        if (nPart < 0)
            return true;
        rlStd.amSets.push_back(alSet);
    }
    else if (Begins(rxKey, "colorspace"))
    {
        if (rlStd.amColourSpaces.size() >= std::size_t(STD_MAX_COLOUR_SPACES))
            return true;
        const std::vector<std::string> axParts = Parts(rxValue);
        ColorSpaceEntry alEntry;
        const auto Part = [&](std::size_t i) { return i < axParts.size() ? axParts[i] : std::string(); };
        alEntry.amType = CutText(Part(0), 19);
        alEntry.amIllumObs = CutText(Part(1), 19);
        alEntry.amFilter = CutText(Part(2), 19);
        for (std::size_t i = 0; i < 4; ++i)
            alEntry.amValues[i] = Real(Part(3 + i));
        rlStd.amColourSpaces.push_back(alEntry);
    }
    else
    {
        const std::size_t nComma = rxValue.find(',');
        rlStd.amNoteType = CutText(rxValue.substr(0, nComma), 9);
        const std::string alRest = nComma == std::string::npos ? std::string() : rxValue.substr(nComma + 1);
        std::u16string alWide(alRest.begin(), alRest.end());
        for (char16_t& c : alWide)
            c = char16_t((unsigned char)c);
        std::string alNote = CutText(EscapeWideText(alWide), 199);
        const std::size_t nSlash = alNote.rfind('\\');
        if (nSlash != std::string::npos && nSlash > 194)
            alNote.resize(194);
        rlStd.amNote = alNote;
    }
    return true;
}

bool CItemStds::ReadTolerance(DurovazuReference& rxStd, const std::string& rxValue)
{
    // Three texts, then up to six numbers; reading stops at the first empty part.
    std::array<std::string_view, 9> axParts;
    std::size_t nParts = 0;
    const std::string_view alValue(rxValue);
    std::size_t nStart = 0;
    while (nParts < axParts.size() && nStart <= alValue.size())
    {
        std::size_t nComma = std::min(alValue.find(',', nStart), alValue.size());
        if (nComma == nStart)
            break;
        axParts[nParts++] = alValue.substr(nStart, nComma - nStart);
        nStart = nComma + 1;
    }
    if (++rxStd.amToleranceIndex >= STD_MAX_TOLERANCES)
    {
        rxStd.amToleranceIndex = STD_MAX_TOLERANCES;
        return true;
    }
    ToleranceEntry alEntry;
    alEntry.amType.assign(axParts[0].substr(0, 19));
    for (char& c : alEntry.amType)
        c = char(std::toupper((unsigned char)c));
    const std::string_view alIllumObs = axParts[1];
    const std::size_t nKnown = alIllumObs.find_first_not_of("ACDF/0123456789");
    alEntry.amIllumObs.assign(alIllumObs.substr(0, std::min<std::size_t>(nKnown, 19)));
    alEntry.amFilter.assign(axParts[2].substr(0, 19));
    const std::size_t nNumbers = nParts > 3 ? nParts - 3 : 0;
    for (std::size_t i = 0; i < nNumbers; ++i)
        alEntry.amLimits[i] = Real(axParts[3 + i]);
    const std::string& t = alEntry.amType;
    if ((t == "L*A*B*" || t == "L*C*H*" || t == "DLAB" || t == "DLCH" || t == "DXYZ" || t == "DYXY") && nNumbers == 3)
        for (int i = 0; i < 3; ++i)
            alEntry.amLimits[std::size_t(3 + i)] = -alEntry.amLimits[std::size_t(i)];
    else if ((t == "DSI" || t == "DIL") && nNumbers <= 1)
        alEntry.amLimits[1] = -alEntry.amLimits[0];
    if (rxStd.amTolerances.size() <= std::size_t(rxStd.amToleranceIndex))
        rxStd.amTolerances.resize(std::size_t(rxStd.amToleranceIndex) + 1);
    rxStd.amTolerances[std::size_t(rxStd.amToleranceIndex)] = std::move(alEntry);
    return true;
}

int CItemTags::FindTag(const std::string& rxText) const
{
    for (int i = 0; i < JOB_TAG_NAMES; ++i)
        if (strcasecmp(amNames[std::size_t(i)].c_str(), rxText.c_str()) == 0)
            return i;
    return -1;
}

int CItemTags::CountTags() const
{
    return int(std::count_if(amNames.begin(), amNames.end(), [](const std::string& s) { return !s.empty(); }));
}

bool CItemTags::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, true))
        return true;
    if (rxKey.compare(0, 3, "tag") != 0 || rxKey.size() < 4)
        return true;
    char* plEnd = nullptr;
    const long nTag = std::strtol(rxKey.c_str() + 3, &plEnd, 10);
    if (plEnd != rxKey.c_str() + 3 && nTag >= 0 && nTag <= 198)
        amNames[std::size_t(nTag + 1)] = CutText(rxValue, 42);
    return true;
}

bool CItemMeas::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    CItemTags& rlTags = pmJob->GetTags();
    if (Is(rxKey, "comment"))
    {
        if (rxValue.empty())
            return true;
        amComment = Comment(rxValue);
        int nTag = rlTags.FindTag(CutText(rxValue, 42));
        if (nTag < 0)
        {
            // The first free name after the job-id tag: with gaps or no job id, the
            // count of names would point at a name in use.
            const auto plFree = std::find_if(rlTags.amNames.begin() + 1, rlTags.amNames.end(),
                                             [](const std::string& s) { return s.empty(); });
            if (plFree == rlTags.amNames.end())
                return true;
            nTag = int(plFree - rlTags.amNames.begin());
            *plFree = CutText(rxValue, 42);
        }
        amTagSlots[0] = nTag;
    }
    else if (Is(rxKey, "prompt1") || Is(rxKey, "prompt2") || Is(rxKey, "prompt3"))
        amPrompts[std::size_t(rxKey[6] - '1')] = CutText(rxValue, 42);
    else if (Is(rxKey, "average"))
        amAverage = Integer(rxValue);
    else if (Is(rxKey, "tags"))
    {
        std::size_t nSlot = 1;
        for (const std::string& rlName : Parts(rxValue))
        {
            const int nTag = rlTags.FindTag(CutText(rlName, 42));
            if (nTag >= 0)
                amTagSlots[nSlot++] = nTag;
            if (nSlot > 5)
                break;
        }
    }
    else if (Is(rxKey, "all stds"))
        amAllStds = Flag(rxValue);
    else if (Is(rxKey, "skippable"))
        amSkippable = Flag(rxValue);
    else if (Is(rxKey, "autosave"))
        amAutosave = Flag(rxValue);
    else if (Is(rxKey, "readkey"))
        amReadKey = Flag(rxValue);
    else if (Is(rxKey, "stds"))
    {
        const int nStd = pmJob->GetStandards().FindStandard(rxValue.substr(0, rxValue.find(',')));
        if (nStd >= 0 && rxValue.substr(0, rxValue.find(',')).size())
            amStandard = nStd + 1;
    }
    else if (Is(rxKey, "colorspace"))
        amColourSpace = Integer(rxValue);
    else if (Is(rxKey, "illumobs"))
        amIllumObs = Integer(rxValue);
    else if (Is(rxKey, "imagelayout"))
        amImageLayout = Integer(rxValue);
    else if (Is(rxKey, "image"))
        ReadImage(rxValue, amImageFile, amImagePath);
    return true;
}

bool CItemPrompt::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, false))
        return true;
    if (Is(rxKey, "prompt1") || Is(rxKey, "prompt2") || Is(rxKey, "prompt3"))
        amPrompts[std::size_t(rxKey[6] - '1')] = CutText(rxValue, 42);
    else if (Is(rxKey, "beep"))
        amBeep = Integer(rxValue);
    else if (Is(rxKey, "image"))
        ReadImage(rxValue, amImageFile, amImagePath);
    else if (Is(rxKey, "imagelayout"))
        amImageLayout = Integer(rxValue);
    return true;
}

bool CItemTagAll::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, false) || !Is(rxKey, "tags"))
        return true;
    const std::vector<std::string> axNames = Parts(rxValue);
    for (std::size_t i = 0; i < axNames.size() && i < amNames.size(); ++i)
        amNames[i] = CutText(axNames[i], 42);
    return true;
}

bool CItemLoopBegin::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, false))
        return true;
    if (Is(rxKey, "endindex"))
        amEndIndex = Integer(rxValue);
    else if (Is(rxKey, "forever"))
        amForever = Flag(rxValue);
    else if (Is(rxKey, "times"))
        amTimes = Integer(rxValue);
    return true;
}

bool CItemLoopEnd::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (!ReadComment(rxKey, rxValue, false) && Is(rxKey, "beginindex"))
        amBeginIndex = Integer(rxValue);
    return true;
}

int CItemJobPrompt::ReadSection(JobLineSource& rxLines)
{
    amReadKey = 0;
    return CJobItem::ReadSection(rxLines);
}

bool CItemJobPrompt::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, false))
        return true;
    if (Is(rxKey, "prompt"))
        amPrompt = CutText(rxValue, 42);
    else if (Is(rxKey, "std"))
        amStandardName = CutText(rxValue, 42);
    else if (Is(rxKey, "std_id"))
        amStandardId = Integer(rxValue);
    else if (Is(rxKey, "readkey"))
        amReadKey = Integer(rxValue);
    return true;
}

CJob::CJob()
{
    auto plHeader = std::make_unique<CItemHeader>(*this);
    auto plStandards = std::make_unique<CItemStds>(*this);
    auto plTags = std::make_unique<CItemTags>(*this);
    pmHeader = plHeader.get();
    pmStandards = plStandards.get();
    pmTags = plTags.get();
    amItems.push_back(std::move(plHeader));
    amItems.push_back(std::move(plStandards));
    amItems.push_back(std::move(plTags));
}

void CJob::SetPath(const std::string& rxUtf8Path)
{
    amPath = CutText(Utf8ToUtf16(rxUtf8Path), 259);
    amPathUtf8 = Utf16ToUtf8(amPath);
    const std::size_t nSlash = amPath.find_last_of(u"\\/");
    const std::u16string alName = nSlash == std::u16string::npos ? amPath : amPath.substr(nSlash + 1);
    const std::size_t nDot = alName.rfind(u'.');
    amBaseName = nDot == std::u16string::npos ? std::u16string() : CutText(alName.substr(0, nDot), 255);
}

void CJob::SetTitle(const std::u16string& rxTitle)
{
    amTitle = CutText(rxTitle, 63);
}

int CJob::SectionType(const std::string& rxLine)
{
    for (int i = 0; i < 12; ++i)
        if (Is(rxLine, agSectionNames[i]))
            return i + 1;
    return SECTION_NONE;
}

CJobItem* CJob::CreateItem(int axType)
{
    if (amItems.size() >= std::size_t(JOB_MAX_ITEMS))
        return nullptr;
    std::unique_ptr<CJobItem> plItem;
    switch (axType)
    {
    case SECTION_MEASUREMENT: plItem = std::make_unique<CItemMeas>(*this); break;
    case SECTION_PROMPT: plItem = std::make_unique<CItemPrompt>(*this); break;
    case SECTION_LOOP_BEGIN: plItem = std::make_unique<CItemLoopBegin>(*this); break;
    case SECTION_LOOP_END: plItem = std::make_unique<CItemLoopEnd>(*this); break;
    case SECTION_TAG_ALL: plItem = std::make_unique<CItemTagAll>(*this); break;
    case SECTION_JOB_PROMPT: plItem = std::make_unique<CItemJobPrompt>(*this); break;
    default: return nullptr;
    }
    amItems.push_back(std::move(plItem));
    return amItems.back().get();
}

int CJob::GetItemType(int axIndex) const
{
    return axIndex >= 0 && axIndex < GetItemCount() ? amItems[std::size_t(axIndex)]->GetType() : 0;
}

CJobItem* CJob::GetItem(int axIndex) const
{
    return axIndex >= 0 && axIndex < GetItemCount() ? amItems[std::size_t(axIndex)].get() : nullptr;
}

int CJob::GetStandardCount() const
{
    return int(pmStandards->Standards().size());
}

int CJob::Read()
{
    amReadError.clear();
    std::error_code alError;
    if (!std::filesystem::is_regular_file(amPathUtf8, alError))
    {
        amReadError = "not a file";
        return 0;
    }
    std::ifstream alFile(amPathUtf8, std::ios::binary);
    if (!alFile)
    {
        amReadError = "cannot open";
        return 0;
    }
    return Read(alFile);
}

int CJob::Read(std::istream& rxStream)
{
    JobLineSource alLines(rxStream);
    std::string alLine;
    while (alLines.Next(alLine, SECTION_LINE_MAX))
    {
        const int nType = SectionType(alLine);
        if (nType == SECTION_JOB_TEMPLATE)
        {
            amJobTemplate = 1;
            return 1;
        }
        CJobItem* plItem = nType == SECTION_HEADER      ? pmHeader
                           : nType == SECTION_STANDARDS ? static_cast<CJobItem*>(pmStandards)
                           : nType == SECTION_TAG       ? pmTags
                                                        : CreateItem(nType);
        if (!plItem)
            continue;
        if (!plItem->ReadSection(alLines))
        {
            amReadError = alLines.TooLong() ? "line too long" : "invalid standards";
            return 0;
        }
        if (nType == SECTION_HEADER)
            SetTitle(pmHeader->GetComment());
    }
    if (alLines.TooLong())
    {
        amReadError = "line too long";
        return 0;
    }
    return 1;
}
} // namespace Kivex
