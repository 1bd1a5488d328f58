#include "platform/util/XMLSafeLoader.h"

#include "platform/util/XMLException.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace
{
[[noreturn]] void Refuse(const std::string& rxSource, std::size_t axOffset, const std::string& rxCause,
                         int axKind = XMLException::XML_REFUSED)
{
    throw XMLException(axKind, rxSource + ": " + rxCause + " at byte " + std::to_string(axOffset));
}

bool IsReference(std::string_view axRest)
{
    static const char* const agNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* plName : agNamed)
        if (axRest.substr(0, std::strlen(plName)) == plName)
            return true;
    if (axRest.size() < 4 || axRest[1] != '#')
        return false;
    std::size_t i = 2;
    const bool alHex = axRest[i] == 'x';
    if (alHex)
        ++i;
    const std::size_t alFirst = i;
    while (i < axRest.size() && (alHex ? std::isxdigit(static_cast<unsigned char>(axRest[i]))
                                       : std::isdigit(static_cast<unsigned char>(axRest[i]))))
        ++i;
    return i > alFirst && i < axRest.size() && axRest[i] == ';';
}

// Refuses bytes that are not well-formed UTF-8, a DOCTYPE and any entity
// reference but the predefined ones and character references; comments,
// CDATA sections and processing instructions are passed over. One pass over
// the text; a fault of UTF-8 anywhere is told before a fault of markup.
void ScanText(std::string_view axText, std::size_t axSkipped, const std::string& rxSource)
{
    const std::size_t n = axText.size();
    std::size_t alPassedUntil = 0; // the end of a comment, CDATA section or instruction
    std::size_t alMarkupFault = std::string_view::npos;
    const char* plMarkupCause = nullptr;
    auto PassTo = [&](std::size_t axFrom, std::string_view axEnd) {
        const std::size_t alEnd = axText.find(axEnd, axFrom);
        alPassedUntil = alEnd == std::string_view::npos ? n : alEnd + axEnd.size();
    };
    auto MarkupFault = [&](std::size_t axAt, const char* pxCause) {
        alMarkupFault = axAt;
        plMarkupCause = pxCause;
        alPassedUntil = n;
    };
    std::size_t i = 0;
    unsigned long alCode;
    while (i < n)
    {
        const auto c = static_cast<unsigned char>(axText[i]);
        if (c >= 0x80)
        {
            const std::size_t alStart = i;
            if (!XMLSafeLoader::NextUtf8(axText, i, alCode))
                Refuse(rxSource, alStart + axSkipped, "not valid UTF-8");
            continue;
        }
        if (i >= alPassedUntil)
        {
            if (c == '<')
            {
                const std::string_view alRest = axText.substr(i);
                if (alRest.substr(0, 4) == "<!--")
                    PassTo(i + 4, "-->");
                else if (alRest.substr(0, 9) == "<![CDATA[")
                    PassTo(i + 9, "]]>");
                else if (alRest.substr(0, 2) == "<?")
                    PassTo(i + 2, "?>");
                else if (alRest.substr(0, 2) == "<!")
                    MarkupFault(i, "document type declarations are not accepted");
            }
            else if (c == '&' && !IsReference(axText.substr(i)))
                MarkupFault(i, "entity references are not accepted");
        }
        ++i;
    }
    if (plMarkupCause)
        Refuse(rxSource, alMarkupFault, plMarkupCause);
}

void CheckDeclaration(const pugi::xml_document& rxDocument, const std::string& rxSource)
{
    for (pugi::xml_node alNode = rxDocument.first_child(); alNode; alNode = alNode.next_sibling())
    {
        if (alNode.type() != pugi::node_declaration)
            continue;
        std::string alEncoding = alNode.attribute("encoding").value();
        for (char& c : alEncoding)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!alEncoding.empty() && alEncoding != "UTF-8" && alEncoding != "UTF8")
            Refuse(rxSource, alNode.offset_debug(), "encoding \"" + alEncoding + "\" is not UTF-8");
    }
}

void CheckDepth(const pugi::xml_document& rxDocument, const std::string& rxSource)
{
    std::vector<std::pair<pugi::xml_node, int>> alStack{{rxDocument, 0}};
    while (!alStack.empty())
    {
        auto [alNode, alDepth] = alStack.back();
        alStack.pop_back();
        for (pugi::xml_node alChild = alNode.first_child(); alChild; alChild = alChild.next_sibling())
        {
            if (alChild.type() != pugi::node_element)
                continue;
            if (alDepth + 1 > XMLSafeLoader::MAX_DEPTH)
                Refuse(rxSource, alChild.offset_debug(), "elements nested deeper than 64 levels");
            alStack.emplace_back(alChild, alDepth + 1);
        }
    }
}
} // namespace

