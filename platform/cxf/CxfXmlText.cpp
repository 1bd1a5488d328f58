/*
 * Carries text and numbers between colour-exchange files and pugixml trees. On the way in, bytes
 * become UTF-8 before the parser sees them, and numbers must be whole and finite. On the way out,
 * attribute texts are cleaned, numbers take their shortest form, and one template writes the tree
 * either to a string or piece by piece to an atomic file.
 */
#include "platform/cxf/CxfXmlText.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/ScaledDecimal.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>

namespace
{
// The first byte tells the length and each further byte carries six bits: 0x20AC becomes E2 82 AC.
// Callers pass no surrogates or codes above 0x10FFFF from UTF-16, as ToUtf8 has joined or refused
// them.
void AppendUtf8(std::string& rxOut, unsigned long axCode)
{
    if (axCode < 0x80)
        rxOut += char(axCode);
    else if (axCode < 0x800)
    {
        rxOut += char(0xC0 | (axCode >> 6));
        rxOut += char(0x80 | (axCode & 0x3F));
    }
    else if (axCode < 0x10000)
    {
        rxOut += char(0xE0 | (axCode >> 12));
        rxOut += char(0x80 | ((axCode >> 6) & 0x3F));
        rxOut += char(0x80 | (axCode & 0x3F));
    }
    else
    {
        rxOut += char(0xF0 | (axCode >> 18));
        rxOut += char(0x80 | ((axCode >> 12) & 0x3F));
        rxOut += char(0x80 | ((axCode >> 6) & 0x3F));
        rxOut += char(0x80 | (axCode & 0x3F));
    }
}

[[noreturn]] void Refuse(const std::string& rxSource, const std::string& rxCause)
{
    throw XMLException(XMLException::XML_MALFORMED, rxSource + ": " + rxCause);
}

// The XML declaration's encoding, now that the text is UTF-8.
std::string WithUtf8Declaration(std::string axText)
{
    if (axText.compare(0, 5, "<?xml") != 0)
        return axText;
    const std::size_t alEnd = axText.find("?>");
    if (alEnd == std::string::npos)
        return axText;
    // The old declaration is replaced whole, since one that still said UTF-16 would contradict the
    // converted bytes. Text without a declaration, or with an unfinished one, is returned as it
    // is.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + axText.substr(alEnd + 2);
}
} // namespace

std::string CxfXmlText::ToUtf8(std::string axBytes, const std::string& rxSource)
{
    const std::string& rxBytes = axBytes;
    // The casts matter: where char is signed, a byte of 0xFF would compare as -1 and the mark
    // would not be found.
    const bool alLittle = rxBytes.size() >= 2 && uint8_t(rxBytes[0]) == 0xFF && uint8_t(rxBytes[1]) == 0xFE;
    const bool alBig = rxBytes.size() >= 2 && uint8_t(rxBytes[0]) == 0xFE && uint8_t(rxBytes[1]) == 0xFF;
    if (!alLittle && !alBig)
        return axBytes;
    // With an even size, UnitAt can read the byte after each even index without a further check.
    if (rxBytes.size() % 2 != 0)
        Refuse(rxSource, "UTF-16 text cut short");
    auto UnitAt = [&](std::size_t i) {
        const unsigned a = uint8_t(rxBytes[i]), b = uint8_t(rxBytes[i + 1]);
        return alLittle ? (b << 8 | a) : (a << 8 | b);
    };
    std::string alOut;
    alOut.reserve(rxBytes.size());
    // Starts behind the two bytes of the byte order mark.
    for (std::size_t i = 2; i < rxBytes.size(); i += 2)
    {
        unsigned long alCode = UnitAt(i);
        if (alCode >= 0xD800 && alCode <= 0xDBFF)
        {
            // A high surrogate needs the two bytes of its partner, the last of them at i + 3.
            if (i + 3 >= rxBytes.size())
                Refuse(rxSource, "UTF-16 text cut short");
            const unsigned long alLow = UnitAt(i + 2);
            if (alLow < 0xDC00 || alLow > 0xDFFF)
                Refuse(rxSource, "unpaired UTF-16 surrogate at byte " + std::to_string(i));
            // Each half gives ten bits: D83D DE00 makes 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step then skips the low half.
            alCode = 0x10000 + ((alCode - 0xD800) << 10) + (alLow - 0xDC00);
            i += 2;
        }
        else if (alCode >= 0xDC00 && alCode <= 0xDFFF)
            Refuse(rxSource, "unpaired UTF-16 surrogate at byte " + std::to_string(i));
        AppendUtf8(alOut, alCode);
    }
    return WithUtf8Declaration(std::move(alOut));
}

void CxfXmlText::LoadFile(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxPath)
{
    // The readers take an element's text through text(), which finds it
    // held in the element as well as in a child.
    XMLSafeLoader::LoadFileInPlace(rxDocument, rxText, rxPath, &ToUtf8, XMLSafeLoader::TextNodes::eInElement);
}

namespace
{
// Pieces of the saved text handed straight on, without a stream's copy.
template <class Target>
struct PieceWriter : pugi::xml_writer
{
    explicit PieceWriter(Target& rxTarget) : rmTarget(rxTarget) {}
    void write(const void* pxData, std::size_t axSize) override
    {
        rmTarget.append(static_cast<const char*>(pxData), axSize);
    }
    Target& rmTarget;
};

// Shared by Saved and SaveFile, so both produce the same layout and encoding. The target needs
// nothing but an append of pointer and length.
template <class Target>
void SaveInto(const pugi::xml_document& rxDocument, Target& rxTarget)
{
    PieceWriter<Target> alWriter(rxTarget);
    rxDocument.save(alWriter, "  ", pugi::format_default, pugi::encoding_utf8);
}

// Gives the file sink the append call that std::string already has.
struct SinkTarget
{
    AtomicFile::Sink& rmSink;
    void append(const char* pxData, std::size_t axSize) { rmSink.Append(std::string_view(pxData, axSize)); }
};
} // namespace

