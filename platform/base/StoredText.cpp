#include "platform/base/StoredText.h"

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
        if ((Byte(i + k) & 0xC0) != 0x80)
            return ++i, -1;
        alCode = (alCode << 6) | (Byte(i + k) & 0x3F);
    }
    if (alCode < alMin || alCode > 0x10FFFF || (alCode >= 0xD800 && alCode <= 0xDFFF))
        return ++i, -1;
    i += alLength;
    return static_cast<long>(alCode);
}
} // namespace

std::string StoredText::Fault(std::string_view axText)
{
    std::size_t alCharacter = 0;
    for (std::size_t i = 0; i < axText.size();)
    {
        ++alCharacter;
        const long alCode = NextCode(axText, i);
        const bool alControl = alCode >= 0 && alCode < 0x20 && alCode != '\t' && alCode != '\n' && alCode != '\r';
        if (alCode >= 0 && !alControl && alCode != 0xFFFE && alCode != 0xFFFF)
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

std::string StoredText::FirstFault(std::initializer_list<Field> axFields)
{
    for (const Field& rlField : axFields)
        if (std::string alFault = Fault(rlField.amText); !alFault.empty())
            return std::string(rlField.pmName) + ": " + alFault;
    return std::string();
}
