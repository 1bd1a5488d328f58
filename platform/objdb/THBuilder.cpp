/*
 * Saves a tree of objects as lines of Windows-1252 text and loads it back, both driven by what
 * GetNrOfMemberVars and GetStructure report for each object. Writer walks the members and prints
 * one line per scalar or array, with bracket lines around objects and lists. Reader repeats the
 * walk over an existing object, so the text carries class ids but neither names nor kinds of
 * members, and both sides must agree on the order and form of the lines. Errors travel as
 * exceptions up to Save and Load, which log them and return false.
 */
#include "platform/objdb/THBuilder.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/THObjectList.h"
#include "platform/objdb/THStream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace
{
// Null until SetNewObjectFunction is called. Without it a list that has elements fails to load,
// while an empty list still loads.
THBuilder::NewObjectFunction glNewObject = nullptr;

// The units of 0x80...0x9F in Windows-1252; 0 where the code page has none.
constexpr char16_t glHighUnits[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Reader::Line searches for this same pair, and Line below writes it with a literal length of 2,
// so the three places change together.
const char* const glLineEnd = "\r\n";

struct LoadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// ---- writing ----

class Writer
{
public:
    explicit Writer(THStream& rxStream) : amStream(rxStream) {}

    // An object of class 24 holding a set flag and an empty list comes out as the lines "{ 24",
    // "1", "[ 0", "]", "}". The members follow in index order, which is their only identification
    // on loading.
    void Object(const THBaseObject& rxObject)
    {
        Line("{ " + std::to_string(rxObject.GetClassID()));
        for (int i = 0; i < rxObject.GetNrOfMemberVars(); ++i)
        {
            MemberVarSTRUCT alMember;
            if (!rxObject.GetStructure(i, alMember))
                throw std::runtime_error("member " + std::to_string(i) + " not described");
            Member(alMember);
        }
        Line("}");
    }

private:
    void Member(const MemberVarSTRUCT& rxMember)
    {
        switch (rxMember.amKind)
        {
        case MemberKind::Object:
            Object(*static_cast<const THBaseObject*>(rxMember.amLocation));
            return;
        case MemberKind::ObjectList:
        {
            const auto& rlList = *static_cast<const THObjectList*>(rxMember.amLocation);
            // The count goes ahead of the elements because Reader::List creates that many objects
            // before it expects the closing bracket.
            Line("[ " + std::to_string(rlList.Count()));
            for (size_t i = 0; i < rlList.Count(); ++i)
                Object(*rlList.At(i));
            Line("]");
            return;
        }
        case MemberKind::FixedArray:
        case MemberKind::DynamicArray:
        {
            // A dynamic array is a vector of THFixed16 whatever amElementKind says; only a fixed
            // array uses its element kind.
            int32_t alKind = rxMember.amKind == MemberKind::DynamicArray ? MemberKind::Fixed : rxMember.amElementKind;
            const char* plBytes = static_cast<const char*>(rxMember.amLocation);
            if (rxMember.amKind == MemberKind::DynamicArray)
            {
                const auto& rlValues = *static_cast<const std::vector<THFixed16>*>(rxMember.amLocation);
                // Reader::Array compares the number of fields with amCount, so a vector of another
                // length must not reach the text.
                if (rlValues.size() != rxMember.amCount)
                    throw std::runtime_error("array length differs from its count");
                plBytes = reinterpret_cast<const char*>(rlValues.data());
            }
            // All values share one line, parted by single blanks. An array of no values still
            // writes its empty line, which the reader consumes as zero fields.
            std::string alLine;
            for (size_t i = 0; i < rxMember.amCount; ++i)
            {
                if (i)
                    alLine += ' ';
                alLine += Scalar(alKind, plBytes + i * Width(alKind));
            }
            Line(alLine);
            return;
        }
        default:
            Line(Scalar(rxMember.amKind, rxMember.amLocation));
        }
    }

    // The distance in bytes from one array element to the next. Kinds without a case here, such as
    // Text, throw and so make Save return false.
    static size_t Width(int32_t axKind)
    {
        switch (axKind)
        {
        case MemberKind::Flag:
        case MemberKind::Byte:
            return 1;
        case MemberKind::Short:
        case MemberKind::UShort:
        case MemberKind::Fixed:
            return 2;
        case MemberKind::Long:
        case MemberKind::Float:
        case MemberKind::Enum:
            return 4;
        }
        throw std::runtime_error("array of kind " + std::to_string(axKind));
    }

    // to_chars ignores the locale and gives a float the shortest text that reads back to the same
    // value, which from_chars on the loading side relies on. 64 bytes are ample for the integers
    // and floats passed in.
    template <typename T> static std::string Number(T axValue)
    {
        char alBuffer[64];
        auto alResult = std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue);
        return std::string(alBuffer, alResult.ptr);
    }

    // Copying the bytes avoids any demand on the alignment or the declared type of the member
    // behind the pointer.
    template <typename T> static T Read(const void* pxLocation)
    {
        T alValue;
        std::memcpy(&alValue, pxLocation, sizeof alValue);
        return alValue;
    }

    // Fills up with zeros on the left and never shortens: 7 at width 2 gives "07". Dates and times
    // need the fixed widths because the reader cuts them by position, so 5 March 2024 becomes
    // "20240305".
    static std::string Padded(unsigned axValue, int axWidth)
    {
        std::string alText = std::to_string(axValue);
        return std::string(alText.size() < size_t(axWidth) ? axWidth - alText.size() : 0, '0') + alText;
    }

    static std::string Scalar(int32_t axKind, const void* pxLocation)
    {
        switch (axKind)
        {
        case MemberKind::Flag:
            // Any nonzero byte is written as "1", since the reader accepts nothing but 0 and 1 for
            // a flag.
            return Read<uint8_t>(pxLocation) ? "1" : "0";
        case MemberKind::Byte:
            return Number(unsigned(Read<uint8_t>(pxLocation)));
        case MemberKind::Short:
            return Number(Read<int16_t>(pxLocation));
        case MemberKind::UShort:
            return Number(Read<uint16_t>(pxLocation));
        case MemberKind::Long:
        case MemberKind::Enum:
            return Number(Read<int32_t>(pxLocation));
        case MemberKind::Float:
            return Number(Read<float>(pxLocation));
        case MemberKind::Fixed:
            return Number(Read<THFixed16>(pxLocation).amValue);
        case MemberKind::Date:
        {
            const auto& rlDate = *static_cast<const PtDate*>(pxLocation);
            return Padded(rlDate.GetYear(), 4) + Padded(rlDate.GetMonth(), 2) + Padded(rlDate.GetDay(), 2);
        }
        case MemberKind::Time:
        {
            const auto& rlTime = *static_cast<const PtTime*>(pxLocation);
            return Padded(rlTime.GetHour(), 2) + Padded(rlTime.GetMin(), 2) + Padded(rlTime.GetSec(), 2);
        }
        case MemberKind::Text:
        {
            std::string alText = ToWindows1252(static_cast<const String*>(pxLocation)->Units());
            // A text must stay on its one line, and Reader::Line refuses these three characters.
            // Each becomes a blank, so the length is kept but a line break inside a text is not
            // restored on loading.
            for (char& rlChar : alText)
                if (rlChar == '\r' || rlChar == '\n' || rlChar == '\0')
                    rlChar = ' ';
            return alText;
        }
        }
        throw std::runtime_error("member of kind " + std::to_string(axKind));
    }

    void Line(const std::string& rxLine)
    {
        amStream.write(rxLine.data(), long(rxLine.size()));
        amStream.write(glLineEnd, 2);
    }

    THStream& amStream;
};

// ---- reading ----

class Reader
{
public:
    // The text is read where it lies: it must outlive the reader.
    explicit Reader(std::string_view axText) : amText(axText) {}

    // The root's own class id is the expected one, so text saved from another class is refused at
    // its first line. The whole text must be used up; even a further line end after the last
    // bracket fails.
    void Root(THBaseObject& rxObject)
    {
        Object(rxObject, rxObject.GetClassID(), 0);
        if (amPos != amText.size())
            Fail("data after the end of the tree");
    }

private:
    [[noreturn]] void Fail(const std::string& rxWhat) const
    {
        // amLine counts the lines already taken, so an error in a line's content names that line,
        // counting from 1. A failure inside Line itself names the last line completed before it.
        throw LoadError("line " + std::to_string(amLine) + ": " + rxWhat);
    }

    // Takes the next line without its line end and moves past it. The last line needs its line end
    // too, or the text counts as truncated.
    std::string Line()
    {
        size_t alEnd = amText.find("\r\n", amPos);
        if (alEnd == std::string::npos)
            Fail("truncated");
        std::string alLine(amText.substr(amPos, alEnd - amPos));
        // The search stops at the first full pair, so a lone CR or LF would otherwise slip into a
        // value: "5", LF, "6" before a CR LF arrives here as one line.
        if (alLine.find('\0') != std::string::npos || alLine.find('\n') != std::string::npos
            || alLine.find('\r') != std::string::npos)
            Fail("stray control character");
        amPos = alEnd + 2;
        ++amLine;
        return alLine;
    }

    void Expect(const std::string& rxLine)
    {
        if (Line() != rxLine)
            Fail("\"" + rxLine + "\" expected");
    }

    // The number behind a one-character opener ("{ 24", "[ 3").
    long long Opener(char axOpen)
    {
        // Three characters are the least possible: bracket, blank and one digit. For "{ 24" the
        // number is parsed from "24"; a second blank would be left in that text and refused.
        std::string alLine = Line();
        if (alLine.size() < 3 || alLine[0] != axOpen || alLine[1] != ' ')
            Fail(std::string("\"") + axOpen + "\" expected");
        return Integer(alLine.substr(2), 0, std::numeric_limits<int32_t>::max());
    }

    // The entire text must be a decimal number within both bounds. A minus sign is allowed, but
    // from_chars takes no plus sign or leading blank, and the end pointer check refuses a tail as
    // in "5x". A value too large for long long is reported as not a number.
    long long Integer(const std::string& rxText, long long axMin, long long axMax) const
    {
        long long alValue = 0;
        auto alResult = std::from_chars(rxText.data(), rxText.data() + rxText.size(), alValue);
        if (rxText.empty() || alResult.ec != std::errc() || alResult.ptr != rxText.data() + rxText.size())
            Fail("\"" + rxText + "\" is not a number");
        if (alValue < axMin || alValue > axMax)
            Fail(rxText + " out of range");
        return alValue;
    }

    void Object(THBaseObject& rxObject, ClassIDTYPE axExpected, int axDepth)
    {
        // The root has depth 0 and each contained object or list element is one deeper than its
        // holder. The bound keeps the recursion, and with it the stack, limited whatever the text
        // says.
        if (axDepth > THBuilder::MaxDepth)
            Fail("nested too deeply");
        long long alClass = Opener('{');
        // Two checks in one: the text must name the expected class, and the object about to be
        // filled must really be of it, since its own description decides where values are stored.
        if (alClass != axExpected || rxObject.GetClassID() != axExpected)
            Fail("class id " + std::to_string(alClass) + " unexpected");
        // Each member is described only when its turn comes, after the earlier ones were stored,
        // so a description can depend on values already loaded, such as the count of an array.
        for (int i = 0; i < rxObject.GetNrOfMemberVars(); ++i)
        {
            MemberVarSTRUCT alMember;
            if (!rxObject.GetStructure(i, alMember))
                Fail("member " + std::to_string(i) + " not described");
            Member(alMember, axDepth);
        }
        // Text with more member lines than the object describes is caught here, as the surplus
        // line stands where the bracket should be.
        Expect("}");
    }

    void Member(const MemberVarSTRUCT& rxMember, int axDepth)
    {
        switch (rxMember.amKind)
        {
        case MemberKind::Object:
            Object(*static_cast<THBaseObject*>(rxMember.amLocation), rxMember.amClassID, axDepth + 1);
            return;
        case MemberKind::ObjectList:
            List(*static_cast<THObjectList*>(rxMember.amLocation), rxMember.amClassID, axDepth + 1);
            return;
        case MemberKind::FixedArray:
        case MemberKind::DynamicArray:
            Array(rxMember);
            return;
        default:
            Scalar(rxMember.amKind, rxMember.amLocation, Line());
        }
    }

    void List(THObjectList& rxList, ClassIDTYPE axClass, int axDepth)
    {
        long long alCount = Opener('[');
        // Checked before the list is cleared or an object is made, so an excessive count costs
        // nothing and leaves the old elements in place.
        if (size_t(alCount) > THBuilder::MaxListCount)
            Fail("list of " + std::to_string(alCount) + " elements");
        THBuilder::NewObjectFunction plNew = THBuilder::GetNewObjectFunction();
        rxList.Clear();
        for (long long i = 0; i < alCount; ++i)
        {
            // The pointer owns the new element at once, so a failure while reading it frees it.
            // The list receives it only after it has been read completely.
            std::unique_ptr<THBaseObject> plElement(plNew ? plNew(axClass) : nullptr);
            if (!plElement)
                Fail("no object of class " + std::to_string(axClass));
            Object(*plElement, axClass, axDepth);
            if (!rxList.Append(std::move(plElement)))
                Fail("list refuses class " + std::to_string(axClass));
        }
        Expect("]");
    }

    void Array(const MemberVarSTRUCT& rxMember)
    {
        if (rxMember.amCount > THBuilder::MaxArrayCount)
            Fail("array of " + std::to_string(rxMember.amCount) + " values");
        std::string alLine = Line();
        std::vector<std::string> alFields;
        size_t alStart = 0;
        // For "10 20" the first pass stores "10" and sets the start to 3, the second finds no
        // blank and stores "20". A trailing blank yields one more, empty field, which then fails
        // the count or the number check. An empty line skips the loop and gives no fields.
        while (!alLine.empty())
        {
            size_t alBlank = alLine.find(' ', alStart);
            alFields.push_back(alLine.substr(alStart, alBlank - alStart));
            if (alBlank == std::string::npos)
                break;
            alStart = alBlank + 1;
        }
        if (alFields.size() != rxMember.amCount)
            Fail("array of " + std::to_string(alFields.size()) + " values, " + std::to_string(rxMember.amCount)
                 + " expected");
        if (rxMember.amKind == MemberKind::DynamicArray)
        {
            auto& rlValues = *static_cast<std::vector<THFixed16>*>(rxMember.amLocation);
            // Sized in full before the loop, because Scalar stores through pointers to the
            // elements and the vector must not move meanwhile.
            rlValues.assign(alFields.size(), THFixed16());
            for (size_t i = 0; i < alFields.size(); ++i)
                Scalar(MemberKind::Fixed, &rlValues[i], alFields[i]);
            return;
        }
        char* plBytes = static_cast<char*>(rxMember.amLocation);
        size_t alWidth = rxMember.amElementKind == MemberKind::Float || rxMember.amElementKind == MemberKind::Long
                                 || rxMember.amElementKind == MemberKind::Enum
                             ? 4
                         : rxMember.amElementKind == MemberKind::Short || rxMember.amElementKind == MemberKind::UShort
                             ? 2
                             : 1;
        for (size_t i = 0; i < alFields.size(); ++i)
            Scalar(rxMember.amElementKind, plBytes + i * alWidth, alFields[i]);
    }

    // The counterpart of Writer::Read: a byte copy of exactly the size of T, so the casts at the
    // calls decide how many bytes of the member are overwritten.
    template <typename T> static void Store(void* pxLocation, T axValue) { std::memcpy(pxLocation, &axValue, sizeof axValue); }

    void Scalar(int32_t axKind, void* pxLocation, const std::string& rxText)
    {
        switch (axKind)
        {
        case MemberKind::Flag:
            Store(pxLocation, uint8_t(Integer(rxText, 0, 1)));
            return;
        case MemberKind::Byte:
            Store(pxLocation, uint8_t(Integer(rxText, 0, 255)));
            return;
        case MemberKind::Short:
            Store(pxLocation, int16_t(Integer(rxText, -32768, 32767)));
            return;
        case MemberKind::UShort:
            Store(pxLocation, uint16_t(Integer(rxText, 0, 65535)));
            return;
        case MemberKind::Long:
        case MemberKind::Enum:
            Store(pxLocation, int32_t(Integer(rxText, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max())));
            return;
        case MemberKind::Fixed:
            Store(pxLocation, THFixed16{uint16_t(Integer(rxText, 0, 65535))});
            return;
        case MemberKind::Float:
        {
            float alValue = 0;
            auto alResult = std::from_chars(rxText.data(), rxText.data() + rxText.size(), alValue);
            // from_chars also accepts "inf" and "nan", which isfinite refuses, so a loaded float
            // is a finite number.
            if (rxText.empty() || alResult.ec != std::errc() || alResult.ptr != rxText.data() + rxText.size()
                || !std::isfinite(alValue))
                Fail("\"" + rxText + "\" is not a float");
            Store(pxLocation, alValue);
            return;
        }
        case MemberKind::Date:
        {
            // The length is checked apart from the value because the digits are cut by position:
            // 20240305 / 10000 is 2024, 20240305 / 100 % 100 is 3 and 20240305 % 100 is 5.
            if (rxText.size() != 8)
                Fail("date \"" + rxText + "\"");
            long long alDate = Integer(rxText, 0, 99991231);
            *static_cast<PtDate*>(pxLocation) = PtDate(uint16_t(alDate / 10000), uint8_t(alDate / 100 % 100),
                                                       uint8_t(alDate % 100));
            return;
        }
        case MemberKind::Time:
        {
            if (rxText.size() != 6)
                Fail("time \"" + rxText + "\"");
            long long alTime = Integer(rxText, 0, 235959);
            // The upper bound alone limits the hour to 23 but lets 126000 through, whose minute
            // would be 126000 / 100 % 100 = 60.
            if (alTime / 100 % 100 > 59 || alTime % 100 > 59)
                Fail("time \"" + rxText + "\"");
            *static_cast<PtTime*>(pxLocation) = PtTime(uint8_t(alTime / 10000), uint8_t(alTime / 100 % 100),
                                                       uint8_t(alTime % 100));
            return;
        }
        case MemberKind::Text:
            if (rxText.size() > 0xFFFE)
                Fail("text too long");
            *static_cast<String*>(pxLocation) = String(FromWindows1252(rxText));
            return;
        }
        Fail("member of kind " + std::to_string(axKind));
    }

    std::string_view amText;
    size_t amPos = 0;
    int amLine = 0;
};
} // namespace