std::string CxfXmlText::Saved(const pugi::xml_document& rxDocument)
{
    std::string alText;
    SaveInto(rxDocument, alText);
    return alText;
}

bool CxfXmlText::SaveFile(const pugi::xml_document& rxDocument, const std::string& rxPath)
{
    // Written in blocks: a large document's text is never held whole. For
    // the user alone, as every export.
    constexpr int clOwnerOnly = 0600;
    return AtomicFile::WriteInPieces(
        rxPath,
        [&](AtomicFile::Sink& rxSink) {
            SinkTarget alTarget{rxSink};
            SaveInto(rxDocument, alTarget);
        },
        clOwnerOnly);
}

std::string CxfXmlText::Clean(std::string_view axText)
{
    std::string alOut;
    alOut.reserve(axText.size());
    for (std::size_t i = 0; i < axText.size();)
    {
        unsigned long alCode;
        // The loop has no step of its own: it relies on NextUtf8 to move i on, past a bad byte
        // too.
        if (!XMLSafeLoader::NextUtf8(axText, i, alCode))
            alCode = 0xFFFD;
        const bool alAllowed = alCode >= 0x20 || alCode == '\t' || alCode == '\n' || alCode == '\r';
        // Characters such as '&' and '<' pass unchanged, because pugixml escapes them when it
        // saves.
        AppendUtf8(alOut, !alAllowed || alCode == 0xFFFE || alCode == 0xFFFF ? 0xFFFD : alCode);
    }
    return alOut;
}

std::string CxfXmlText::Number(double axValue)
{
    char alBuffer[32];
    // A double that is exactly a float is written with the float's digits: 0.10000000149011612
    // becomes "0.1" instead of 17 digits. The buffer holds the longest shortest form of a double,
    // 24 characters, so the error code needs no check.
    const float alFloat = float(axValue);
    const auto alResult = double(alFloat) == axValue ? std::to_chars(alBuffer, alBuffer + sizeof alBuffer, alFloat)
                                                     : std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue);
    // std::to_chars writes no closing zero, so the length comes from its end pointer.
    return std::string(alBuffer, alResult.ptr);
}

std::string CxfXmlText::Numbers(const std::vector<double>& rxValues)
{
    std::string alText;
    for (double alValue : rxValues)
    {
        if (!alText.empty())
            alText += ' ';
        alText += Number(alValue);
    }
    return alText;
}

void CxfXmlText::SetAttribute(pugi::xml_node axNode, const char* pxName, const std::string& rxText)
{
    // Appends without looking for an attribute of that name, so a second call for the same name
    // would write it twice.
    axNode.append_attribute(pxName).set_value(Clean(rxText).c_str());
}

void CxfXmlText::WriteTolerance(pugi::xml_node axNode, const CXFTolerance& rxTolerance)
{
    axNode.append_attribute("Mode").set_value(rxTolerance.GetToleranceModus());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        axNode.append_attribute(("V" + std::to_string(i)).c_str()).set_value(Number(rxTolerance[i]).c_str());
}

// Reads into a local tolerance and copies it at the end, so a bad value halfway leaves the
// caller's object alone. A missing attribute reads as empty text and fails like a bad one.
bool CxfXmlText::ReadTolerance(const pugi::xml_node& rxNode, CXFTolerance& rxTolerance)
{
    double alMode;
    // A mode such as "2.5" is refused by the floor comparison instead of being cut to 2 by the
    // cast.
    if (!ParseNumber(rxNode.attribute("Mode").value(), alMode) || alMode < 0 || alMode > 10 ||
        alMode != std::floor(alMode))
        return false;
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(alMode));
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
    {
        double alValue;
        // The bound keeps the value well inside the range of a float, whose largest is about
        // 3.4e38, so the cast below cannot overflow.
        if (!ParseNumber(rxNode.attribute(("V" + std::to_string(i)).c_str()).value(), alValue) ||
            std::fabs(alValue) > 1e30)
            return false;
        alTolerance[i] = float(alValue);
    }
    rxTolerance = alTolerance;
    return true;
}

bool CxfXmlText::ParseNumber(std::string_view axText, double& rxValue)
{
    while (!axText.empty() && (axText.front() == ' ' || axText.front() == '\t' || axText.front() == '\n' ||
                               axText.front() == '\r'))
        axText.remove_prefix(1);
    while (!axText.empty() && (axText.back() == ' ' || axText.back() == '\t' || axText.back() == '\n' ||
                               axText.back() == '\r'))
        axText.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!axText.empty() && axText.front() == '+')
        axText.remove_prefix(1);
    if (axText.empty())
        return false;
    double alValue = 0;
    const char* const plEnd = axText.data() + axText.size();
    // The quick reader's answer counts only when it used the whole text. Otherwise std::from_chars
    // decides.
    if (ScaledDecimal::Read(axText.data(), plEnd, alValue) == plEnd)
    {
        rxValue = alValue;
        return true;
    }
    const auto alResult = std::from_chars(axText.data(), axText.data() + axText.size(), alValue);
    // "1e999" fails by its error code, "1.5x" by the end pointer, and "nan" and "inf", which
    // std::from_chars does read, by the finite check. The caller's value is untouched in each
    // case.
    if (alResult.ec != std::errc() || alResult.ptr != axText.data() + axText.size() || !std::isfinite(alValue))
        return false;
    rxValue = alValue;
    return true;
}
