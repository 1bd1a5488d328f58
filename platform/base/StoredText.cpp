/*
 * Decodes UTF-8 one code point at a time and tests each against the rule for stored texts. Fault
 * stops at the first code that cannot be kept and words it, Shown goes through the whole text and
 * replaces such codes, and both rely on NextCode moving the index on at each call.
 */
#include "platform/base/StoredText.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace
{
// The code point of the UTF-8 sequence at i, moving i past it; -1 for a
// byte that starts no well-formed sequence (i then moves past it alone).
long NextCode(std::string_view axText, std::size_t& i)
{
    const auto Byte = [&](std::size_t axAt) { return static_cast<unsigned char>(axText[axAt]); };
    const unsigned char alFirst = Byte(i);
    if (alFirst < 0x80)
        return ++i, alFirst;
    // alMin is the smallest code that needs this length. C0, C1 and F5 to FF match no branch and
    // leave alLength 0, as do stray continuation bytes.
    std::size_t alLength = 0;
    unsigned long alCode = 0, alMin = 0;
    if (alFirst >= 0xC2 && alFirst <= 0xDF)
        alLength = 2, alCode = alFirst & 0x1F, alMin = 0x80;
    else if (alFirst >= 0xE0 && alFirst <= 0xEF)
        alLength = 3, alCode = alFirst & 0x0F, alMin = 0x800;
    else if (alFirst >= 0xF0 && alFirst <= 0xF4)
        alLength = 4, alCode = alFirst & 0x07, alMin = 0x10000;
    if (alLength == 0 || i + alLength > axText.size())
        return ++i, -1;
    for (std::size_t k = 1; k < alLength; ++k)
    {
        // Only the lead byte is passed over, so the byte that broke the sequence is read again as
        // a possible start.
        if ((Byte(i + k) & 0xC0) != 0x80)
            return ++i, -1;
        alCode = (alCode << 6) | (Byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), codes past U+10FFFF and surrogates.
    if (alCode < alMin || alCode > 0x10FFFF || (alCode >= 0xD800 && alCode <= 0xDFFF))
        return ++i, -1;
    i += alLength;
    return static_cast<long>(alCode);
}

bool CanKeep(long axCode)
{
    // The -1 of a malformed byte is no control character here; the test axCode >= 0 below refuses
    // it.
    const bool alControl = axCode >= 0 && axCode < 0x20 && axCode != '\t' && axCode != '\n' && axCode != '\r';
    return axCode >= 0 && !alControl && axCode != 0xFFFE && axCode != 0xFFFF;
}
} // namespace

std::string StoredText::Fault(std::string_view axText)
{
    std::size_t alCharacter = 0;
    for (std::size_t i = 0; i < axText.size();)
    {
        // Counts characters from 1, not bytes: in "éé" followed by U+0001 the fault is at
        // character 3, though at byte offset 4. A malformed byte counts as one character.
        ++alCharacter;
        const long alCode = NextCode(axText, i);
        if (CanKeep(alCode))
            continue;
        char alText[80];
        if (alCode < 0)
            std::snprintf(alText, sizeof alText, "a byte that is no UTF-8 at character %zu cannot be kept",
                          alCharacter);
        else
            std::snprintf(alText, sizeof alText, "U+%04lX at character %zu cannot be kept",
                          static_cast<unsigned long>(alCode), alCharacter);
        return alText;
    }
    return std::string();
}

// A code as the text shows it: at least axDigits upper-case hexadecimal digits.
static std::string HexCode(unsigned long axCode, std::size_t axDigits)
{
    // Sixteen digits hold any 64-bit value; to_chars writes lower case and no terminating zero,
    // hence the end pointer.
    char alDigits[16];
    const auto alEnd = std::to_chars(alDigits, alDigits + sizeof alDigits, axCode, 16).ptr;
    std::string alText(alDigits, alEnd);
    for (char& rlChar : alText)
        rlChar = char(std::toupper(static_cast<unsigned char>(rlChar)));
    // 0x1B with 4 digits gives "001B"; the comparison keeps the unsigned subtraction from wrapping
    // for longer codes.
    return std::string(alText.size() < axDigits ? axDigits - alText.size() : 0, '0') + alText;
}

std::string StoredText::Shown(std::string_view axText)
{
    std::string alShown;
    alShown.reserve(axText.size());
    for (std::size_t i = 0; i < axText.size();)
    {
        const std::size_t alFrom = i;
        const long alCode = NextCode(axText, i);
        // Kept characters are copied as their original bytes, so a text without faults comes out
        // unchanged.
        if (CanKeep(alCode))
            alShown.append(axText.substr(alFrom, i - alFrom));
        else if (alCode < 0)
            alShown += "<0x" + HexCode(static_cast<unsigned char>(axText[alFrom]), 2) + ">";
        else
            alShown += "<U+" + HexCode(static_cast<unsigned long>(alCode), 4) + ">";
    }
    return alShown;
}

std::string StoredText::FirstFault(std::initializer_list<Field> axFields)
{
    // Fields are tested in the order given, and those after the first fault are not looked at.
    for (const Field& rlField : axFields)
        if (std::string alFault = Fault(rlField.amText); !alFault.empty())
            return std::string(rlField.pmName) + ": " + alFault;
    return std::string();
}
