/*
 * Holds text as UTF-16 units and converts from and to UTF-8 at its edges, with U+FFFD in place of
 * what is malformed. Positions and lengths are 16-bit numbers that count units, so a character
 * above U+FFFF takes two. The editing methods bring a start and count into the text through Clamp
 * and Count, and return the string itself so that calls can be chained. Case mapping and
 * comparison go unit by unit and depend on no locale.
 */
#include "platform/base/String.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr char16_t cgReplacement = 0xFFFD;

// An index past the end becomes the end, which keeps insert, erase and substr from throwing
// std::out_of_range.
std::u16string::size_type Clamp(const std::u16string& rxText, uint16_t axIndex)
{
    return std::min<std::u16string::size_type>(axIndex, rxText.size());
}

// The units really available from axIndex; String::LEN as count means up to the end. In a text of
// 5, index 3 with count 10 gives 2, and index 9 gives 0.
std::u16string::size_type Count(const std::u16string& rxText, uint16_t axIndex, uint16_t axCount)
{
    auto alStart = Clamp(rxText, axIndex);
    if (axCount == String::LEN)
        return rxText.size() - alStart;
    return std::min<std::u16string::size_type>(axCount, rxText.size() - alStart);
}

// Maps one unit to one unit, so a text keeps its length: é (0xE9) becomes É (0xC9). Letters
// outside ASCII and Latin-1 stay as they are.
char16_t ToUpperUnit(char16_t axChar)
{
    if (axChar >= u'a' && axChar <= u'z')
        return static_cast<char16_t>(axChar - 32);
    // Latin-1 letters except the division sign and ß/ÿ.
    if (axChar >= 0xE0 && axChar <= 0xFE && axChar != 0xF7)
        return static_cast<char16_t>(axChar - 32);
    return axChar;
}

char16_t ToLowerUnit(char16_t axChar)
{
    if (axChar >= u'A' && axChar <= u'Z')
        return static_cast<char16_t>(axChar + 32);
    // The capitals of the same Latin-1 range; 0xD7 is the multiplication sign and has no small
    // form.
    if (axChar >= 0xC0 && axChar <= 0xDE && axChar != 0xD7)
        return static_cast<char16_t>(axChar + 32);
    return axChar;
}

template <typename T> std::u16string DecimalUnits(T axValue)
{
    return Utf8ToUtf16(std::to_string(axValue));
}
} // namespace

// Decodes each sequence from its lead byte, checks the code, then writes one unit or a surrogate
// pair. The reserve is enough, since no input byte yields more than one unit.
std::u16string Utf8ToUtf16(const std::string& rxUtf8)
{
    std::u16string alOut;
    alOut.reserve(rxUtf8.size());
    const auto* plByte = reinterpret_cast<const unsigned char*>(rxUtf8.data());
    const std::size_t alSize = rxUtf8.size();
    std::size_t i = 0;
    while (i < alSize)
    {
        unsigned char alLead = plByte[i];
        char32_t alCode = 0;
        int alMore = 0;
        if (alLead < 0x80) { alCode = alLead; }
        else if ((alLead & 0xE0) == 0xC0) { alCode = alLead & 0x1F; alMore = 1; }
        else if ((alLead & 0xF0) == 0xE0) { alCode = alLead & 0x0F; alMore = 2; }
        else if ((alLead & 0xF8) == 0xF0) { alCode = alLead & 0x07; alMore = 3; }
        else { alOut.push_back(cgReplacement); ++i; continue; }
        // Tested before the continuation bytes are read: with 2 more to come, i + 2 must still be
        // below alSize.
        if (i + alMore >= alSize && alMore > 0)
        {
            alOut.push_back(cgReplacement);
            break;
        }
        bool alValid = true;
        for (int k = 1; k <= alMore; ++k)
        {
            if ((plByte[i + k] & 0xC0) != 0x80) { alValid = false; break; }
            alCode = (alCode << 6) | (plByte[i + k] & 0x3F);
        }
        // Also refuses overlong forms, codes past U+10FFFF and encoded surrogates. Only the lead
        // byte is replaced and decoding resumes at the next one, so ED A0 80 gives three
        // replacements.
        if (!alValid || (alMore == 1 && alCode < 0x80) || (alMore == 2 && alCode < 0x800)
            || (alMore == 3 && (alCode < 0x10000 || alCode > 0x10FFFF)) || (alCode >= 0xD800 && alCode <= 0xDFFF))
        {
            alOut.push_back(cgReplacement);
            ++i;
            continue;
        }
        if (alCode >= 0x10000)
        {
            // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
            // give DE00.
            alCode -= 0x10000;
            alOut.push_back(static_cast<char16_t>(0xD800 + (alCode >> 10)));
            alOut.push_back(static_cast<char16_t>(0xDC00 + (alCode & 0x3FF)));
        }
        else
        {
            alOut.push_back(static_cast<char16_t>(alCode));
        }
        i += alMore + 1;
    }
    return alOut;
}