namespace
{
// Refuses what the loader does not accept before parsing; answers how many
// bytes of BOM lead the text.
std::size_t CheckText(std::string_view axText, const std::string& rxSource)
{
    if (axText.size() > XMLSafeLoader::MAX_SIZE)
        Refuse(rxSource, XMLSafeLoader::MAX_SIZE, "larger than 1 GiB");
    std::size_t alSkipped = 0;
    if (axText.substr(0, 3) == "\xEF\xBB\xBF")
        alSkipped = 3;
    else if (axText.substr(0, 2) == "\xFF\xFE" || axText.substr(0, 2) == "\xFE\xFF")
        Refuse(rxSource, 0, "UTF-16 text is not accepted, only UTF-8");
    axText.remove_prefix(alSkipped);
    ScanText(axText, alSkipped, rxSource);
    return alSkipped;
}

void CheckParsed(const pugi::xml_document& rxDocument, const pugi::xml_parse_result& rxResult,
                 std::size_t axSkipped, const std::string& rxSource)
{
    if (!rxResult)
        Refuse(rxSource, std::size_t(rxResult.offset) + axSkipped,
               std::string("not well-formed XML (") + rxResult.description() + ")", XMLException::XML_MALFORMED);
    if (!rxDocument.document_element())
        Refuse(rxSource, 0, "no root element", XMLException::XML_MALFORMED);
    CheckDeclaration(rxDocument, rxSource);
    CheckDepth(rxDocument, rxSource);
}

constexpr unsigned int cgParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
} // namespace

void XMLSafeLoader::LoadBuffer(pugi::xml_document& rxDocument, const std::string& rxBytes, const std::string& rxSource)
{
    const std::size_t alSkipped = CheckText(rxBytes, rxSource);
    const pugi::xml_parse_result alResult = rxDocument.load_buffer(rxBytes.data() + alSkipped, rxBytes.size() - alSkipped,
                                                                   cgParseFlags, pugi::encoding_utf8);
    CheckParsed(rxDocument, alResult, alSkipped, rxSource);
}

void XMLSafeLoader::LoadInPlace(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxSource)
{
    const std::size_t alSkipped = CheckText(rxText, rxSource);
    const pugi::xml_parse_result alResult = rxDocument.load_buffer_inplace(rxText.data() + alSkipped,
                                                                           rxText.size() - alSkipped, cgParseFlags,
                                                                           pugi::encoding_utf8);
    CheckParsed(rxDocument, alResult, alSkipped, rxSource);
}

std::string XMLSafeLoader::ReadFile(const std::string& rxPath)
{
    struct stat alStat;
    if (::stat(rxPath.c_str(), &alStat) != 0)
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": the file cannot be opened");
    if (!S_ISREG(alStat.st_mode))
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": not a regular file");
    if (static_cast<unsigned long long>(alStat.st_size) > MAX_SIZE)
        Refuse(rxPath, MAX_SIZE, "larger than 1 GiB");
    std::ifstream alIn(rxPath, std::ios::binary);
    if (!alIn)
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": the file cannot be opened");
    std::string alBytes;
    alBytes.resize(static_cast<std::size_t>(alStat.st_size));
    alIn.read(alBytes.data(), static_cast<std::streamsize>(alBytes.size()));
    if (alIn.gcount() != static_cast<std::streamsize>(alBytes.size()))
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": the file cannot be read");
    return alBytes;
}

void XMLSafeLoader::LoadFile(pugi::xml_document& rxDocument, const std::string& rxPath)
{
    LoadBuffer(rxDocument, ReadFile(rxPath), rxPath);
}

bool XMLSafeLoader::NextUtf8(std::string_view axText, std::size_t& i, unsigned long& rxCode)
{
    const auto c = static_cast<unsigned char>(axText[i]);
    if (c < 0x80)
    {
        rxCode = c;
        ++i;
        return true;
    }
    std::size_t alLength = 0;
    unsigned long alMin = 0;
    if ((c & 0xE0) == 0xC0)
        alLength = 2, alMin = 0x80, rxCode = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        alLength = 3, alMin = 0x800, rxCode = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        alLength = 4, alMin = 0x10000, rxCode = c & 0x07;
    if (alLength == 0 || i + alLength > axText.size())
    {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k < alLength; ++k)
    {
        const auto b = static_cast<unsigned char>(axText[i + k]);
        if ((b & 0xC0) != 0x80)
        {
            ++i;
            return false;
        }
        rxCode = (rxCode << 6) | (b & 0x3F);
    }
    if (rxCode < alMin || rxCode > 0x10FFFF || (rxCode >= 0xD800 && rxCode <= 0xDFFF))
    {
        ++i;
        return false;
    }
    i += alLength;
    return true;
}
