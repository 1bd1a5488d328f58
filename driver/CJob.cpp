/*
 * Reads job and library files into a CJob. JobLineSource cuts a stream or a block of bytes into
 * lines; CJob::ReadLines picks an item for each section name, and that item takes the key lines
 * that follow through ReadKeyLines, ApplyLine and ApplyKey. Standards are kept compactly: a
 * DurovazuReference holds offsets and counts into arrays that its CItemStds owns for all standards
 * together. Measurement items look up tags and standards while they are read, so they find just
 * what stands earlier in the file.
 */
#include "driver/CJob.h"

#include "driver/JobNumbers.h"
#include "driver/LocalFiles.h"
#include "driver/MainApp.h"
#include "driver/PagePopulator.h"
#include "platform/base/String.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace Kivex
{
namespace
{
// The length limit where a section name may stand; inside a section KEY_LINE_MAX holds. A line
// that is too long makes the whole file fail.
constexpr std::size_t SECTION_LINE_MAX = 999;
// From this size on the reserved blocks of a file are mapped ahead.
constexpr std::size_t LARGE_FILE_BYTES = std::size_t(1) << 20;
// At most this much of the reserved blocks is mapped ahead.
constexpr std::size_t POPULATE_MAX_BYTES = std::size_t(32) << 20;
constexpr std::size_t KEY_LINE_MAX = 1023;
// In UTF-16 units. At up to 3 bytes each a name takes at most 180 bytes, which fits the one-byte
// size kept in the record.
constexpr std::size_t STD_NAME_MAX = 60;

// The order is fixed by the SECTION_ constants: SectionType gives the place plus 1, so "[Header]"
// is 1 and "[JobTemplate]" is 12. A new name also needs the loop bound there raised.
const char* const agSectionNames[] = {"[Header]",      "[View]",       "[Flow]",       "[Standards]",
                                      "[Measurement]", "[Tag]",        "[Prompt]",     "[Loop Begin]",
                                      "[Loop End]",    "[Tag All]",    "[Job Prompt]", "[JobTemplate]"};

// ASCII alone, independent of the locale, so the bytes of UTF-8 characters pass unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
}

// A letter of an illuminant and observer such as "D65/10".
bool IsIllumObsLetter(char c)
{
    // Characters below "0" wrap to huge unsigned values, so one comparison covers both ends of the
    // digits. The slash lies just below "0" and needs its own test.
    return unsigned(c - '0') <= 9 || c == 'A' || c == 'C' || c == 'D' || c == 'F' || c == '/';
}

// The whole key ignoring ASCII case; as a C text, a key ends at a NUL byte.
bool Is(std::string_view axKey, const char* pxName)
{
    std::size_t i = 0;
    for (; pxName[i]; ++i)
        if (i >= axKey.size() || Lower(axKey[i]) != Lower(pxName[i]))
            return false;
    return i == axKey.size() || axKey[i] == '\0';
}

// The prefix is lower case ASCII.
template <std::size_t N> bool Begins(std::string_view rxKey, const char (&pxPrefix)[N])
{
    // N counts the literal's closing NUL: for "refl" N is 5 and four characters are compared.
    if (rxKey.size() < N - 1)
        return false;
#pragma GCC unroll 16
    for (std::size_t i = 0; i + 1 < N; ++i)
    {
        // A letter matches in either case: only its two cases give it with 0x20 set.
        const bool bLetter = pxPrefix[i] >= 'a' && pxPrefix[i] <= 'z';
        if ((bLetter ? char(rxKey[i] | 0x20) : rxKey[i]) != pxPrefix[i])
            return false;
    }
    return true;
}

// "tol" after a key's "std": keys are short, a plain loop beats a search.
bool HasTol(std::string_view axKey)
{
    // Starts after "std": in "std_tol1" the match is found at 4. The bound keeps all three
    // characters inside the key.
    for (std::size_t i = 3; i + 3 <= axKey.size(); ++i)
        if (axKey[i] == 't' && axKey[i + 1] == 'o' && axKey[i + 2] == 'l')
            return true;
    return false;
}

// ReflectanceSet::amName packs two values: the offset into amSetNames in the low 24 bits and the
// length in the high 8. A name of 2 characters at offset 10 is 0x0200000A.
constexpr std::uint32_t SET_NAME_OFFSET_MASK = 0xFFFFFF;

int Integer(const std::string& rxText)
{
    // Text without a number gives 0, and whatever follows the digits is ignored: "12abc" is 12.
    return int(std::strtol(rxText.c_str(), nullptr, 10));
}

int Flag(const std::string& rxValue)
{
    // Case counts: "True" gives 0, as does all other text.
    return rxValue == "true" || rxValue == "1" ? 1 : 0;
}

// The parts between commas; runs of commas count as one.
std::vector<std::string> Parts(const std::string& rxValue)
{
    std::vector<std::string> axParts;
    std::size_t nStart = 0;
    // With "a,,b," the parts are "a" and "b"; the empty stretches are dropped by the test below.
    // Past the last part nStart is size + 1, which ends the loop.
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
    // Unescaped first and cut afterwards, so the limit counts real characters (UTF-16 units) and
    // the cut cannot split an escape sequence.
    return CutText(UnescapeText(rxValue), 199);
}

// The path as it stands, and the file name after its last "\" or "/".
void ReadImage(const std::string& rxValue, std::string& rxFile, std::string& rxPath)
{
    // "img/a.bmp" gives that path and the file "a.bmp". The file name is taken from the uncut
    // value, so a path longer than 259 does not shorten it.
    rxPath = CutText(rxValue, 259);
    const std::size_t nSlash = rxValue.find_last_of("\\/");
    rxFile = CutText(nSlash == std::string::npos ? rxValue : rxValue.substr(nSlash + 1), 31);
}
} // namespace

