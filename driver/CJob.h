#pragma once
// One job or library file (".qjf") in memory while it waits to be sent to
// the instrument: a title, its path and base name, the job-template flag and
// up to 500 section items, of which the [Standards] item holds the file's
// colour standards. Fixed fields keep their capacities: longer values are cut,
// surplus entries skipped.

#include "driver/ShortText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kivex
{
constexpr int JOB_MAX_ITEMS = 500;
constexpr int JOB_MAX_STANDARDS = 32000;
constexpr int JOB_TAG_NAMES = 200;
constexpr int STD_MAX_SETS = 20;
constexpr int STD_MAX_TOLERANCES = 10;
constexpr int STD_MAX_COLOUR_SPACES = 8;

enum JobSection
{
    SECTION_NONE = 0,
    SECTION_HEADER = 1,
    SECTION_VIEW = 2,
    SECTION_FLOW = 3,
    SECTION_STANDARDS = 4,
    SECTION_MEASUREMENT = 5,
    SECTION_TAG = 6,
    SECTION_PROMPT = 7,
    SECTION_LOOP_BEGIN = 8,
    SECTION_LOOP_END = 9,
    SECTION_TAG_ALL = 10,
    SECTION_JOB_PROMPT = 11,
    SECTION_JOB_TEMPLATE = 12,
};

// The texts of a tolerance: the tolerances of a library that give the same
// texts share them.
struct ToleranceTexts
{
    ShortText<19> amType, amFilter, amIllumObs;
};

// The entries of a standard. Their constructors set the texts empty and the
// numbers 0 without filling the whole record first.
struct ToleranceEntry
{
    explicit ToleranceEntry(const ToleranceTexts& rxTexts) : pmTexts(&rxTexts) {}
    const ShortText<19>& Type() const { return pmTexts->amType; }
    const ShortText<19>& Filter() const { return pmTexts->amFilter; }
    const ShortText<19>& IllumObs() const { return pmTexts->amIllumObs; }

    const ToleranceTexts* pmTexts;
    std::array<float, 6> amLimits{};
};

struct ColorSpaceEntry
{
    ColorSpaceEntry() {}
    ShortText<19> amType, amFilter, amIllumObs;
    std::array<float, 4> amValues{};
};

// A reflectance set: its name (at most 19 characters) and its 31 values, as
// DurovazuReference::SetName and SetValues give them. Values as a file
// mostly writes them, with up to four places, are held in 16 bits each.
struct ReflectanceSet
{
    // The values are left for the reader to write.
    explicit ReflectanceSet(std::uint32_t axName) : amName(axName) {}
    // Where the name lies: the offset in the low 24 bits, the size above.
    std::uint32_t amName;
    // The values over 10^amPlaces, or, with FLOAT_VALUES, the values'
    // index in the float values of the set's CItemStds.
    std::uint32_t amFloatValues = 0;
    std::uint8_t amPlaces = 0;
    std::array<std::int16_t, 31> amScaled;
    static constexpr std::uint8_t FLOAT_VALUES = 0xFF;
};

// The tolerances of one standard. A run of standards whose tolerance lines
// repeat shares one entry for them.
class ToleranceList
{
public:
    class Iterator
    {
    public:
        const ToleranceEntry& operator*() const { return pmEntries[*pmRef]; }
        Iterator& operator++()
        {
            ++pmRef;
            return *this;
        }
        bool operator==(const Iterator& rxOther) const { return pmRef == rxOther.pmRef; }

    private:
        friend class ToleranceList;
        Iterator(const ToleranceEntry* pxEntries, const std::uint32_t* pxRef) : pmEntries(pxEntries), pmRef(pxRef) {}
        const ToleranceEntry* pmEntries;
        const std::uint32_t* pmRef;
    };

    ToleranceList(const ToleranceEntry* pxEntries, std::span<const std::uint32_t> axRefs)
        : pmEntries(pxEntries), amRefs(axRefs)
    {
    }
    std::size_t size() const { return amRefs.size(); }
    bool empty() const { return amRefs.empty(); }
    const ToleranceEntry& operator[](std::size_t i) const { return pmEntries[amRefs[i]]; }
    Iterator begin() const { return Iterator(pmEntries, amRefs.data()); }
    Iterator end() const { return Iterator(pmEntries, amRefs.data() + amRefs.size()); }

private:
    const ToleranceEntry* pmEntries;
    std::span<const std::uint32_t> amRefs;
};

class CItemStds;

// One colour standard of a library: where its texts and entries lie in the
// blocks that its CItemStds holds once for the whole library. What it gives
// is valid for as long as the job lives and reads no further standards.
class DurovazuReference
{
public:
    std::string_view Identifier() const;                // 43 characters
    std::u16string Name() const;                        // 60 characters
    std::span<const ReflectanceSet> Sets() const;       // at most 20
    std::string_view SetName(const ReflectanceSet& rxSet) const;
    std::array<float, 31> SetValues(const ReflectanceSet& rxSet) const;
    ToleranceList Tolerances() const;                   // at most 10
    std::span<const ColorSpaceEntry> ColourSpaces() const; // at most 8
    std::string_view Note() const;        // escaped, 199 characters
    std::string_view NoteType() const;    // 9 characters
    std::string_view CalStandard() const; // 29 characters

private:
    friend class CItemStds;
    explicit DurovazuReference(const CItemStds& rxOwner) : pmOwner(&rxOwner) {}
    std::string_view Text(std::uint32_t axStart, std::uint8_t axSize) const;

    const CItemStds* pmOwner;
    std::uint32_t amIdentifier = 0, amName = 0, amNote = 0, amNoteType = 0, amCalStandard = 0;
    std::uint32_t amFirstSet = 0, amFirstTolerance = 0, amFirstColourSpace = 0;
    std::uint8_t amIdentifierSize = 0, amNameSize = 0, amNoteSize = 0, amNoteTypeSize = 0, amCalStandardSize = 0;
    std::uint8_t amSetCount = 0, amToleranceCount = 0, amColourSpaceCount = 0;
};

class CJob;
class PagePopulator;

// The lines of a file as the sections read them. Mended behaviour: a line
// over the limit marks the file as rejected; a section name that ends a
// section is given back for the next section.
// A stream is read in large blocks; a line is a view into the block, valid
// until the next call of Next. Bytes held already are read in place: a line
// is a view into them.
class JobLineSource
{
public:
    explicit JobLineSource(std::istream& rxStream);
    // Over bytes that outlive the source.
    explicit JobLineSource(std::string_view axBytes);
    JobLineSource(const JobLineSource&) = delete;
    JobLineSource& operator=(const JobLineSource&) = delete;
    ~JobLineSource();
    // False at the end of the file or on a line longer than axMax.
    bool Next(std::string_view& rxLine, std::size_t axMax)
    {
        // The common case: the next line ends in the block.
        const void* plEnd = amHasPending || amTooLong ? nullptr
                                                      : std::memchr(pmData + amStart, '\n', amFilled - amStart);
        if (!plEnd)
            return NextFromStream(rxLine, axMax);
        const std::size_t nEnd = std::size_t(static_cast<const char*>(plEnd) - pmData);
        rxLine = std::string_view(pmData + amStart, nEnd - amStart);
        amStart = nEnd + 1;
        return Checked(rxLine, axMax);
    }
    // The line Next gave last comes again.
    void PutBack(std::string_view axLine);
    bool TooLong() const { return amTooLong; }

private:
    bool NextFromStream(std::string_view& rxLine, std::size_t axMax);
    // Without a "\r" at its end; false when it is longer than axMax.
    bool Checked(std::string_view& rxLine, std::size_t axMax)
    {
        if (!rxLine.empty() && rxLine.back() == '\r')
            rxLine.remove_suffix(1);
        amTooLong = rxLine.size() > axMax;
        return !amTooLong;
    }
    // False at the end of the stream.
    bool ReadMore();

    // None over bytes held already.
    std::istream* pmStream = nullptr;
    std::string amBlock;
    // The block read (amBlock's bytes), or the bytes held.
    const char* pmData = nullptr;
    std::size_t amStart = 0, amFilled = 0;
    bool amAtEnd = false;
    std::string_view amPending;
    bool amHasPending = false;
    bool amTooLong = false;
};

class CJobItem
{
public:
    CJobItem(int axType, CJob& rxJob) : amType(axType), pmJob(&rxJob) {}
    virtual ~CJobItem() = default;
    // 1 when the section was read, 0 to reject the file.
    virtual int ReadSection(JobLineSource& rxLines);

    int GetType() const { return amType; }
    const std::u16string& GetComment() const { return amComment; }

protected:
    // Applies one key line; false rejects the file. By default as ApplyKey.
    virtual bool ApplyLine(std::string_view axKey, std::string_view axValue);
    virtual bool ApplyKey(const std::string& rxKey, const std::string& rxValue) = 0;
    // "comment" (whole key, ignoring case unless axCaseCounts).
    bool ReadComment(const std::string& rxKey, const std::string& rxValue, bool axCaseCounts);

    int amType;
    std::u16string amComment; // 199 characters
    CJob* pmJob;
};

class CItemHeader : public CJobItem
{
public:
    explicit CItemHeader(CJob& rxJob) : CJobItem(SECTION_HEADER, rxJob) {}
    int amVersion = 100;
    std::string amJobId; // 43
    int amBackButton = 0;
    int amDualLamp = 0;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

// The standards of a library and, in one block each for all of them, their
// texts, reflectance sets, tolerances and colour spaces: no allocation of
// its own per standard, 48 bytes of record.
class CItemStds : public CJobItem
{
public:
    explicit CItemStds(CJob& rxJob) : CJobItem(SECTION_STANDARDS, rxJob) {}
    CItemStds(const CItemStds&) = delete;
    CItemStds& operator=(const CItemStds&) = delete;
    int FindStandard(std::string_view axIdentifier) const;
    std::span<const DurovazuReference> Standards() const { return amStandards; }
    std::span<DurovazuReference> Standards() { return amStandards; }
    // Room for the standards of a file of axBytes.
    void Reserve(std::size_t axBytes);
    // The blocks that Reserve set aside, for their pages to be mapped.
    void AddReservedBlocks(PagePopulator& rxPages) const;
    int ReadSection(JobLineSource& rxLines) override;

protected:
    bool ApplyLine(std::string_view axKey, std::string_view axValue) override;
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;

private:
    friend class DurovazuReference;
    bool ReadTolerance(DurovazuReference& rxStd, std::string_view axValue);
    bool ReadReflectance(DurovazuReference& rxStd, std::string_view axValue);
    bool ReadColourSpace(DurovazuReference& rxStd, std::string_view axValue);
    void ReadNote(DurovazuReference& rxStd, std::string_view axValue);
    // Where the text, cut to axMax, lies in amTexts.
    std::uint32_t KeepText(std::string_view axText, std::size_t axMax, std::uint8_t& rxSize);
    // The texts of a tolerance line whose text parts, axKey, give axTexts.
    const ToleranceTexts& KeptToleranceTexts(std::string_view axKey, const std::array<std::string_view, 3>& axTexts);

    std::vector<DurovazuReference> amStandards;
    // The texts of the standards; a name as UTF-16 units each written as
    // UTF-8 writes it, so that any unit comes back.
    std::string amTexts;
    std::string amSetNames;
    std::vector<ReflectanceSet> amSets;
    std::vector<std::array<float, 31>> amFloatValues;
    std::vector<ToleranceEntry> amTolerances;
    std::vector<std::uint32_t> amToleranceRefs;
    std::deque<ToleranceTexts> amToleranceTexts;
    std::unordered_map<std::string, const ToleranceTexts*> amToleranceTextsByKey;
    std::string_view amLastToleranceKey;
    const ToleranceTexts* pmLastToleranceTexts = nullptr;
    std::vector<ColorSpaceEntry> amColourSpaces;
    // The last tolerance line read in full and its entry.
    std::string amLastToleranceLine;
    std::uint32_t amLastToleranceEntry = 0;
    bool amHasLastTolerance = false;
};

class CItemTags : public CJobItem
{
public:
    explicit CItemTags(CJob& rxJob) : CJobItem(SECTION_TAG, rxJob) {}
    int FindTag(const std::string& rxText) const;
    int CountTags() const;
    std::array<std::string, JOB_TAG_NAMES> amNames; // 42 each

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemMeas : public CJobItem
{
public:
    explicit CItemMeas(CJob& rxJob) : CJobItem(SECTION_MEASUREMENT, rxJob) {}
    std::array<std::string, 3> amPrompts;
    std::array<int, 6> amTagSlots{};
    int amStandard = 0;
    int amAverage = 0;
    int amSkippable = 0, amAutosave = 0, amReadKey = 0, amAllStds = 1;
    int amColourSpace = 1, amIllumObs = 7, amImageLayout = 0;
    std::string amImageFile, amImagePath;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemPrompt : public CJobItem
{
public:
    explicit CItemPrompt(CJob& rxJob) : CJobItem(SECTION_PROMPT, rxJob) {}
    std::array<std::string, 3> amPrompts;
    int amBeep = 0, amImageLayout = 0;
    std::string amImageFile, amImagePath;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemLoopBegin : public CJobItem
{
public:
    explicit CItemLoopBegin(CJob& rxJob) : CJobItem(SECTION_LOOP_BEGIN, rxJob) {}
    int amEndIndex = 0, amForever = 1, amTimes = 2;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemLoopEnd : public CJobItem
{
public:
    explicit CItemLoopEnd(CJob& rxJob) : CJobItem(SECTION_LOOP_END, rxJob) {}
    int amBeginIndex = 0;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemTagAll : public CJobItem
{
public:
    explicit CItemTagAll(CJob& rxJob) : CJobItem(SECTION_TAG_ALL, rxJob) {}
    std::array<std::string, 6> amNames;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CItemJobPrompt : public CJobItem
{
public:
    explicit CItemJobPrompt(CJob& rxJob) : CJobItem(SECTION_JOB_PROMPT, rxJob) {}
    int ReadSection(JobLineSource& rxLines) override;
    std::string amPrompt, amStandardName;
    int amStandardId = 0, amReadKey = 0;

protected:
    bool ApplyKey(const std::string& rxKey, const std::string& rxValue) override;
};

class CJob
{
public:
    CJob();
    CJob(const CJob&) = delete;
    CJob& operator=(const CJob&) = delete;

    // The first 259 characters of the path; the base name the file name up
    // to its last "." (empty without one), at most 255 characters.
    void SetPath(const std::string& rxUtf8Path);
    // 1 when read, 0 when the file is missing, not a file, too large, or
    // rejected; read once, as a local job file.
    int Read();
    int Read(std::istream& rxStream);
    // The bytes of a job file read already: parsed in place, and copied
    // when they hold a job template, which is sent from them.
    int ReadBytes(std::string_view axBytes);
    const std::string& TemplateBytes() const { return amBytes; }
    // The size of the file ReadBytes read, a library's too.
    std::uintmax_t FileBytes() const { return amFileBytes; }
    CJobItem* CreateItem(int axType);
    void SetTitle(const std::u16string& rxTitle);

    CItemHeader& GetHeader() { return *pmHeader; }
    CItemStds& GetStandards() { return *pmStandards; }
    CItemTags& GetTags() { return *pmTags; }
    const CItemStds& GetStandards() const { return *pmStandards; }
    int GetItemCount() const { return int(amItems.size()); }
    int GetItemType(int axIndex) const;
    CJobItem* GetItem(int axIndex) const;
    int GetStandardCount() const;
    bool IsJobTemplate() const { return amJobTemplate != 0; }
    const std::u16string& GetTitle() const { return amTitle; }
    const std::u16string& GetPath() const { return amPath; }
    const std::string& GetPathUtf8() const { return amPathUtf8; }
    const std::u16string& GetBaseName() const { return amBaseName; }
    // Why the last Read gave 0 (empty otherwise).
    const std::string& ReadError() const { return amReadError; }

    static int SectionType(std::string_view axLine);

private:
    int ReadLines(JobLineSource& rxLines);

    std::u16string amTitle, amPath, amBaseName;
    std::string amPathUtf8;
    std::string amBytes;
    std::uintmax_t amFileBytes = 0;
    int amJobTemplate = 0;
    std::vector<std::unique_ptr<CJobItem>> amItems;
    CItemHeader* pmHeader;
    CItemStds* pmStandards;
    CItemTags* pmTags;
    std::string amReadError;
};

// Text helpers of the reader.
std::string CutText(const std::string& rxText, std::size_t axMax);
std::u16string CutText(const std::u16string& rxText, std::size_t axMax);
} // namespace Kivex
