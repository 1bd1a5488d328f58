/*
 * Writes and reads tab-separated record lines behind a version header. In read mode Get loads the
 * whole text, and Parse splits it into unescaped fields once; from then on the reads only move an
 * index over those lines, through Peek and Take. In write mode each call formats one line through
 * Impl::Write, either into a buffer that Close puts at the path or straight into the caller's
 * stream. Get answers an object even when reading failed, so callers check IsReady first.
 */
#include "platform/util/ASCIIFile.h"

#include "platform/base/RegularFile.h"
#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DateTime.h"
#include "platform/base/StoredText.h"
#include "platform/util/TextEscape.h"
#include "platform/util/TextFile.h"
#include "platform/util/XMLSafeLoader.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

namespace
{
const std::string cgHeaderKey = "TWRecords";
// Passed to Peek when the number of values does not matter; no real line can have that many.
constexpr std::size_t cgAnyCount = std::numeric_limits<std::size_t>::max();

using Fields = std::vector<std::string>;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "File");
}

// The whole file, when it is a regular file no larger than a backup archive
// may be; otherwise why not.
std::string ReadWhole(const std::string& rxPath, std::string& rxContent)
{
    return RegularFileFault(ReadRegularFile(rxPath, XMLSafeLoader::MAX_SIZE, rxContent), XMLSafeLoader::MAX_SIZE);
}

// Splits before unescaping, so an escaped tab inside a value does not end the field. The result
// has at least one field, which is why other code reads the key at index 0 unchecked. A key
// followed by a single tab gives two fields, the second empty.
Fields SplitFields(const std::string& rxLine)
{
    Fields alFields;
    std::size_t alStart = 0;
    while (true)
    {
        auto alTab = rxLine.find('\t', alStart);
        alFields.push_back(TextEscape::Unescape(rxLine.substr(alStart, alTab - alStart)));
        if (alTab == std::string::npos)
            return alFields;
        alStart = alTab + 1;
    }
}

std::string Join(Fields::const_iterator axBegin, Fields::const_iterator axEnd)
{
    std::string alText;
    for (auto alIt = axBegin; alIt != axEnd; ++alIt)
        alText += (alIt == axBegin ? "" : "\t") + *alIt;
    return alText;
}

// Leaves rxValue alone on failure. The bounds are those of the caller's type, so 40000 is refused
// for a short, whose largest value is 32767.
bool ParseInteger(const std::string& rxText, long long axMin, long long axMax, long long& rxValue)
{
    auto alValue = NumberText::ToInt(rxText);
    if (!alValue || *alValue < axMin || *alValue > axMax)
        return false;
    rxValue = *alValue;
    return true;
}

bool ParseDouble(const std::string& rxText, double& rxValue)
{
    if (auto alValue = NumberText::ToFloat(rxText))
    {
        rxValue = *alValue;
        return true;
    }
    // The texts std::to_chars gives for values that are not finite.
    if (rxText == "inf" || rxText == "-inf")
        rxValue = rxText[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (rxText == "nan" || rxText == "-nan")
        rxValue = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

// Negative axDecimals gives the shortest text that reads back as the same double: 2.5 becomes 2.5,
// but 2.50 with two decimals. More than 20 decimals are cut to 20, so the longest fixed text (a
// sign, 309 digits, the point and 20 decimals) is 331 characters and fits the buffer.
std::string DoubleText(double axValue, int axDecimals)
{
    char alBuffer[400];
    std::to_chars_result alResult;
    if (axDecimals < 0)
        alResult = std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue);
    else
        alResult = std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue, std::chars_format::fixed,
                                 std::min(axDecimals, 20));
    if (alResult.ec != std::errc())
        alResult = std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue);
    return std::string(alBuffer, alResult.ptr);
}

// Year, month, day, hour, minute and second of a date the database keeps
// and a backup archive reads back: years 1 to 9999.
bool IsCalendarDateTime(const long long (&rxValues)[6])
{
    const long long alYear = rxValues[0], alMonth = rxValues[1], alDay = rxValues[2];
    // The month is checked before it is cast and passed to DaysInMonth; a value such as 65537
    // would otherwise wrap to 1 in uint16_t. The day limit depends on the year, so 29 February
    // passes in 2024 and fails in 2023.
    if (alYear < 1 || alYear > 9999 || alMonth < 1 || alMonth > 12 || alDay < 1 ||
        alDay > Date::DaysInMonth(uint16_t(alMonth), uint16_t(alYear)))
        return false;
    return rxValues[3] >= 0 && rxValues[3] < 24 && rxValues[4] >= 0 && rxValues[4] < 60 && rxValues[5] >= 0 &&
           rxValues[5] < 60;
}
} // namespace