std::string CutText(const std::string& rxText, std::size_t axMax)
{
    // Counts bytes here and UTF-16 units in the overload below; text within the limit is copied
    // unchanged.
    return rxText.size() > axMax ? rxText.substr(0, axMax) : rxText;
}

std::u16string CutText(const std::u16string& rxText, std::size_t axMax)
{
    return rxText.size() > axMax ? rxText.substr(0, axMax) : rxText;
}

namespace
{
// A stream read in turn is read in blocks of this size.
constexpr std::size_t BLOCK_BYTES = std::size_t(1) << 16;
} // namespace

// Nothing is read yet: amFilled and amStart are equal, so the first request for a line leads to
// ReadMore.
JobLineSource::JobLineSource(std::istream& rxStream) : pmStream(&rxStream), amBlock(BLOCK_BYTES, '\0')
{
    pmData = amBlock.data();
}

// Works on the caller's bytes without a copy, so they must outlive this object and the lines it
// gives out. With amAtEnd set from the start, ReadMore returns before it would touch a stream.
JobLineSource::JobLineSource(std::string_view axBytes) : pmData(axBytes.data()), amFilled(axBytes.size()), amAtEnd(true)
{
}

JobLineSource::~JobLineSource() = default;

// Finds the next line feed and gives the text before it as a view into the block, valid until the
// next read moves or enlarges the block. The last line needs no line feed: "a" LF "b" gives two
// lines, "a" LF gives one.
bool JobLineSource::NextFromStream(std::string_view& rxLine, std::size_t axMax)
{
    if (amHasPending)
    {
        amHasPending = false;
        rxLine = amPending;
        return true;
    }
    if (amTooLong)
        return false;
    // Remembers how far the search got, so that after ReadMore only the new bytes are searched and
    // a long line is not scanned from its start again.
    std::size_t nSearched = amStart;
    while (true)
    {
        const void* plEnd = std::memchr(pmData + nSearched, '\n', amFilled - nSearched);
        if (plEnd || amAtEnd)
        {
            const std::size_t nEnd = plEnd ? std::size_t(static_cast<const char*>(plEnd) - pmData) : amFilled;
            if (nEnd == amStart && !plEnd)
                return false;
            rxLine = std::string_view(pmData + amStart, nEnd - amStart);
            amStart = std::min(nEnd + 1, amFilled);
            break;
        }
        // Kept as a distance from amStart, because ReadMore moves the unread rest to the front and
        // sets amStart to 0.
        const std::size_t nSearchedTail = amFilled - amStart;
        ReadMore();
        nSearched = amStart + nSearchedTail;
    }
    return Checked(rxLine, axMax);
}

bool JobLineSource::ReadMore()
{
    if (amAtEnd)
        return false;
    // The unread rest moves to the front; a block too small for it doubles.
    amFilled -= amStart;
    std::memmove(amBlock.data(), amBlock.data() + amStart, amFilled);
    amStart = 0;
    // The block is full after the move only when one unfinished line fills it. Without more room
    // sgetn would be asked for 0 bytes, and its answer 0 would pass for the end of the stream.
    if (amFilled == amBlock.size())
        amBlock.resize(amBlock.size() * 2);
    // resize may have moved the bytes, so the pointer used for searching is taken anew.
    pmData = amBlock.data();
    const std::streamsize nRead =
        pmStream->rdbuf() ? pmStream->rdbuf()->sgetn(amBlock.data() + amFilled, std::streamsize(amBlock.size() - amFilled))
                          : 0;
    amFilled += std::size_t(std::max<std::streamsize>(nRead, 0));
    amAtEnd = nRead <= 0;
    return !amAtEnd;
}

