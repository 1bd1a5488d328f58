#pragma once
// The GUI library's text type: UTF-16 code units, so positions count
// characters as the windows and files do; converts to and from UTF-8.

#include <cstdint>
#include <string>

enum StringCompare { COMPARE_LESS = -1, COMPARE_EQUAL = 0, COMPARE_GREATER = 1 };

class String
{
public:
    using Unit = char16_t;
    static constexpr uint16_t NOTFOUND = 0xFFFF;
    static constexpr uint16_t LEN = 0xFFFF;

    String() = default;
    String(const char* pxUtf8);
    String(const std::string& rxUtf8);
    String(const std::u16string& rxUnits);
    String(const char16_t* pxUnits);
    explicit String(char axChar);
    explicit String(int axValue);
    explicit String(unsigned int axValue);
    explicit String(short axValue);
    explicit String(unsigned short axValue);
    explicit String(long axValue);
    explicit String(unsigned long axValue);
    explicit String(long long axValue);
    explicit String(unsigned long long axValue);

    // UTF-8 text (an unpaired surrogate becomes U+FFFD).
    std::string ToStdString() const;
    operator std::string() const { return ToStdString(); }
    const std::u16string& Units() const { return amText; }

    uint16_t Len() const;
    bool IsEmpty() const { return amText.empty(); }
    Unit GetChar(uint16_t axIndex) const;
    Unit operator[](uint16_t axIndex) const { return GetChar(axIndex); }
    void SetChar(uint16_t axIndex, Unit axChar);

    String& Append(const String& rxText);
    String& Append(Unit axChar);
    String& operator+=(const String& rxText) { return Append(rxText); }
    String& operator+=(const char* pxText) { return Append(String(pxText)); }
    String& Insert(const String& rxText, uint16_t axIndex = LEN);
    String& Erase(uint16_t axIndex = 0, uint16_t axCount = LEN);
    // Keeps the first axCount characters and returns the rest.
    String Cut(uint16_t axIndex = 0, uint16_t axCount = LEN);
    String Copy(uint16_t axIndex = 0, uint16_t axCount = LEN) const;
    // Pads with axFill up to axLength; a longer text stays as it is.
    String& Expand(uint16_t axLength, Unit axFill = u' ');
    String& EraseLeadingChars(Unit axChar = u' ');
    String& EraseTrailingChars(Unit axChar = u' ');
    String& EraseAllChars(Unit axChar = u' ');

    String& Upper();
    String& Lower();
    String& ToLower() { return Lower(); }
    String& ToUpper() { return Upper(); }

    StringCompare Compare(const String& rxOther) const;
    StringCompare CompareIgnoreCase(const String& rxOther) const;
    bool Equals(const String& rxOther) const { return amText == rxOther.amText; }
    bool EqualsIgnoreCase(const String& rxOther) const;

    uint16_t Search(const String& rxText, uint16_t axIndex = 0) const;
    uint16_t Search(Unit axChar, uint16_t axIndex = 0) const;
    // Replaces the first occurrence at or after axIndex; answers its position or NOTFOUND.
    uint16_t SearchAndReplace(const String& rxText, const String& rxNew, uint16_t axIndex = 0);
    // Replaces every occurrence; answers the number of replacements.
    uint16_t SearchAndReplaceAll(const String& rxText, const String& rxNew);

    // Tokens between axSeparator; an empty text has none.
    uint16_t GetTokenCount(Unit axSeparator = u';') const;
    String GetToken(uint16_t axToken, Unit axSeparator = u';') const;

    // True for a non-empty run of decimal digits.
    bool IsNumeric() const;
    // Leading blanks and sign, then digits up to the first other character;
    // no digits gives 0, as the library's conversions do.
    long ToLong() const;
    unsigned long ToULong() const { return static_cast<unsigned long>(ToLong()); }
    operator unsigned long() const { return ToULong(); }

    friend bool operator==(const String& a, const String& b) { return a.amText == b.amText; }
    friend bool operator<(const String& a, const String& b) { return a.amText < b.amText; }

private:
    std::u16string amText;
};

String operator+(const String& rxLeft, const String& rxRight);
String operator+(const String& rxLeft, const char* pxRight);
String operator+(const char* pxLeft, const String& rxRight);

// UTF-8 <-> UTF-16 conversions used by String and by file readers.
std::u16string Utf8ToUtf16(const std::string& rxUtf8);
std::string Utf16ToUtf8(const std::u16string& rxUnits);