// State shared by both modes. Reading uses amLines, amLineNumbers and amNext, and leaves pmOut
// null; writing uses pmOut and leaves amLines empty. Methods therefore test amRead before they
// touch either side.
struct ASCIIFile::Impl
{
    bool amRead = false;
    bool amReady = false;
    bool amClosed = false;
    int amVersion = 0;

    // READ: the lines as fields, the key first, and where each stands in the file.
    std::vector<Fields> amLines;
    std::vector<std::size_t> amLineNumbers;
    // Index of the next unread line; equal to the size of amLines when all are taken.
    std::size_t amNext = 0;
    std::string amRefusal;
    std::string amReadFault;

    // WRITE: a path is filled into amBuffer and written on closing.
    std::string amPath;
    std::ostringstream amBuffer;
    // Points to amBuffer for a path or to the caller's stream, which is not owned.
    std::ostream* pmOut = nullptr;

    void Parse(const std::string& rxContent, int axNewest);
    // The next line when its key is rxKey and it has axValues values.
    const Fields* Peek(const String& rxKey, std::size_t axValues) const;
    // The next line when its key is rxKey and its values are texts that can be kept.
    const Fields* PeekTexts(const String& rxKey);
    void Refuse(const std::string& rxReason)
    {
        // Later reasons are dropped, so the one reported is where the trouble began.
        if (amRefusal.empty())
            amRefusal = rxReason;
    }
    void Take() { ++amNext; }
    void Write(const std::string& rxKey, const Fields& rxValues);
    void WriteHeader() { Write(cgHeaderKey, {std::to_string(amVersion)}); }
    // One whole number that fits Integer.
    template <class Integer>
    bool ReadInteger(const String& rxKey, Integer& rxValue)
    {
        // The line is taken only once the value fits. After a failed ReadShort on 40000 the line
        // is still unread, and ReadInt can take it.
        const Fields* plLine = Peek(rxKey, 1);
        long long alValue = 0;
        if (!plLine || !ParseInteger((*plLine)[1], std::numeric_limits<Integer>::min(),
                                     std::numeric_limits<Integer>::max(), alValue))
            return false;
        Take();
        rxValue = Integer(alValue);
        return true;
    }
};

void ASCIIFile::Impl::Parse(const std::string& rxContent, int axNewest)
{
    std::size_t alNumber = 0;
    for (const std::string& rlLine : TextFile::SplitLines(rxContent))
    {
        ++alNumber;
        if (rlLine.empty())
            continue;
        amLines.push_back(SplitFields(rlLine));
        amLineNumbers.push_back(alNumber);
    }
    long long alVersion = 0;
    // The size is tested before the fields are indexed. The version must lie between 1 and
    // axNewest, an int, so the cast below cannot lose anything.
    if (amLines.empty() || amLines[0].size() != 2 || amLines[0][0] != cgHeaderKey ||
        !ParseInteger(amLines[0][1], 1, axNewest, alVersion))
    {
        Log("Not a text record file of version 1 to " + std::to_string(axNewest));
        // With no lines left every later read answers false, and GetProgress answers 1.
        amLines.clear();
        return;
    }
    amVersion = int(alVersion);
    // Index 0 is the header, so the records start at 1.
    amNext = 1;
    amReady = true;
}

// The pointer goes into amLines, which does not change after Parse. Callers may therefore call
// Take, which only moves the index, and still use the line.
const Fields* ASCIIFile::Impl::Peek(const String& rxKey, std::size_t axValues) const
{
    if (!amRead || amNext >= amLines.size())
        return nullptr;
    const Fields& rlLine = amLines[amNext];
    // The key is a field too, hence the one added to the number of values.
    if (rlLine[0] != rxKey.ToStdString() || (axValues != cgAnyCount && rlLine.size() != axValues + 1))
        return nullptr;
    return &rlLine;
}