void JobLineSource::PutBack(std::string_view axLine)
{
    // There is room for one line: a second call before the next read would replace the first. The
    // line comes back without a new length check.
    amPending = axLine;
    amHasPending = true;
}

namespace
{
// The key lines of a section, each split at its first "=" and given to
// axApply, up to a line without one; 1 when read, 0 to reject the file.
template <class Apply> int ReadKeyLines(JobLineSource& rxLines, Apply&& axApply)
{
    std::string_view alLine;
    while (rxLines.Next(alLine, KEY_LINE_MAX))
    {
        // Split at the first "=", so a value may contain more of them: "a=b=c" gives the key "a"
        // and the value "b=c".
        const std::size_t nEqual = alLine.find('=');
        if (nEqual == std::string_view::npos)
        {
            // A section name right after a key line opens that section.
            if (CJob::SectionType(alLine) != SECTION_NONE)
                rxLines.PutBack(alLine);
            // A blank or other line without "=" is used up here, while a section name was put back
            // for ReadLines. End of input closes the section just as well.
            return 1;
        }
        if (!axApply(alLine.substr(0, nEqual), alLine.substr(nEqual + 1)))
            return 0;
    }
    return rxLines.TooLong() ? 0 : 1;
}
} // namespace

int CJobItem::ReadSection(JobLineSource& rxLines)
{
    return ReadKeyLines(rxLines, [this](std::string_view axKey, std::string_view axValue) {
        return ApplyLine(axKey, axValue);
    });
}

int CItemStds::ReadSection(JobLineSource& rxLines)
{
    // The bulk of a library: its lines go straight to this class's reader.
    return ReadKeyLines(rxLines, [this](std::string_view axKey, std::string_view axValue) {
        // Named with its class, the call needs no virtual dispatch, and the views reach the reader
        // without being copied into strings for each line.
        return CItemStds::ApplyLine(axKey, axValue);
    });
}

bool CJobItem::ApplyLine(std::string_view axKey, std::string_view axValue)
{
    // The default for the short sections: it makes strings of the views, which ApplyKey may then
    // use as C text.
    return ApplyKey(std::string(axKey), std::string(axValue));
}

// Gives true when the key was the comment, so that the caller is done with the line. axCaseCounts
// demands exactly "comment"; otherwise its case does not matter.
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
        // Slot 0 of the tag names belongs to the job id, which is why "tag0" is stored in slot 1.
        // The prefix takes 5 of the 42 characters, so 37 characters of the id fit.
        pmJob->GetTags().amNames[0] = CutText(":JBI:" + amJobId, 42);
    }
    else if (rxKey == "backbutton")
        amBackButton = rxValue == "true";
    else if (rxKey == "duallamp")
        amDualLamp = rxValue == "true";
    return true;
}

static_assert(sizeof(DurovazuReference) <= 48, "a standard's record stays small");

// Offsets are kept rather than pointers because amTexts moves as it grows. The view returned holds
// until more text is added, so it should not be kept while reading goes on.
std::string_view DurovazuReference::Text(std::uint32_t axStart, std::uint8_t axSize) const
{
    return std::string_view(pmOwner->amTexts).substr(axStart, axSize);
}

std::string_view DurovazuReference::Identifier() const
{
    return Text(amIdentifier, amIdentifierSize);
}

std::u16string DurovazuReference::Name() const
{
    return UnitBytesToText(Text(amName, amNameSize));
}

// A standard's sets lie side by side in the shared array, so the first index and a count describe
// them. This holds because lines add to the last standard alone.
std::span<const ReflectanceSet> DurovazuReference::Sets() const
{
    return std::span(pmOwner->amSets).subspan(amFirstSet, amSetCount);
}

std::string_view DurovazuReference::SetName(const ReflectanceSet& rxSet) const
{
    return std::string_view(pmOwner->amSetNames).substr(rxSet.amName & SET_NAME_OFFSET_MASK, rxSet.amName >> 24);
}