// Joins surrogate pairs into one code and writes it in one to four bytes. The reserve is only a
// start, as units from 0x80 on need more than one byte.
std::string Utf16ToUtf8(const std::u16string& rxUnits)
{
    std::string alOut;
    alOut.reserve(rxUnits.size());
    for (std::size_t i = 0; i < rxUnits.size(); ++i)
    {
        char32_t alCode = rxUnits[i];
        if (alCode >= 0xD800 && alCode <= 0xDBFF && i + 1 < rxUnits.size() && rxUnits[i + 1] >= 0xDC00
            && rxUnits[i + 1] <= 0xDFFF)
        {
            // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of i passes over the second half.
            alCode = 0x10000 + ((alCode - 0xD800) << 10) + (rxUnits[i + 1] - 0xDC00);
            ++i;
        }
        else if (alCode >= 0xD800 && alCode <= 0xDFFF)
        {
            // Half a pair has no UTF-8 form; replacing it keeps the output well formed, but the
            // original unit is lost.
            alCode = cgReplacement;
        }
        if (alCode < 0x80)
        {
            alOut.push_back(static_cast<char>(alCode));
        }
        else if (alCode < 0x800)
        {
            alOut.push_back(static_cast<char>(0xC0 | (alCode >> 6)));
            alOut.push_back(static_cast<char>(0x80 | (alCode & 0x3F)));
        }
        else if (alCode < 0x10000)
        {
            // U+20AC is split into 2, 2 and 0x2C, which gives the bytes E2 82 AC.
            alOut.push_back(static_cast<char>(0xE0 | (alCode >> 12)));
            alOut.push_back(static_cast<char>(0x80 | ((alCode >> 6) & 0x3F)));
            alOut.push_back(static_cast<char>(0x80 | (alCode & 0x3F)));
        }
        else
        {
            alOut.push_back(static_cast<char>(0xF0 | (alCode >> 18)));
            alOut.push_back(static_cast<char>(0x80 | ((alCode >> 12) & 0x3F)));
            alOut.push_back(static_cast<char>(0x80 | ((alCode >> 6) & 0x3F)));
            alOut.push_back(static_cast<char>(0x80 | (alCode & 0x3F)));
        }
    }
    return alOut;
}

// A null pointer gives an empty text, here and in the char16_t constructor.
String::String(const char* pxUtf8) : amText(pxUtf8 ? Utf8ToUtf16(pxUtf8) : std::u16string()) {}
String::String(const std::string& rxUtf8) : amText(Utf8ToUtf16(rxUtf8)) {}
String::String(const std::u16string& rxUnits) : amText(rxUnits) {}
String::String(const char16_t* pxUnits) : amText(pxUnits ? pxUnits : u"") {}
// The char is read as a whole UTF-8 text, so a byte from 0x80 on becomes U+FFFD.
String::String(char axChar) : amText(Utf8ToUtf16(std::string(1, axChar))) {}
// Integers become their decimal digits: 65 gives "65", not "A".
String::String(int axValue) : amText(DecimalUnits(axValue)) {}
String::String(unsigned int axValue) : amText(DecimalUnits(axValue)) {}
String::String(short axValue) : amText(DecimalUnits(static_cast<int>(axValue))) {}
String::String(unsigned short axValue) : amText(DecimalUnits(static_cast<unsigned>(axValue))) {}
String::String(long axValue) : amText(DecimalUnits(axValue)) {}
String::String(unsigned long axValue) : amText(DecimalUnits(axValue)) {}
String::String(long long axValue) : amText(DecimalUnits(axValue)) {}
String::String(unsigned long long axValue) : amText(DecimalUnits(axValue)) {}

std::string String::ToStdString() const { return Utf16ToUtf8(amText); }

uint16_t String::Len() const
{
    // Capped below LEN, because Count takes LEN as "up to the end". The stored text itself may be
    // longer than the length told here.
    return static_cast<uint16_t>(std::min<std::size_t>(amText.size(), LEN - 1));
}