// Returns the function it replaces, so that a caller can put it back afterwards. Null is accepted
// and removes the current one.
THBuilder::NewObjectFunction THBuilder::SetNewObjectFunction(NewObjectFunction pxFunction)
{
    NewObjectFunction plPrevious = glNewObject;
    glNewObject = pxFunction;
    return plPrevious;
}

THBuilder::NewObjectFunction THBuilder::GetNewObjectFunction()
{
    return glNewObject;
}

// Lines go to the stream as they are made, so after a false return it may already hold the
// beginning of the tree.
bool THASCIIBuilder::Save(const THBaseObject& rxObject, THStream& rxStream)
{
    try
    {
        Writer(rxStream).Object(rxObject);
        return true;
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("Save failed: ") + rxError.what(), "Builder");
        return false;
    }
}

// Fills rxObject in place without a rollback: after a false return the members read before the
// error hold their new values, so the object should not be used as if untouched.
bool THASCIIBuilder::Load(THBaseObject& rxObject, THStream& rxStream)
{
    try
    {
        std::string_view alRest;
        // Declared outside the branch because alRest views its characters until Root has returned.
        std::string alText;
        if (auto* plContiguous = dynamic_cast<THContiguousStream*>(&rxStream))
            alRest = plContiguous->TakeRest();
        else
        {
            // The stream's length bounds what is left to read: one allocation, not one per doubling.
            alText.reserve(size_t(std::max(rxStream.length(), 0L)));
            char alBuffer[4096];
            // A result of 0 or less ends the reading; a text cut short by it then fails in the
            // Reader as truncated.
            for (long alRead; (alRead = rxStream.read(alBuffer, sizeof alBuffer)) > 0;)
                alText.append(alBuffer, size_t(alRead));
            alRest = alText;
        }
        Reader(alRest).Root(rxObject);
        return true;
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("Load failed: ") + rxError.what(), "Builder");
        return false;
    }
}