std::array<float, 31> DurovazuReference::SetValues(const ReflectanceSet& rxSet) const
{
    // A set is stored in one of two ways: as 16-bit numbers with one count of decimal places for
    // all 31, or, marked FLOAT_VALUES, as an index into the array of float rows.
    if (rxSet.amPlaces == ReflectanceSet::FLOAT_VALUES)
        return pmOwner->amFloatValues[rxSet.amFloatValues];
    std::array<float, 31> alValues;
    for (std::size_t i = 0; i < alValues.size(); ++i)
        alValues[i] = ScaledReal(rxSet.amScaled[i], rxSet.amPlaces);
    return alValues;
}

ToleranceList DurovazuReference::Tolerances() const
{
    // The second list holds indices into amTolerances, since several standards may share one
    // entry.
    return ToleranceList(pmOwner->amTolerances.data(),
                         std::span(pmOwner->amToleranceRefs).subspan(amFirstTolerance, amToleranceCount));
}

std::span<const ColorSpaceEntry> DurovazuReference::ColourSpaces() const
{
    return std::span(pmOwner->amColourSpaces).subspan(amFirstColourSpace, amColourSpaceCount);
}

std::string_view DurovazuReference::Note() const
{
    return Text(amNote, amNoteSize);
}

std::string_view DurovazuReference::NoteType() const
{
    return Text(amNoteType, amNoteTypeSize);
}

std::string_view DurovazuReference::CalStandard() const
{
    return Text(amCalStandard, amCalStandardSize);
}

void CItemStds::Reserve(std::size_t axBytes)
{
    // A standard with one reflectance set takes well over 128 bytes of a file.
    const std::size_t nGuess = axBytes / 128 + 1;
    amStandards.reserve(std::min(nGuess, std::size_t(JOB_MAX_STANDARDS)));
    amSets.reserve(nGuess);
    amToleranceRefs.reserve(nGuess);
    amTexts.reserve(nGuess * 32);
    amSetNames.reserve(nGuess * 2);
}

void CItemStds::AddReservedBlocks(PagePopulator& rxPages) const
{
    // Capacity and not size, since the blocks are mapped before they are filled. Call it after
    // Reserve, because a later reservation could move them.
    rxPages.Add(std::as_bytes(std::span(amSets.data(), amSets.capacity())));
    rxPages.Add(std::as_bytes(std::span(amStandards.data(), amStandards.capacity())));
    rxPages.Add(std::as_bytes(std::span(amTexts.data(), amTexts.capacity())));
    rxPages.Add(std::as_bytes(std::span(amToleranceRefs.data(), amToleranceRefs.capacity())));
}

std::uint32_t CItemStds::KeepText(std::string_view axText, std::size_t axMax, std::uint8_t& rxSize)
{
    // Returns the offset where the text begins and gives its length through rxSize. That is one
    // byte, so axMax must not exceed 255; the largest value passed here is 199, for a note.
    const std::uint32_t nStart = std::uint32_t(amTexts.size());
    rxSize = std::uint8_t(std::min(axText.size(), axMax));
    amTexts.append(axText.substr(0, rxSize));
    return nStart;
}

int CItemStds::FindStandard(std::string_view axIdentifier) const
{
    // The first match wins and case counts. Identifiers were cut to 43 characters when stored, so
    // a longer search text finds nothing.
    for (std::size_t i = 0; i < amStandards.size(); ++i)
        if (amStandards[i].Identifier() == axIdentifier)
            return int(i);
    return -1;
}

bool CItemStds::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    return ApplyLine(rxKey, rxValue);
}