String::Unit String::GetChar(uint16_t axIndex) const
{
    // Past the end the answer is 0, the same as for a stored U+0000.
    return axIndex < amText.size() ? amText[axIndex] : Unit(0);
}

void String::SetChar(uint16_t axIndex, Unit axChar)
{
    // Never lengthens the text: an index past the end changes nothing.
    if (axIndex < amText.size())
        amText[axIndex] = axChar;
}

String& String::Append(const String& rxText)
{
    amText += rxText.amText;
    return *this;
}

String& String::Append(Unit axChar)
{
    amText.push_back(axChar);
    return *this;
}

String& String::Insert(const String& rxText, uint16_t axIndex)
{
    // An index past the end appends.
    amText.insert(Clamp(amText, axIndex), rxText.amText);
    return *this;
}

String& String::Erase(uint16_t axIndex, uint16_t axCount)
{
    amText.erase(Clamp(amText, axIndex), Count(amText, axIndex, axCount));
    return *this;
}

String String::Cut(uint16_t axIndex, uint16_t axCount)
{
    // The copy must come before Erase; both limit index and count alike, so what is returned is
    // just what is removed.
    String alCut(Copy(axIndex, axCount));
    Erase(axIndex, axCount);
    return alCut;
}

String String::Copy(uint16_t axIndex, uint16_t axCount) const
{
    return String(amText.substr(Clamp(amText, axIndex), Count(amText, axIndex, axCount)));
}

String& String::Expand(uint16_t axLength, Unit axFill)
{
    // Only ever lengthens: "ab" expanded to 5 with '0' gives "ab000", and a longer text stays
    // whole.
    if (amText.size() < axLength)
        amText.append(axLength - amText.size(), axFill);
    return *this;
}

String& String::EraseLeadingChars(Unit axChar)
{
    auto alFirst = amText.find_first_not_of(axChar);
    // npos means that the text is empty or holds nothing but axChar, and then all of it goes.
    amText.erase(0, alFirst == std::u16string::npos ? amText.size() : alFirst);
    return *this;
}

String& String::EraseTrailingChars(Unit axChar)
{
    auto alLast = amText.find_last_not_of(axChar);
    // Erases from just after the last other unit, or from 0 when there is none.
    amText.erase(alLast == std::u16string::npos ? 0 : alLast + 1);
    return *this;
}

String& String::EraseAllChars(Unit axChar)
{
    std::erase(amText, axChar);
    return *this;
}

String& String::Upper()
{
    for (auto& rlUnit : amText)
        rlUnit = ToUpperUnit(rlUnit);
    return *this;
}

String& String::Lower()
{
    for (auto& rlUnit : amText)
        rlUnit = ToLowerUnit(rlUnit);
    return *this;
}

StringCompare String::Compare(const String& rxOther) const
{
    // Orders by unit value, so 'Z' comes before 'a'.
    int alResult = amText.compare(rxOther.amText);
    return alResult < 0 ? COMPARE_LESS : (alResult > 0 ? COMPARE_GREATER : COMPARE_EQUAL);
}

StringCompare String::CompareIgnoreCase(const String& rxOther) const
{
    // Unit by unit as Lower would make them, without copying either text.
    const std::size_t alCommon = std::min(amText.size(), rxOther.amText.size());
    for (std::size_t i = 0; i < alCommon; ++i)
    {
        const char16_t alLeft = ToLowerUnit(amText[i]);
        const char16_t alRight = ToLowerUnit(rxOther.amText[i]);
        // The lowered units decide the order, so '_' sorts before the letters, while Compare puts
        // it after 'Z'.
        if (alLeft != alRight)
            return alLeft < alRight ? COMPARE_LESS : COMPARE_GREATER;
    }
    if (amText.size() == rxOther.amText.size())
        return COMPARE_EQUAL;
    // With the common part equal the shorter text is less: "Ab" comes before "abc".
    return amText.size() < rxOther.amText.size() ? COMPARE_LESS : COMPARE_GREATER;
}

bool String::EqualsIgnoreCase(const String& rxOther) const
{
    return CompareIgnoreCase(rxOther) == COMPARE_EQUAL;
}