namespace
{
// The code page's byte of a unit; none when it lacks the unit.
std::optional<char> Windows1252Byte(char16_t axUnit)
{
    // Below 0x80 and from 0xA0 to 0xFF the code page equals the first 256 Unicode units. The units
    // 0x80 to 0x9F are left out on purpose of this shortcut, since those bytes stand for other
    // characters.
    if (axUnit < 0x80 || (axUnit >= 0xA0 && axUnit <= 0xFF))
        return char(axUnit);
    // The index in the table is the byte's distance from 0x80: the euro sign 0x20AC at index 0
    // gives byte 0x80, and 0x2122 at index 25 gives 0x99.
    for (int i = 0; i < 32; ++i)
        if (glHighUnits[i] && glHighUnits[i] == axUnit)
            return char(0x80 + i);
    return std::nullopt;
}
} // namespace

std::string ToWindows1252(const std::u16string& rxUnits)
{
    std::string alBytes;
    alBytes.reserve(rxUnits.size());
    for (char16_t alUnit : rxUnits)
        alBytes += Windows1252Byte(alUnit).value_or('?');
    return alBytes;
}

// Finds what ToWindows1252 would replace by "?"; the result is empty when every unit has a byte.
std::u16string FirstOutsideWindows1252(const std::u16string& rxUnits)
{
    for (size_t i = 0; i < rxUnits.size(); ++i)
    {
        if (Windows1252Byte(rxUnits[i]))
            continue;
        // A high surrogate followed by a low one is returned whole, so D83D DE00 comes back as two
        // units. A surrogate standing alone comes back as one.
        const bool alPair = rxUnits[i] >= 0xD800 && rxUnits[i] <= 0xDBFF && i + 1 < rxUnits.size()
                            && rxUnits[i + 1] >= 0xDC00 && rxUnits[i + 1] <= 0xDFFF;
        return rxUnits.substr(i, alPair ? 2 : 1);
    }
    return std::u16string();
}

// Gives one unit per byte. The five bytes without a character in the code page, such as 0x81,
// become "?" and do not convert back to the same byte.
std::u16string FromWindows1252(const std::string& rxBytes)
{
    std::u16string alUnits;
    alUnits.reserve(rxBytes.size());
    for (char alChar : rxBytes)
    {
        // char may be signed, and a byte such as 0x80 would then be negative and miss the range
        // test and the table index below.
        auto alByte = static_cast<unsigned char>(alChar);
        if (alByte >= 0x80 && alByte < 0xA0)
            alUnits += glHighUnits[alByte - 0x80] ? glHighUnits[alByte - 0x80] : u'?';
        else
            alUnits += char16_t(alByte);
    }
    return alUnits;
}