// Gives false, which rejects the file, for one standard too many and for a standard's key before
// the first "std_id". Unknown keys are skipped. Most keys are tested by their beginning, so
// "refl1" and "refl2" both add a set; "std_id" must therefore be tested before "std".
bool CItemStds::ApplyLine(std::string_view axKey, std::string_view axValue)
{
    // The first letter tells the known keys apart.
    enum { KEY_NAME, KEY_TOLERANCE, KEY_CALSTD, KEY_REFL, KEY_COLORSPACE, KEY_NOTE } nKey;
    const char cFirst = axKey.empty() ? '\0' : Lower(axKey[0]);
    if (cFirst == 'r' && Begins(axKey, "refl"))
        nKey = KEY_REFL;
    else if (cFirst == 's' && Begins(axKey, "std_id"))
    {
        if (amStandards.size() >= std::size_t(JOB_MAX_STANDARDS))
            return false;
        // Opens a new standard; the keys after it go to this one until the next "std_id".
        DurovazuReference& rlStd = amStandards.emplace_back(DurovazuReference(*this));
        rlStd.amIdentifier = KeepText(axValue, 43, rlStd.amIdentifierSize);
        // The present ends of the shared arrays become this standard's starts; its counts grow as
        // lines add entries behind them.
        rlStd.amFirstSet = std::uint32_t(amSets.size());
        rlStd.amFirstTolerance = std::uint32_t(amToleranceRefs.size());
        rlStd.amFirstColourSpace = std::uint32_t(amColourSpaces.size());
        return true;
    }
    else if (cFirst == 's' && Begins(axKey, "std"))
        nKey = HasTol(axKey) ? KEY_TOLERANCE : KEY_NAME;
    else if (cFirst == 'c' && Begins(axKey, "calstd"))
        nKey = KEY_CALSTD;
    else if (cFirst == 'c' && Is(axKey, "comment"))
    {
        amComment = Comment(std::string(axValue));
        return true;
    }
    else if (cFirst == 'c' && Begins(axKey, "colorspace"))
        nKey = KEY_COLORSPACE;
    else if (cFirst == 'n' && Begins(axKey, "note"))
        nKey = KEY_NOTE;
    else
        return true;
    // From here on the key needs a standard to belong to. The section's comment was handled above
    // and may come first.
    if (amStandards.empty())
        return false;
    DurovazuReference& rlStd = amStandards.back();
    switch (nKey)
    {
    case KEY_NAME:
    {
        // Only the first 60 characters are kept: no more are read.
        char alName[3 * STD_NAME_MAX];
        const std::size_t nSize = UnescapeToUnitBytes(axValue, alName, STD_NAME_MAX);
        rlStd.amName = std::uint32_t(amTexts.size());
        rlStd.amNameSize = std::uint8_t(nSize);
        amTexts.append(alName, nSize);
        return true;
    }
    case KEY_CALSTD: rlStd.amCalStandard = KeepText(axValue, 29, rlStd.amCalStandardSize); return true;
    case KEY_TOLERANCE: return ReadTolerance(rlStd, axValue);
    case KEY_REFL: return ReadReflectance(rlStd, axValue);
    case KEY_COLORSPACE: return ReadColourSpace(rlStd, axValue);
    case KEY_NOTE: ReadNote(rlStd, axValue); return true;
    }
    return true;
}

bool CItemStds::ReadReflectance(DurovazuReference& rxStd, std::string_view axValue)
{
    // Sets beyond the limit are skipped without failing the file.
    if (rxStd.amSetCount >= STD_MAX_SETS)
        return true;
    // The name, then the numbers; runs of commas count as one.
    std::size_t nStart = 0;
    while (nStart < axValue.size() && axValue[nStart] == ',')
        ++nStart;
    // A value that is empty or just commas adds no set.
    if (nStart == axValue.size())
        return true;
    std::size_t nEnd = nStart;
    while (nEnd < axValue.size() && axValue[nEnd] != ',')
        ++nEnd;
    // At most 32,000 x 20 names of 19 characters: the offset fits 24 bits.
    const std::size_t nName = std::min<std::size_t>(nEnd - nStart, 19);
    // Offset and length go into one number. 32,000 x 20 x 19 is 12,160,000, below the 16,777,216
    // that 24 bits can count.
    ReflectanceSet& rlSet = amSets.emplace_back(std::uint32_t(amSetNames.size()) | std::uint32_t(nName) << 24);
    amSetNames.append(axValue.data() + nStart, nName);
    ++rxStd.amSetCount;
    // Values without a number are 0.
    int nPlaces = 0;
    // A negative result means that the values cannot be held in the short form; then the same text
    // is read once more as floats. Otherwise it is the count read: after 28 numbers the last three
    // values are set to 0.
    const int nScaled = ReadScaledReals(axValue.substr(nEnd), rlSet.amScaled, nPlaces);
    if (nScaled >= 0)
    {
        rlSet.amPlaces = std::uint8_t(nPlaces);
        std::fill(rlSet.amScaled.begin() + nScaled, rlSet.amScaled.end(), std::int16_t(0));
        return true;
    }
    rlSet.amPlaces = ReflectanceSet::FLOAT_VALUES;
    rlSet.amFloatValues = std::uint32_t(amFloatValues.size());
    std::array<float, 31>& rlValues = amFloatValues.emplace_back();
    const std::size_t nRead = ReadReals(axValue.substr(nEnd), rlValues);
    std::fill(rlValues.begin() + std::ptrdiff_t(nRead), rlValues.end(), 0.0f);
    return true;
}