// Checks every value before the line is taken. One bad text refuses the whole line, which stays
// unread, and the reason names the key.
const Fields* ASCIIFile::Impl::PeekTexts(const String& rxKey)
{
    const Fields* plLine = Peek(rxKey, cgAnyCount);
    if (!plLine)
        return nullptr;
    for (std::size_t i = 1; i < plLine->size(); ++i)
        if (std::string alFault = StoredText::Fault((*plLine)[i]); !alFault.empty())
        {
            Refuse((*plLine)[0] + ": " + alFault);
            return nullptr;
        }
    return plLine;
}

void ASCIIFile::Impl::Write(const std::string& rxKey, const Fields& rxValues)
{
    // Must come before pmOut is used, as it is null in read mode. A write after closing is logged
    // and dropped, and does not change what Close answers.
    if (amRead || amClosed)
    {
        Log("Text record file: \"" + rxKey + "\" not written, the file is " + (amRead ? "read" : "closed"));
        return;
    }
    std::string alLine = TextEscape::Escape(rxKey);
    for (const std::string& rlValue : rxValues)
        alLine += '\t' + TextEscape::Escape(rlValue);
    *pmOut << alLine << '\n';
    // Once false, amReady is not set true again by later writes, so one check at the end covers
    // all records.
    if (!*pmOut)
        amReady = false;
}

ASCIIFile::ASCIIFile() : pmImpl(new Impl) {}

ASCIIFile::~ASCIIFile()
{
    // The answer of Close is lost here; a caller who must know whether the file was written calls
    // Close himself.
    Close();
}

// Any mode other than READ writes. A file that was read but has no fitting header leaves
// GetReadFault empty, and only IsReady tells.
boost::shared_ptr<ASCIIFile> ASCIIFile::Get(const std::string& rxPath, int axMode, int axVersion)
{
    boost::shared_ptr<ASCIIFile> alFile(new ASCIIFile);
    Impl& rlImpl = *alFile->pmImpl;
    rlImpl.amRead = axMode == READ;
    if (rlImpl.amRead)
    {
        std::string alContent;
        rlImpl.amReadFault = ReadWhole(rxPath, alContent);
        if (rlImpl.amReadFault.empty())
            rlImpl.Parse(alContent, axVersion);
        else
            Log("Cannot read the text record file " + rxPath + ": " + rlImpl.amReadFault);
        return alFile;
    }
    rlImpl.amPath = rxPath;
    rlImpl.amVersion = axVersion;
    rlImpl.amReady = true;
    // Has to be set before WriteHeader, which writes through it. Nothing reaches the path until
    // Close.
    rlImpl.pmOut = &rlImpl.amBuffer;
    rlImpl.WriteHeader();
    return alFile;
}

boost::shared_ptr<ASCIIFile> ASCIIFile::Get(std::iostream& rxStream, int axMode, int axVersion)
{
    boost::shared_ptr<ASCIIFile> alFile(new ASCIIFile);
    Impl& rlImpl = *alFile->pmImpl;
    rlImpl.amRead = axMode == READ;
    if (rlImpl.amRead)
    {
        std::ostringstream alContent;
        // An empty stream adds nothing, and Parse then refuses the empty text for want of a
        // header.
        alContent << rxStream.rdbuf();
        rlImpl.Parse(alContent.str(), axVersion);
        return alFile;
    }
    rlImpl.amVersion = axVersion;
    rlImpl.amReady = true;
    // amPath stays empty in this case, which tells Close that there is no file to replace.
    rlImpl.pmOut = &rxStream;
    rlImpl.WriteHeader();
    return alFile;
}

int ASCIIFile::GetVersion() const
{
    return pmImpl->amVersion;
}

bool ASCIIFile::SeekKey(const String& rxKey)
{
    if (!pmImpl->amRead)
        return false;
    std::string alKey = rxKey.ToStdString();
    for (std::size_t i = pmImpl->amNext; i < pmImpl->amLines.size(); ++i)
        if (pmImpl->amLines[i][0] == alKey)
        {
            // Takes the found line together with its values, so the next read looks at the line
            // after it. When the key is not found, the position stays where it was.
            pmImpl->amNext = i + 1;
            return true;
        }
    return false;
}

bool ASCIIFile::FindKey(const String& rxKey)
{
    // Values on the line do not matter; they are passed over with the key.
    if (!pmImpl->Peek(rxKey, cgAnyCount))
        return false;
    pmImpl->Take();
    return true;
}