uint16_t String::Search(const String& rxText, uint16_t axIndex) const
{
    // An empty text is never found, whereas find would report a match at axIndex.
    if (rxText.amText.empty())
        return NOTFOUND;
    auto alPos = amText.find(rxText.amText, axIndex);
    return alPos == std::u16string::npos ? NOTFOUND : static_cast<uint16_t>(alPos);
}

uint16_t String::Search(Unit axChar, uint16_t axIndex) const
{
    auto alPos = amText.find(axChar, axIndex);
    return alPos == std::u16string::npos ? NOTFOUND : static_cast<uint16_t>(alPos);
}

uint16_t String::SearchAndReplace(const String& rxText, const String& rxNew, uint16_t axIndex)
{
    // Replaces only the first match from axIndex on and returns where it was, or NOTFOUND with the
    // text unchanged.
    uint16_t alPos = Search(rxText, axIndex);
    if (alPos != NOTFOUND)
        amText.replace(alPos, rxText.amText.size(), rxNew.amText);
    return alPos;
}

uint16_t String::SearchAndReplaceAll(const String& rxText, const String& rxNew)
{
    // find matches an empty text at each position, so the loop below would never end.
    if (rxText.amText.empty())
        return 0;
    uint16_t alCount = 0;
    std::u16string::size_type alPos = 0;
    while ((alPos = amText.find(rxText.amText, alPos)) != std::u16string::npos)
    {
        amText.replace(alPos, rxText.amText.size(), rxNew.amText);
        // Steps over the inserted text so that it is not searched again: "a" to "aa" in "aba"
        // gives "aabaa" with a count of 2.
        alPos += rxNew.amText.size();
        ++alCount;
    }
    return alCount;
}

uint16_t String::GetTokenCount(Unit axSeparator) const
{
    if (amText.empty())
        return 0;
    // One more than the separators, so empty tokens count: "a;b;" has 3. Only the empty text has
    // none.
    return static_cast<uint16_t>(std::count(amText.begin(), amText.end(), axSeparator) + 1);
}

// Tokens count from 0: for token 1 of "a;b;c" the loop passes one separator, alStart is 2 and
// alEnd 3, giving "b". A token past the last gives an empty text, as an empty token does;
// GetTokenCount tells them apart.
String String::GetToken(uint16_t axToken, Unit axSeparator) const
{
    std::u16string::size_type alStart = 0;
    for (uint16_t i = 0; i < axToken; ++i)
    {
        alStart = amText.find(axSeparator, alStart);
        if (alStart == std::u16string::npos)
            return String();
        ++alStart;
    }
    auto alEnd = amText.find(axSeparator, alStart);
    return String(amText.substr(alStart, alEnd == std::u16string::npos ? std::u16string::npos : alEnd - alStart));
}

bool String::IsNumeric() const
{
    // ASCII digits only: a sign, blank or decimal point makes it false, and so does an empty text.
    return !amText.empty()
           && std::all_of(amText.begin(), amText.end(), [](Unit c) { return c >= u'0' && c <= u'9'; });
}

// Skips blanks and tabs, takes one optional sign, then reads digits up to the first other unit: "
// -12ab" gives -12, and a text without digits gives 0.
long String::ToLong() const
{
    std::size_t i = 0;
    while (i < amText.size() && (amText[i] == u' ' || amText[i] == u'\t'))
        ++i;
    bool alNegative = false;
    if (i < amText.size() && (amText[i] == u'-' || amText[i] == u'+'))
        alNegative = amText[i++] == u'-';
    long long alValue = 0;
    for (; i < amText.size() && amText[i] >= u'0' && amText[i] <= u'9'; ++i)
    {
        alValue = alValue * 10 + (amText[i] - u'0');
        // Limits the value to the signed 32-bit range at each digit, so long long cannot overflow
        // however many follow: 9999999999 gives 2147483647, and with a minus sign -2147483648.
        if (alValue > 0x7FFFFFFFLL)
            alValue = 0x7FFFFFFFLL + (alNegative ? 1 : 0);
    }
    return static_cast<long>(alNegative ? -alValue : alValue);
}

String operator+(const String& rxLeft, const String& rxRight)
{
    // Appends to a copy, so neither operand changes.
    String alResult(rxLeft);
    return alResult.Append(rxRight);
}

String operator+(const String& rxLeft, const char* pxRight)
{
    // Goes through the constructor, so a null pointer adds nothing.
    return rxLeft + String(pxRight);
}

String operator+(const char* pxLeft, const String& rxRight)
{
    return String(pxLeft) + rxRight;
}