bool CItemStds::ReadColourSpace(DurovazuReference& rxStd, std::string_view axValue)
{
    if (rxStd.amColourSpaceCount >= STD_MAX_COLOUR_SPACES)
        return true;
    const std::vector<std::string> axParts = Parts(std::string(axValue));
    ColorSpaceEntry& rlEntry = amColourSpaces.emplace_back();
    ++rxStd.amColourSpaceCount;
    // A missing part is given as empty text, so a short line does not read past the list.
    const auto Part = [&](std::size_t i) { return i < axParts.size() ? std::string_view(axParts[i]) : std::string_view(); };
    rlEntry.amType = Part(0);
    rlEntry.amIllumObs = Part(1);
    rlEntry.amFilter = Part(2);
    for (std::size_t i = 0; i < 4; ++i)
        rlEntry.amValues[i] = ReadReal(Part(3 + i));
    return true;
}

void CItemStds::ReadNote(DurovazuReference& rxStd, std::string_view axValue)
{
    // Without a comma the whole value is the type and the note is empty.
    const std::size_t nComma = axValue.find(',');
    rxStd.amNoteType = KeepText(axValue.substr(0, nComma), 9, rxStd.amNoteTypeSize);
    const std::string_view alRest = nComma == std::string_view::npos ? std::string_view() : axValue.substr(nComma + 1);
    std::u16string alWide(alRest.begin(), alRest.end());
    // Each byte stands for one character. Where char is signed, a byte such as 0xE9 would
    // otherwise widen to 0xFFE9.
    for (char16_t& c : alWide)
        c = char16_t((unsigned char)c);
    std::string alNote = CutText(EscapeWideText(alWide), 199);
    // A backslash at position 195 or later may begin an escape that the cut at 199 has split, so
    // the note then ends after 194 characters.
    const std::size_t nSlash = alNote.rfind('\\');
    if (nSlash != std::string::npos && nSlash > 194)
        alNote.resize(194);
    rxStd.amNote = KeepText(alNote, alNote.size(), rxStd.amNoteSize);
}

bool CItemStds::ReadTolerance(DurovazuReference& rxStd, std::string_view axValue)
{
    // Each tolerance line adds the next entry of its standard; past the
    // tenth nothing is read.
    if (rxStd.amToleranceCount >= STD_MAX_TOLERANCES)
        return true;
    // Most tolerance lines of a library repeat the one before.
    if (amHasLastTolerance && axValue == amLastToleranceLine)
    {
        // The standard refers to the entry that already exists. Entries may thus be shared, and
        // changing one later would change it for every standard that refers to it.
        amToleranceRefs.push_back(amLastToleranceEntry);
        ++rxStd.amToleranceCount;
        return true;
    }
    // Three texts, then up to six numbers; reading stops at the first empty part.
    std::array<std::string_view, 3> axTexts;
    std::size_t nTexts = 0;
    std::size_t nStart = 0;
    while (nTexts < axTexts.size() && nStart < axValue.size())
    {
        std::size_t nComma = nStart;
        while (nComma < axValue.size() && axValue[nComma] != ',')
            ++nComma;
        if (nComma == nStart)
            break;
        axTexts[nTexts++] = axValue.substr(nStart, nComma - nStart);
        // After three texts nStart is past the third comma: in "DLAB,D65/10,M0,1,2,3" it stands at
        // the "1". When the value ends with a text, it is one past the end, hence the test before
        // the numbers are taken.
        nStart = nComma + 1;
    }
    amToleranceRefs.push_back(std::uint32_t(amTolerances.size()));
    ToleranceEntry& rlEntry = amTolerances.emplace_back(KeptToleranceTexts(axValue.substr(0, nStart), axTexts));
    ++rxStd.amToleranceCount;
    // The numbers up to the first empty part: none when a text part is empty.
    std::string_view alNumbers = nTexts == 3 && nStart < axValue.size() ? axValue.substr(nStart) : std::string_view();
    if (!alNumbers.empty() && alNumbers.front() == ',')
        alNumbers = std::string_view();
    // Short: a plain loop finds the first ",," sooner than a search for each ",".
    for (std::size_t i = 1; i < alNumbers.size(); ++i)
        if (alNumbers[i] == ',' && alNumbers[i - 1] == ',')
        {
            // "1,2,,4" is cut to "1,2", so the 4 after the empty part is not taken for a third
            // limit.
            alNumbers = alNumbers.substr(0, i - 1);
            break;
        }
    // The count decides what is filled in below. With three limits of a colour type the other
    // three become their negatives: 1, 2, 3 gives 1, 2, 3, -1, -2, -3. For DSI and DIL a single 5
    // gives 5 and -5.
    const std::size_t nNumbers = ReadReals(alNumbers, rlEntry.amLimits);
    const std::string_view t = rlEntry.Type();
    if (nNumbers == 3 && (t == "L*A*B*" || t == "L*C*H*" || t == "DLAB" || t == "DLCH" || t == "DXYZ" || t == "DYXY"))
        for (int i = 0; i < 3; ++i)
            rlEntry.amLimits[std::size_t(3 + i)] = -rlEntry.amLimits[std::size_t(i)];
    else if (nNumbers <= 1 && (t == "DSI" || t == "DIL"))
        rlEntry.amLimits[1] = -rlEntry.amLimits[0];
    // Remembered once the entry is complete, so that a repeated line also gets the limits filled
    // in above.
    amLastToleranceLine.assign(axValue);
    amLastToleranceEntry = amToleranceRefs.back();
    amHasLastTolerance = true;
    return true;
}