bool ASCIIFile::ReadShort(const String& rxKey, short& rxValue)
{
    return pmImpl->ReadInteger(rxKey, rxValue);
}

bool ASCIIFile::ReadInt(const String& rxKey, int& rxValue)
{
    return pmImpl->ReadInteger(rxKey, rxValue);
}

bool ASCIIFile::ReadDouble(const String& rxKey, double& rxValue)
{
    const Fields* plLine = pmImpl->Peek(rxKey, 1);
    double alValue = 0;
    if (!plLine || !ParseDouble((*plLine)[1], alValue))
        return false;
    pmImpl->Take();
    rxValue = alValue;
    return true;
}

bool ASCIIFile::ReadDateTime(const String& rxKey, int& rxYear, int& rxMonth, int& rxDay, int& rxHour,
                             int& rxMinute, int& rxSecond)
{
    const Fields* plLine = pmImpl->Peek(rxKey, 6);
    if (!plLine)
        return false;
    // All six values are gathered here first, so the caller's variables change only when the whole
    // date is good.
    long long alValues[6];
    for (int i = 0; i < 6; ++i)
        if (!ParseInteger((*plLine)[i + 1], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          alValues[i]))
            return false;
    if (!IsCalendarDateTime(alValues))
    {
        std::string alWritten;
        for (int i = 1; i <= 6; ++i)
            alWritten += (i == 1 ? "" : " ") + (*plLine)[i];
        // The line stays unread; an import can report the reason and go on with SkipLine or
        // SkipToKey. An example is 2023 2 30 0 0 0.
        return Refuse((*plLine)[0] + ": " + alWritten + " is no calendar date and time");
    }
    pmImpl->Take();
    rxYear = int(alValues[0]);
    rxMonth = int(alValues[1]);
    rxDay = int(alValues[2]);
    rxHour = int(alValues[3]);
    rxMinute = int(alValues[4]);
    rxSecond = int(alValues[5]);
    return true;
}

bool ASCIIFile::ReadList(const String& rxKey, std::vector<String>& rxValues)
{
    const Fields* plLine = pmImpl->PeekTexts(rxKey);
    if (!plLine)
        return false;
    pmImpl->Take();
    // Replaces what the caller's list held; a key without values gives an empty list.
    rxValues.assign(plLine->begin() + 1, plLine->end());
    return true;
}

bool ASCIIFile::ReadLine(const String& rxKey, String& rxLine, bool axValueOnly)
{
    const Fields* plLine = pmImpl->PeekTexts(rxKey);
    if (!plLine)
        return false;
    pmImpl->Take();
    // For key K with values a and b this gives K, a, b or just a, b, with tabs between. The fields
    // are already unescaped, so a tab inside a value looks like a separator in the result.
    rxLine = String(Join(plLine->begin() + (axValueOnly ? 1 : 0), plLine->end()));
    return true;
}

void ASCIIFile::WriteKey(const String& rxKey)
{
    pmImpl->Write(rxKey, {});
}

void ASCIIFile::WriteShort(const String& rxKey, short axValue)
{
    pmImpl->Write(rxKey, {std::to_string(axValue)});
}

void ASCIIFile::WriteInt(const String& rxKey, int axValue)
{
    pmImpl->Write(rxKey, {std::to_string(axValue)});
}

void ASCIIFile::WriteDouble(const String& rxKey, double axValue, int axDecimals)
{
    pmImpl->Write(rxKey, {DoubleText(axValue, axDecimals)});
}

void ASCIIFile::WriteDateTime(const String& rxKey, int axYear, int axMonth, int axDay, int axHour, int axMinute,
                              int axSecond)
{
    pmImpl->Write(rxKey, {std::to_string(axYear), std::to_string(axMonth), std::to_string(axDay),
                          std::to_string(axHour), std::to_string(axMinute), std::to_string(axSecond)});
}

void ASCIIFile::WriteList(const String& rxKey, const std::vector<String>& rxValues)
{
    // An empty list writes the key alone, which ReadList reads back as an empty list.
    Fields alValues;
    for (const String& rlValue : rxValues)
        alValues.push_back(rlValue.ToStdString());
    pmImpl->Write(rxKey, alValues);
}

