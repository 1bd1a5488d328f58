// The safe XML loader: its three ways, and a document loaded whole or by
// parts, agree on every input (acceptance, kind, cause and offset), and what one accepts keeps its promise: no document
// type, at most 64 levels, valid UTF-8 and only the predefined references.
#include "FuzzCheck.h"

#include "platform/util/XML.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <functional>

namespace
{
// Loads one input by five ways, LoadBuffer, LoadInPlace, LoadFileInPlace, XML::Load and
// XML::LoadByParts, and holds each result against that of LoadBuffer. Run turns a load into an
// Outcome, so that a refusal can be compared as a value instead of an exception. Refused input
// ends after these comparisons. Accepted input goes on to Depth and CheckTree, first on the tree
// LoadBuffer built, then on a second parse of the same bytes that keeps references as written.
struct Outcome
{
    int amKind = -1; // -1: accepted
    std::string amCause;
};

// The message without its source.
Outcome Run(const std::string& rxSource, const std::function<void(pugi::xml_document&)>& rxLoad,
            pugi::xml_document& rxDocument)
{
    // Only XMLException counts as a refusal; any other exception passes through and ends the run.
    try
    {
        rxLoad(rxDocument);
        return {};
    }
    catch (const XMLException& rxError)
    {
        const std::string alMessage = rxError.what();
        // The source differs between loads ("memory" or the file's path), so it is checked and cut
        // off with the two characters of ": ". "memory: x" leaves "x".
        FUZZ_CHECK(alMessage.rfind(rxSource + ": ", 0) == 0);
        return {rxError.getException(), alMessage.substr(rxSource.size() + 2)};
    }
}

bool ValidText(const char* pxText)
{
    const std::string_view alText(pxText);
    for (std::size_t i = 0; i < alText.size();)
    {
        // The loop has no step of its own: it relies on NextUtf8 moving i past the character it
        // read.
        unsigned long alCode;
        if (!XMLSafeLoader::NextUtf8(alText, i, alCode))
            return false;
    }
    return true;
}

int Depth(const pugi::xml_node& rxNode)
{
    // Text and comments add no level: a lone element gives 1, an element within another 2.
    int alDeepest = 0;
    for (pugi::xml_node alChild = rxNode.first_child(); alChild; alChild = alChild.next_sibling())
        if (alChild.type() == pugi::node_element)
            alDeepest = std::max(alDeepest, Depth(alChild));
    return alDeepest + 1;
}

// Every "&" of a raw value starts a predefined reference or one to a
// character XML allows.
bool OnlyAllowedReferences(std::string_view axText)
{
    for (std::size_t i = axText.find('&'); i != std::string_view::npos; i = axText.find('&', i + 1))
    {
        const std::string_view alRest = axText.substr(i);
        bool alNamed = false;
        for (const char* plName : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
            alNamed = alNamed || alRest.rfind(plName, 0) == 0;
        if (alNamed)
            continue;
        if (alRest.rfind("&#", 0) != 0)
            return false;
        // Only a small x marks hexadecimal; after "&#X" the X fails as a digit.
        const bool alHex = alRest.size() > 2 && alRest[2] == 'x';
        const std::size_t alEnd = alRest.find(';');
        // No semicolon at all, or no digit before it: "&#;" has it at 2, "&#x;" at 3.
        if (alEnd == std::string_view::npos || alEnd == (alHex ? 3u : 2u))
            return false;
        unsigned long long alCode = 0;
        for (std::size_t k = alHex ? 3 : 2; k < alEnd; ++k)
        {
            const char c = alRest[k];
            const int alDigit = c >= '0' && c <= '9'                  ? c - '0'
                                : alHex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                : alHex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
            if (alDigit < 0)
                return false;
            // Capped one above the last code point, so a long run of digits cannot wrap round to
            // an allowed value. "&#x41;" gives 4, then 4 * 16 + 1 = 65.
            alCode = std::min<unsigned long long>(alCode * (alHex ? 16 : 10) + unsigned(alDigit), 0x110000);
        }
        // Surrogates, 0xFFFE, 0xFFFF and control characters other than tab, line feed and carriage
        // return are left out; "&#0;" fails here.
        const bool alChar = alCode == 9 || alCode == 10 || alCode == 13 || (alCode >= 0x20 && alCode <= 0xD7FF) ||
                            (alCode >= 0xE000 && alCode <= 0xFFFD) || (alCode >= 0x10000 && alCode <= 0x10FFFF);
        if (!alChar)
            return false;
    }
    return true;
}

// axRaw says that references are still unexpanded. In an expanded tree a bare "&" is legitimate,
// as "&amp;" becomes one.
void CheckTree(const pugi::xml_node& rxNode, bool axRaw)
{
    for (pugi::xml_node alNode = rxNode.first_child(); alNode; alNode = alNode.next_sibling())
    {
        FUZZ_CHECK(alNode.type() != pugi::node_doctype);
        FUZZ_CHECK(ValidText(alNode.name()) && ValidText(alNode.value()));
        // CDATA and comments may hold a plain "&", so only parsed text is checked.
        if (axRaw && alNode.type() == pugi::node_pcdata)
            FUZZ_CHECK(OnlyAllowedReferences(alNode.value()));
        for (const pugi::xml_attribute& rlAttribute : alNode.attributes())
        {
            FUZZ_CHECK(ValidText(rlAttribute.name()) && ValidText(rlAttribute.value()));
            if (axRaw)
                FUZZ_CHECK(OnlyAllowedReferences(rlAttribute.value()));
        }
        CheckTree(alNode, axRaw);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alBytes(reinterpret_cast<const char*>(pxData), axSize);
    pugi::xml_document alBuffer, alInPlace, alFile;
    const Outcome alFromBuffer =
        Run("memory", [&](pugi::xml_document& rxDocument) { XMLSafeLoader::LoadBuffer(rxDocument, alBytes, "memory"); },
            alBuffer);
    // A separate copy for the in-place load, as alBytes is parsed again below.
    std::string alText = alBytes;
    const Outcome alFromText = Run(
        "memory", [&](pugi::xml_document& rxDocument) { XMLSafeLoader::LoadInPlace(rxDocument, alText, "memory"); },
        alInPlace);
    const std::string alPath = FuzzFolder::Write("input.xml", pxData, axSize);
    std::string alFileText;
    const Outcome alFromFile = Run(
        alPath, [&](pugi::xml_document& rxDocument) { XMLSafeLoader::LoadFileInPlace(rxDocument, alFileText, alPath); },
        alFile);
    FUZZ_CHECK(alFromText.amKind == alFromBuffer.amKind && alFromText.amCause == alFromBuffer.amCause);
    FUZZ_CHECK(alFromFile.amKind == alFromBuffer.amKind && alFromFile.amCause == alFromBuffer.amCause);
    XML alWhole("Document", "", "", "", XML_TYPE_READ), alByParts("Document", "", "", "", XML_TYPE_READ);
    bool alWholeAnswer = false, alPartsAnswer = false;
    // The XML object holds the result here; alFile only fills the parameter. If Load throws,
    // alWholeAnswer stays false.
    const Outcome alLoaded = Run(
        alPath, [&](pugi::xml_document&) { alWholeAnswer = alWhole.Load(alPath); }, alFile);
    const Outcome alByPart = Run(
        alPath, [&](pugi::xml_document&) { alPartsAnswer = alByParts.LoadByParts(alPath); }, alFile);
    FUZZ_CHECK(alLoaded.amKind == alFromBuffer.amKind && alLoaded.amCause == alFromBuffer.amCause);
    FUZZ_CHECK(alByPart.amKind == alLoaded.amKind && alByPart.amCause == alLoaded.amCause);
    FUZZ_CHECK(alPartsAnswer == alWholeAnswer);
    if (alFromBuffer.amKind >= 0)
        return 0;
    FUZZ_CHECK(Depth(alBuffer.document_element()) <= XMLSafeLoader::MAX_DEPTH);
    CheckTree(alBuffer, false);
    // The same text parsed as it stands, with a document type kept and no
    // reference expanded: none is there, and the references are allowed ones.
    pugi::xml_document alRaw;
    // Without parse_escapes "&lt;" stays four characters, which OnlyAllowedReferences needs.
    const unsigned alRawFlags = (pugi::parse_full | pugi::parse_doctype) & ~pugi::parse_escapes;
    const std::size_t alSkipped = alBytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // A failed raw parse is no finding; its tree is just not checked.
    if (alRaw.load_buffer(alBytes.data() + alSkipped, alBytes.size() - alSkipped, alRawFlags, pugi::encoding_utf8))
        CheckTree(alRaw, true);
    return 0;
}