const ToleranceTexts& CItemStds::KeptToleranceTexts(std::string_view axKey,
                                                    const std::array<std::string_view, 3>& axTexts)
{
    // Most tolerance lines of a library give the texts of the one before.
    if (pmLastToleranceTexts && axKey == amLastToleranceKey)
        return *pmLastToleranceTexts;
    // The key is the raw start of the line with its commas, so lines that differ in the case of
    // the type get records of their own with equal types.
    const auto [plAt, bNew] = amToleranceTextsByKey.try_emplace(std::string(axKey), nullptr);
    if (bNew)
    {
        // The map keeps this record's address, so amToleranceTexts must be a container that does
        // not move its elements when it grows.
        ToleranceTexts& rlTexts = amToleranceTexts.emplace_back();
        rlTexts.amType = axTexts[0];
        // Upper case lets ReadTolerance compare the type with its fixed names, whatever case the
        // file uses.
        for (char& c : rlTexts.amType)
            c = Upper(c);
        const std::string_view alIllumObs = axTexts[1];
        // Stops at the first character that cannot belong, and after 19: "D65/10 x" is kept as
        // "D65/10".
        std::size_t nKnown = 0;
        while (nKnown < alIllumObs.size() && nKnown < 19 && IsIllumObsLetter(alIllumObs[nKnown]))
            ++nKnown;
        rlTexts.amIllumObs = alIllumObs.substr(0, nKnown);
        rlTexts.amFilter = axTexts[2];
        plAt->second = &rlTexts;
    }
    amLastToleranceKey = plAt->first;
    pmLastToleranceTexts = plAt->second;
    return *plAt->second;
}

int CItemTags::FindTag(const std::string& rxText) const
{
    // Empty names are compared too, so an empty text would find the first free slot. The calls
    // from CItemMeas pass text that is not empty.
    for (int i = 0; i < JOB_TAG_NAMES; ++i)
        if (strcasecmp(amNames[std::size_t(i)].c_str(), rxText.c_str()) == 0)
            return i;
    return -1;
}

int CItemTags::CountTags() const
{
    // The job-id tag in slot 0 counts as well.
    return int(std::count_if(amNames.begin(), amNames.end(), [](const std::string& s) { return !s.empty(); }));
}

bool CItemTags::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, true))
        return true;
    if (rxKey.compare(0, 3, "tag") != 0 || rxKey.size() < 4)
        return true;
    // plEnd shows whether any digit was read, so "tagx" is ignored instead of passing for number
    // 0. "tag0" to "tag198" go to slots 1 to 199, leaving slot 0 to the job id.
    char* plEnd = nullptr;
    const long nTag = std::strtol(rxKey.c_str() + 3, &plEnd, 10);
    if (plEnd != rxKey.c_str() + 3 && nTag >= 0 && nTag <= 198)
        amNames[std::size_t(nTag + 1)] = CutText(rxValue, 42);
    return true;
}

// A measurement's comment is also its first tag: it is looked up among the job's tag names, added
// when it is new, and its number kept in amTagSlots[0]. Names added here are seen by the sections
// that follow.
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
            // With every name in use, the comment is kept but no tag slot is set.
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
        // Slot 0 belongs to the comment, so listed tags fill slots 1 to 5. Unknown names take no
        // slot: with "A,B" and only B known, B goes to slot 1.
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
        // Only the identifier before the first comma counts. It is stored as the index plus 1, so
        // the first standard is 1. An empty identifier is refused even if a standard with an empty
        // one exists.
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