void ASCIIFile::WriteString(const String& rxKey, const String& rxValue)
{
    pmImpl->Write(rxKey, {rxValue.ToStdString()});
}

String ASCIIFile::GetNextKey() const
{
    const Impl& rlImpl = *pmImpl;
    return rlImpl.amRead && rlImpl.amNext < rlImpl.amLines.size() ? String(rlImpl.amLines[rlImpl.amNext][0]) : String();
}

std::size_t ASCIIFile::GetLineNumber() const
{
    const Impl& rlImpl = *pmImpl;
    return rlImpl.amRead && rlImpl.amNext < rlImpl.amLines.size() ? rlImpl.amLineNumbers[rlImpl.amNext] : 0;
}

// A next line that already matches is answered without moving, so a loop that goes on past a bad
// record must call SkipLine first or it meets the same line again. When nothing matches, all
// remaining lines are passed over, unlike SeekKey.
bool ASCIIFile::SkipToKey(const std::vector<String>& rxKeys)
{
    Impl& rlImpl = *pmImpl;
    if (!rlImpl.amRead)
        return false;
    for (; rlImpl.amNext < rlImpl.amLines.size(); ++rlImpl.amNext)
        for (const String& rlKey : rxKeys)
            if (rlImpl.amLines[rlImpl.amNext][0] == rlKey.ToStdString())
                return true;
    return false;
}

bool ASCIIFile::SkipLine()
{
    Impl& rlImpl = *pmImpl;
    if (!rlImpl.amRead || rlImpl.amNext >= rlImpl.amLines.size())
        return false;
    rlImpl.Take();
    return true;
}

String ASCIIFile::GetValueAhead(const String& rxKey, const std::vector<String>& rxStops) const
{
    const Impl& rlImpl = *pmImpl;
    if (!rlImpl.amRead)
        return String();
    const std::string alKey = rxKey.ToStdString();
    // Starts after the next unread line and works on its own index, so the reading position does
    // not move.
    for (std::size_t i = rlImpl.amNext + 1; i < rlImpl.amLines.size(); ++i)
    {
        const Fields& rlLine = rlImpl.amLines[i];
        // Tested before the stops, so a key that is also among rxStops still gives its value.
        if (rlLine[0] == alKey)
            return rlLine.size() > 1 ? String(rlLine[1]) : String();
        for (const String& rlStop : rxStops)
            if (rlLine[0] == rlStop.ToStdString())
                return String();
    }
    return String();
}

bool ASCIIFile::Refuse(const std::string& rxReason)
{
    pmImpl->Refuse(rxReason);
    return false;
}

std::string ASCIIFile::TakeRefusal()
{
    // Clears the reason as it is handed out, so that the next record can leave its own.
    return std::exchange(pmImpl->amRefusal, std::string());
}

bool ASCIIFile::IsReady() const
{
    return pmImpl->amReady;
}

std::string ASCIIFile::GetReadFault() const
{
    return pmImpl->amReadFault;
}

bool ASCIIFile::IsReadMode() const
{
    return pmImpl->amRead;
}

double ASCIIFile::GetProgress() const
{
    // In read mode no lines means that reading failed, which counts as finished; writing never
    // fills amLines and stays at 0.
    if (pmImpl->amLines.empty())
        return pmImpl->amRead ? 1.0 : 0.0;
    // The header counts as a taken line: with three records the progress starts at 0.25.
    return double(pmImpl->amNext) / double(pmImpl->amLines.size());
}

bool ASCIIFile::Close()
{
    Impl& rlImpl = *pmImpl;
    // Reading has nothing to end and answers true. A second call when writing repeats the first
    // result, so the destructor does not write the file twice.
    if (rlImpl.amRead || rlImpl.amClosed)
        return rlImpl.amRead || rlImpl.amReady;
    rlImpl.amClosed = true;
    // Errors a stream holds back until its buffer is emptied show up here, before the check.
    rlImpl.pmOut->flush();
    if (!*rlImpl.pmOut)
        rlImpl.amReady = false;
    // After any failed write the path is not touched, so a file already there keeps its content.
    if (rlImpl.amReady && !rlImpl.amPath.empty())
        rlImpl.amReady = AtomicFile::Write(rlImpl.amPath, rlImpl.amBuffer.str());
    return rlImpl.amReady;
}