// The digit in the prompt keys picks the place: "prompt2" has "2" at position 6, which gives index
// 1. Is() has matched the whole key by then, so that position exists.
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
    // Names are stored in file order from 0; those beyond the array are dropped.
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
    // A section without a "readkey" line thus ends up with 0, whatever value the member had
    // before.
    amReadKey = 0;
    return CJobItem::ReadSection(rxLines);
}

bool CItemJobPrompt::ApplyKey(const std::string& rxKey, const std::string& rxValue)
{
    if (ReadComment(rxKey, rxValue, false))
        return true;
    // Whole keys are compared here, so "std" and "std_id" may be tested in either order, unlike in
    // CItemStds.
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

// Header, standards and tags exist in every job and take places 0, 1 and 2, also when the file
// lacks their sections. The plain pointers stay valid as amItems grows, because the vector moves
// the owners and not the items.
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
    // Cut as UTF-16 and then converted back, so both forms name the same path. For "jobs/a.b.job"
    // the base name is "a.b"; a name without a dot gives an empty one.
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

int CJob::SectionType(std::string_view axLine)
{
    for (int i = 0; i < 12; ++i)
        if (Is(axLine, agSectionNames[i]))
            return i + 1;
    return SECTION_NONE;
}

CJobItem* CJob::CreateItem(int axType)
{
    // The three fixed items count towards the limit. Null, here or for a section without a class
    // of its own, tells ReadLines to skip the line.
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
    std::string alBytes;
    // Each failure leaves its own text in amReadError and gives 0, so the caller can tell why
    // nothing was read.
    switch (ReadLocalFile(amPathUtf8, LocalKind::JOB_FILE, alBytes))
    {
    case LocalInput::OK: return ReadBytes(alBytes);
    case LocalInput::OPEN_FAILED: amReadError = "cannot open"; return 0;
    case LocalInput::TOO_LARGE: amReadError = "too large"; return 0;
    case LocalInput::READ_FAILED: amReadError = "cannot read"; return 0;
    default: amReadError = "not a file"; return 0;
    }
}

int CJob::ReadBytes(std::string_view axBytes)
{
    amReadError.clear();
    amBytes.clear();
    amFileBytes = axBytes.size();
    // Room for the standards of a library of this size.
    pmStandards->Reserve(axBytes.size());
    // The pages of a large library's blocks are mapped on threads of their
    // own while its lines are read in place.
    PagePopulator alPages;
    if (axBytes.size() >= LARGE_FILE_BYTES)
    {
        pmStandards->AddReservedBlocks(alPages);
        alPages.Start(POPULATE_MAX_BYTES);
    }
    JobLineSource alLines(axBytes);
    const int nResult = ReadLines(alLines);
    // A library is sent from what was parsed; a template from its bytes.
    if (IsJobTemplate())
        amBytes.assign(axBytes);
    return nResult;
}

// Reads block by block from the stream. Unlike ReadBytes it reserves nothing and does not touch
// amBytes, so a template read this way leaves no copy of its bytes there.
int CJob::Read(std::istream& rxStream)
{
    JobLineSource alLines(rxStream);
    return ReadLines(alLines);
}

int CJob::ReadLines(JobLineSource& rxLines)
{
    std::string_view alLine;
    while (rxLines.Next(alLine, SECTION_LINE_MAX))
    {
        const int nType = SectionType(alLine);
        if (nType == SECTION_JOB_TEMPLATE)
        {
            // Nothing after this name is parsed; ReadBytes keeps the bytes as they are.
            amJobTemplate = 1;
            return 1;
        }
        // Header, standards and tags go to their one fixed item, so a second "[Standards]" section
        // continues the list. Other known sections each get a new item, in file order.
        CJobItem* plItem = nType == SECTION_HEADER      ? pmHeader
                           : nType == SECTION_STANDARDS ? static_cast<CJobItem*>(pmStandards)
                           : nType == SECTION_TAG       ? pmTags
                                                        : CreateItem(nType);
        // The key lines of a skipped section come through this loop one by one and match no
        // section name, so they are passed over.
        if (!plItem)
            continue;
        if (!plItem->ReadSection(rxLines))
        {
            // Among the items here only CItemStds refuses a line, so a failure that is not due to
            // length comes from the standards.
            amReadError = rxLines.TooLong() ? "line too long" : "invalid standards";
            return 0;
        }
        if (nType == SECTION_HEADER)
            SetTitle(pmHeader->GetComment());
    }
    // Next gives false both at the end of the input and at a line that is too long; only this test
    // tells them apart.
    if (rxLines.TooLong())
    {
        amReadError = "line too long";
        return 0;
    }
    return 1;
}
} // namespace Kivex
