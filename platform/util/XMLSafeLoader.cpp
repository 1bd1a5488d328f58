#include "platform/util/XMLSafeLoader.h"

#include "platform/util/XMLException.h"
#include "platform/base/RegularFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
[[noreturn]] void Refuse(const std::string& rxSource, std::size_t axOffset, const std::string& rxCause,
                         int axKind = XMLException::XML_REFUSED)
{
    throw XMLException(axKind, rxSource + ": " + rxCause + " at byte " + std::to_string(axOffset));
}

// Whether a character XML may carry: no NUL or other control but tab and
// line breaks, no surrogate, no U+FFFE or U+FFFF, nothing past U+10FFFF.
bool IsXmlChar(unsigned long axCode)
{
    return axCode == 0x9 || axCode == 0xA || axCode == 0xD || (axCode >= 0x20 && axCode <= 0xD7FF) ||
           (axCode >= 0xE000 && axCode <= 0xFFFD) || (axCode >= 0x10000 && axCode <= 0x10FFFF);
}

// What starts axRest at a "&".
enum class Reference
{
    eNone,       // no reference of the five predefined ones or to a character
    eAccepted,   // one of the five predefined ones, or a character XML allows
    eBadChar,    // a character reference to a character XML does not allow
    eUndecided   // axRest ends in its digits: more text decides
};

Reference ReferenceAt(std::string_view axRest)
{
    static constexpr std::string_view agNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const std::string_view alName : agNamed)
        if (axRest.substr(0, alName.size()) == alName)
            return Reference::eAccepted;
    if (axRest.size() < 4 || axRest[1] != '#')
        return Reference::eNone;
    std::size_t i = 2;
    const bool alHex = axRest[i] == 'x';
    if (alHex)
        ++i;
    const std::size_t alFirst = i;
    // Past U+10FFFF the value stays just above it: no digit count overflows.
    constexpr unsigned long clBeyond = 0x110000;
    unsigned long alCode = 0;
    for (; i < axRest.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(axRest[i]);
        unsigned alDigit;
        if (c >= '0' && c <= '9')
            alDigit = c - '0';
        else if (alHex && c >= 'a' && c <= 'f')
            alDigit = c - 'a' + 10;
        else if (alHex && c >= 'A' && c <= 'F')
            alDigit = c - 'A' + 10;
        else
            break;
        alCode = std::min(alCode * (alHex ? 16 : 10) + alDigit, clBeyond);
    }
    if (i == axRest.size())
        return Reference::eUndecided;
    if (i == alFirst || axRest[i] != ';')
        return Reference::eNone;
    return IsXmlChar(alCode) ? Reference::eAccepted : Reference::eBadChar;
}

// Whether axRest, at a "<?", opens the XML declaration: the target "xml" in
// any case, not the start of a longer name.
bool IsDeclaration(std::string_view axRest)
{
    if (axRest.size() < 6 || (axRest[2] | ' ') != 'x' || (axRest[3] | ' ') != 'm' || (axRest[4] | ' ') != 'l')
        return false;
    const auto c = static_cast<unsigned char>(axRest[5]);
    return !(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == ':' || c >= 0x80);
}

// Refuses bytes that are not well-formed UTF-8, NUL bytes, a DOCTYPE, any
// entity reference but the predefined ones and references to characters XML
// does not allow; comments, CDATA sections and processing instructions are
// passed over, the XML declaration is read like a tag. The text may come a
// piece at a time. Two passes over each piece: one over the bytes (UTF-8 and
// NUL, everywhere), one over the marks of markup; a fault of UTF-8 or a NUL
// byte anywhere is told before a fault of markup. Counts the nesting of
// elements on the way: Finish answers the offset of the name of the first
// element nested deeper than MAX_DEPTH (npos when none), which the caller
// tells only once the text has parsed as XML. Offsets count the skipped BOM.
class TextScanner
{
    // The text from amBase on, read as far as it has been read; indexed,
    // searched and cut by offsets in the whole text.
    struct Window
    {
        std::string_view amBytes;
        std::size_t amBase = 0;

        char operator[](std::size_t i) const { return amBytes[i - amBase]; }
        std::size_t size() const { return amBase + amBytes.size(); }
        std::string_view substr(std::size_t i) const { return amBytes.substr(i - amBase); }
        std::size_t find(const char* pxText, std::size_t axFrom) const
        {
            const std::size_t alAt = amBytes.find(pxText, axFrom - amBase);
            return alAt == std::string_view::npos ? std::string_view::npos : alAt + amBase;
        }
        const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(amBytes.data()); }
    };

public:
    TextScanner(std::size_t axSkipped, const std::string& rxSource) : amSkipped(axSkipped), rmSource(rxSource) {}

    // axText: the text (after its BOM) as far as it has been read; axFinal:
    // that is all of it. Bytes too near the end to be judged yet wait for
    // the next call.
    void Feed(std::string_view axText, bool axFinal) { Feed(Window{axText, 0}, axFinal); }

    // The same with the text from offset axBase on only, which must hold
    // the bytes from Needed() on.
    void Feed(std::string_view axText, std::size_t axBase, bool axFinal) { Feed(Window{axText, axBase}, axFinal); }

    // The first offset a later Feed still looks at.
    std::size_t Needed() const
    {
        std::size_t alNeeded = amCheckedTo;
        if (pmPendingEnd)
            alNeeded = std::min(alNeeded, amSearchFrom);
        if (!pmMarkupCause && amPassedUntil != npos)
        {
            // The byte before a mark is looked at.
            const std::size_t alFrom = std::max(amAt, amPassedUntil);
            alNeeded = std::min(alNeeded, alFrom > 0 ? alFrom - 1 : 0);
        }
        return alNeeded;
    }

    // The elements at axDepth are recorded into rxElements as they are met.
    void RecordElements(int axDepth, std::vector<XMLSafeLoader::CheckedFile::Element>& rxElements)
    {
        amRecordDepth = axDepth;
        pmElements = &rxElements;
    }

    // After the final Feed.
    std::size_t Finish() const
    {
        if (pmMarkupCause)
            Refuse(rmSource, amMarkupFault + amSkipped, pmMarkupCause, amMarkupKind);
        return amTooDeep == npos ? npos : amTooDeep + amSkipped;
    }

private:
    void Feed(const Window& axText, bool axFinal)
    {
        const std::size_t n = axText.size();
        const std::size_t alStop = axFinal ? n : (n > cgLookAhead ? n - cgLookAhead : 0);
        CheckBytes(axText, alStop);
        if (pmPendingEnd)
            PassTo(axText, amSearchFrom, pmPendingEnd, axFinal);
        if (!pmMarkupCause && amPassedUntil != npos)
            ScanMarkup(axText, alStop, axFinal);
    }

    static constexpr std::size_t npos = std::string_view::npos;
    // The farthest a byte's judgement looks ahead, but for references and
    // the ends of passed-over sections.
    static constexpr std::size_t cgLookAhead = 16;
    static constexpr std::size_t cgBlock = 64;

    // Every byte up to axStop: NUL is refused, bytes from 0x80 must form
    // UTF-8 sequences (the last may reach past axStop).
    void CheckBytes(const Window& axText, std::size_t axStop)
    {
        // Offsets in the window here.
        const std::size_t b = axText.amBase;
        const unsigned char* p = axText.Bytes();
        std::size_t i = amCheckedTo - b;
        const std::size_t alStop = axStop > b ? axStop - b : 0;
        unsigned long alCode;
        while (i < alStop)
        {
            i = NextNulOrHigh(p, i, alStop);
            if (i >= alStop)
                break;
            if (p[i] == 0)
                Refuse(rmSource, i + b + amSkipped, "NUL bytes are not accepted");
            const std::size_t alStart = i;
            if (!XMLSafeLoader::NextUtf8(axText.amBytes, i, alCode))
                Refuse(rmSource, alStart + b + amSkipped, "not valid UTF-8");
        }
        amCheckedTo = std::max(i + b, amCheckedTo);
    }

    // The first byte from axFrom to axTo that is NUL or from 0x80; axTo if none.
    static std::size_t NextNulOrHigh(const unsigned char* p, std::size_t i, std::size_t axTo)
    {
#if defined(__SSE2__)
        const __m128i alZero = _mm_setzero_si128();
        for (; i + cgBlock <= axTo; i += cgBlock)
        {
            const __m128i a = Load(p + i), b = Load(p + i + 16), c = Load(p + i + 32), d = Load(p + i + 48);
            const __m128i alLowest = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
            const __m128i alAny = _mm_or_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)),
                                               _mm_cmpeq_epi8(alLowest, alZero));
            if (_mm_movemask_epi8(alAny) != 0)
                break;
        }
#endif
        while (i < axTo && p[i] != 0 && p[i] < 0x80)
            ++i;
        return i;
    }

    // The marks of markup: the bytes "<", ">", the quotes and "&".
    static bool IsMark(unsigned char c) { return (c | 2) == '>' || (c | 4) == '&' || c == '\''; }

#if defined(__SSE2__)
    static __m128i Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

    static std::uint64_t MarksOf16(const unsigned char* p)
    {
        // "<" 0x3C and ">" 0x3E differ in one bit, as do '"' 0x22 and "&" 0x26.
        const __m128i v = Load(p);
        const __m128i alAngles = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
        const __m128i alDoubleOrAmpersand = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(4)), _mm_set1_epi8('&'));
        const __m128i alSingle = _mm_cmpeq_epi8(v, _mm_set1_epi8('\''));
        return std::uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(alAngles, alDoubleOrAmpersand), alSingle)));
    }
#endif

    // Bit k set where the byte at axAt + k is a mark, for the 64 bytes from
    // axAt; bytes from axTo on are not looked at.
    static std::uint64_t MarksAt(const unsigned char* p, std::size_t axAt, std::size_t axTo)
    {
        std::uint64_t alMarks = 0;
#if defined(__SSE2__)
        if (axAt + cgBlock <= axTo)
            return MarksOf16(p + axAt) | MarksOf16(p + axAt + 16) << 16 | MarksOf16(p + axAt + 32) << 32 |
                   MarksOf16(p + axAt + 48) << 48;
#endif
        const std::size_t alCount = std::min(cgBlock, axTo - axAt);
        for (std::size_t k = 0; k < alCount; ++k)
            if (IsMark(p[axAt + k]))
                alMarks |= std::uint64_t(1) << k;
        return alMarks;
    }

    // Judges the marks from where the last call stopped up to axStop, but
    // for those in passed-over sections.
    void ScanMarkup(const Window& axText, std::size_t axStop, bool axFinal)
    {
        // p is indexed by offsets in the window, i and alBlock are offsets in the text.
        const std::size_t b = axText.amBase;
        const unsigned char* p = axText.Bytes();
        std::size_t i = std::max(amAt, amPassedUntil);
        std::size_t alBlock = i;
        std::uint64_t alMarks = i < axStop ? MarksAt(p, i - b, axStop - b) : 0;
        for (;;)
        {
            while (alMarks == 0)
            {
                alBlock += cgBlock;
                if (alBlock >= axStop)
                {
                    amAt = std::max(i, axStop);
                    return;
                }
                alMarks = MarksAt(p, alBlock - b, axStop - b);
            }
            i = alBlock + unsigned(__builtin_ctzll(alMarks));
            alMarks &= alMarks - 1;
            const char c = char(p[i - b]);
            if (AtCommonMark(axText, i, c))
                continue;
            if (c != '&')
            {
                AtMarkup(axText, i, c, axFinal);
                if (pmMarkupCause || amPassedUntil == npos)
                    return;
            }
            else
            {
                const Reference alReference = ReferenceAt(axText.substr(i));
                if (alReference == Reference::eUndecided && !axFinal)
                {
                    amAt = i; // judged with more of the text
                    return;
                }
                if (alReference == Reference::eBadChar)
                    return MarkupFault(i, "character references must name a character XML allows");
                if (alReference != Reference::eAccepted)
                    return MarkupFault(i, "entity references are not accepted");
            }
            if (amPassedUntil <= i + 1)
                continue;
            // Past a passed-over section.
            i = amPassedUntil;
            if (i - alBlock < cgBlock)
                alMarks &= ~std::uint64_t(0) << (i - alBlock);
            else
            {
                alBlock = i;
                alMarks = i < axStop ? MarksAt(p, i - b, axStop - b) : 0;
            }
        }
    }

    // The marks that most often follow each other, judged as AtMarkup and
    // AtOpening judge them: a quote or the end of a start tag, the closing
    // quote, the "<" of a start or end tag. False for any other, which
    // those then judge.
    bool AtCommonMark(const Window& axText, std::size_t i, char c)
    {
        switch (amTag)
        {
        case eInTag:
            if (c == '"' || c == '\'')
            {
                amTag = eQuoted, amQuote = c;
                return true;
            }
            if (c == '>')
            {
                if (axText[i - 1] == '/')
                {
                    if (pmElements && amDepth == amRecordDepth)
                        pmElements->back().amEnd = i + 1;
                    --amDepth;
                }
                amTag = eBetween;
                return true;
            }
            return false;
        case eQuoted:
            if (c != amQuote)
                return false;
            amTag = eInTag;
            return true;
        case eBetween:
        {
            if (c != '<' || i + 1 >= axText.size())
                return false;
            const char alNext = axText[i + 1];
            if (alNext == '!' || alNext == '?')
                return false;
            AtTagOpening(i, alNext == '/');
            return true;
        }
        default:
            return false;
        }
    }

    // A byte of markup but "&", outside passed-over sections.
    void AtMarkup(const Window& axText, std::size_t i, char c, bool axFinal)
    {
        switch (amTag)
        {
        case eBetween:
            if (c == '<')
                AtOpening(axText, i, axFinal);
            else if (c == '>' && amEndTagOpen)
            {
                pmElements->back().amEnd = i + 1;
                amEndTagOpen = false;
            }
            break;
        case eInTag:
            if (c == '"' || c == '\'')
                amTag = eQuoted, amQuote = c;
            else if (c == '>')
            {
                if (axText[i - 1] == '/')
                {
                    if (pmElements && amDepth == amRecordDepth)
                        pmElements->back().amEnd = i + 1;
                    --amDepth;
                }
                amTag = eBetween;
            }
            break;
        case eQuoted:
            if (c == amQuote)
                amTag = eInTag;
            break;
        case eDeclaration:
            if (c == '"' || c == '\'')
                amTag = eDeclarationQuoted, amQuote = c;
            else if (c == '>' && axText[i - 1] == '?')
                amTag = eBetween;
            else if (c == '<' || c == '>')
                MarkupFault(i, "not a well-formed XML declaration", XMLException::XML_MALFORMED);
            break;
        case eDeclarationQuoted:
            if (c == amQuote)
                amTag = eDeclaration;
            else if (c == '<' || c == '>')
                MarkupFault(i, "not a well-formed XML declaration", XMLException::XML_MALFORMED);
            break;
        }
    }

    // At a "<": the byte after it tells what opens.
    void AtOpening(const Window& axText, std::size_t i, bool axFinal)
    {
        const std::string_view alRest = axText.substr(i);
        const char alNext = alRest.size() > 1 ? alRest[1] : '\0';
        if (alNext == '!')
        {
            if (alRest.substr(0, 4) == "<!--")
                PassTo(axText, i + 4, "-->", axFinal);
            else if (alRest.substr(0, 9) == "<![CDATA[")
                PassTo(axText, i + 9, "]]>", axFinal);
            else
                MarkupFault(i, "document type declarations are not accepted");
        }
        else if (alNext == '?')
        {
            if (IsDeclaration(alRest))
                amTag = eDeclaration;
            else
                PassTo(axText, i + 2, "?>", axFinal);
        }
        else
            AtTagOpening(i, alNext == '/');
    }

    // At the "<" of a start tag or, axEnd, of an end tag.
    void AtTagOpening(std::size_t i, bool axEnd)
    {
        if (axEnd)
        {
            amEndTagOpen = pmElements && amDepth == amRecordDepth && !pmElements->empty();
            --amDepth;
            return;
        }
        if (++amDepth > XMLSafeLoader::MAX_DEPTH && amTooDeep == npos)
            amTooDeep = i + 1;
        if (pmElements && amDepth == amRecordDepth)
            pmElements->push_back({i, npos, amParents - 1});
        else if (pmElements && amDepth == amRecordDepth - 1)
            ++amParents;
        amTag = eInTag;
    }

    // Passes over the text up to the end of pxEnd, searched from axFrom; one
    // not yet read is searched again with more of the text.
    void PassTo(const Window& axText, std::size_t axFrom, const char* pxEnd, bool axFinal)
    {
        const std::size_t alLength = std::strlen(pxEnd);
        const std::size_t alEnd = axText.find(pxEnd, axFrom);
        pmPendingEnd = nullptr;
        if (alEnd != npos)
            amPassedUntil = alEnd + alLength;
        else
        {
            amPassedUntil = npos;
            if (!axFinal)
            {
                pmPendingEnd = pxEnd;
                amSearchFrom = std::max(axFrom, axText.size() >= alLength ? axText.size() - alLength + 1 : 0);
            }
        }
    }

    void MarkupFault(std::size_t axAt, const char* pxCause, int axKind = XMLException::XML_REFUSED)
    {
        amMarkupFault = axAt;
        pmMarkupCause = pxCause;
        amMarkupKind = axKind;
        amPassedUntil = npos;
        pmPendingEnd = nullptr;
    }

    std::size_t amSkipped;
    const std::string& rmSource;
    std::size_t amCheckedTo = 0; // bytes checked for UTF-8 and NUL
    std::size_t amAt = 0;        // where the marks are judged on from
    std::size_t amPassedUntil = 0; // the end of a comment, CDATA section or instruction
    const char* pmPendingEnd = nullptr;
    std::size_t amSearchFrom = 0;
    std::size_t amMarkupFault = npos;
    const char* pmMarkupCause = nullptr;
    int amMarkupKind = XMLException::XML_REFUSED;
    // Where the scan stands towards tags: between them, in a start tag or in
    // a quoted attribute value of one, in the XML declaration or in a quoted
    // value of it.
    enum { eBetween, eInTag, eQuoted, eDeclaration, eDeclarationQuoted } amTag = eBetween;
    char amQuote = 0;
    int amDepth = 0;
    std::size_t amTooDeep = npos;
    // The elements recorded, at their depth; the elements one level up met
    // so far; an end tag of a recorded one waits for its ">".
    std::vector<XMLSafeLoader::CheckedFile::Element>* pmElements = nullptr;
    int amRecordDepth = 0;
    std::size_t amParents = 0;
    bool amEndTagOpen = false;
};

} // namespace

namespace
{
struct Scanned
{
    std::size_t amSkipped = 0; // bytes of BOM leading the text
    std::size_t amTooDeep = std::string_view::npos;
};

// The bytes of BOM that lead the text; refuses UTF-16.
std::size_t LeadingMark(std::string_view axText, const std::string& rxSource)
{
    if (axText.substr(0, 3) == "\xEF\xBB\xBF")
        return 3;
    if (axText.substr(0, 2) == "\xFF\xFE" || axText.substr(0, 2) == "\xFE\xFF")
        Refuse(rxSource, 0, "UTF-16 text is not accepted, only UTF-8");
    return 0;
}

// Refuses what the loader does not accept before parsing.
Scanned CheckText(std::string_view axText, const std::string& rxSource)
{
    if (axText.size() > XMLSafeLoader::MAX_SIZE)
        Refuse(rxSource, XMLSafeLoader::MAX_SIZE, "larger than 1 GiB");
    const std::size_t alSkipped = LeadingMark(axText, rxSource);
    TextScanner alScanner(alSkipped, rxSource);
    alScanner.Feed(axText.substr(alSkipped), true);
    return Scanned{alSkipped, alScanner.Finish()};
}

constexpr unsigned int cgParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

unsigned int ParseFlags(XMLSafeLoader::TextNodes axText)
{
    return axText == XMLSafeLoader::TextNodes::eInElement ? cgParseFlags | pugi::parse_embed_pcdata : cgParseFlags;
}

// After the root only blanks, comments and processing instructions may
// follow (the parser drops text there without a word): from the end, past
// those, the text must close with the root's end tag or empty-element tag.
// npos when it does, else where the content after the root ends.
std::size_t ContentAfterRoot(std::string_view axText)
{
    const auto IsBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t alEnd = axText.size();
    for (;;)
    {
        while (alEnd > 0 && IsBlank(axText[alEnd - 1]))
            --alEnd;
        const std::string_view alHead = axText.substr(0, alEnd);
        std::size_t alStart = std::string_view::npos;
        if (alHead.ends_with("-->"))
            alStart = alHead.rfind("<!--");
        else if (alHead.ends_with("?>"))
            alStart = alHead.rfind("<?");
        if (alStart == std::string_view::npos || alStart == 0)
            break;
        alEnd = alStart;
    }
    const std::string_view alHead = axText.substr(0, alEnd);
    const std::size_t alTag = alHead.rfind('<');
    const bool alClosed = alHead.ends_with(">") && alTag != std::string_view::npos &&
                          (alHead.compare(alTag, 2, "</") == 0 || alHead.ends_with("/>"));
    return !alClosed && !alHead.empty() ? alEnd : std::string_view::npos;
}

// Parses the checked text after its BOM where it stands, the one way every
// loader parses, so that all give the same answer and offset: axSize bytes
// and the NUL byte after them (a string's own), which pugixml takes as the
// end. With axOwn the document takes the text, allocated by pugixml's
// allocation function.
void Parse(pugi::xml_document& rxDocument, char* pxText, std::size_t axSize, const Scanned& rxScanned,
           const std::string& rxSource, bool axOwn, unsigned int axFlags = cgParseFlags)
{
    const std::size_t alSkipped = rxScanned.amSkipped;
    // Looked at before the parser changes the text in place, told after a fault of its own.
    const std::size_t alAfterRoot = (axFlags & pugi::parse_fragment) == 0
                                        ? ContentAfterRoot(std::string_view(pxText, axSize))
                                        : std::string_view::npos;
    const pugi::xml_parse_result alResult =
        axOwn ? rxDocument.load_buffer_inplace_own(pxText, axSize + 1, axFlags, pugi::encoding_utf8)
              : rxDocument.load_buffer_inplace(pxText, axSize + 1, axFlags, pugi::encoding_utf8);
    // A fault at the end is told at the end, not past it.
    if (!alResult)
        Refuse(rxSource, std::min(std::size_t(alResult.offset), axSize) + alSkipped,
               std::string("not well-formed XML (") + alResult.description() + ")", XMLException::XML_MALFORMED);
    if (!rxDocument.document_element())
        Refuse(rxSource, alSkipped, "no root element", XMLException::XML_MALFORMED);
    if (alAfterRoot != std::string_view::npos)
        Refuse(rxSource, alAfterRoot + alSkipped, "content after the root element", XMLException::XML_MALFORMED);
    // One root and nothing after it but comments and processing instructions.
    if ((axFlags & pugi::parse_fragment) == 0)
    {
        bool alRoot = false;
        for (pugi::xml_node alNode = rxDocument.first_child(); alNode; alNode = alNode.next_sibling())
        {
            const pugi::xml_node_type alType = alNode.type();
            if (alType == pugi::node_element && alRoot)
                Refuse(rxSource, std::size_t(alNode.offset_debug()) + alSkipped, "a second root element",
                       XMLException::XML_MALFORMED);
            if (alType == pugi::node_pcdata || alType == pugi::node_cdata)
                Refuse(rxSource, std::size_t(alNode.offset_debug()) + alSkipped,
                       alRoot ? "content after the root element" : "content before the root element",
                       XMLException::XML_MALFORMED);
            alRoot = alRoot || alType == pugi::node_element;
        }
    }
    for (pugi::xml_node alNode = rxDocument.first_child(); alNode; alNode = alNode.next_sibling())
    {
        if (alNode.type() != pugi::node_declaration)
            continue;
        std::string alEncoding = alNode.attribute("encoding").value();
        for (char& c : alEncoding)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!alEncoding.empty() && alEncoding != "UTF-8" && alEncoding != "UTF8")
            Refuse(rxSource, std::size_t(alNode.offset_debug()) + alSkipped,
                   "encoding \"" + alEncoding + "\" is not UTF-8");
    }
    if (rxScanned.amTooDeep != std::string_view::npos)
        Refuse(rxSource, rxScanned.amTooDeep, "elements nested deeper than 64 levels");
}
} // namespace

void XMLSafeLoader::LoadBuffer(pugi::xml_document& rxDocument, const std::string& rxBytes, const std::string& rxSource)
{
    const Scanned alScanned = CheckText(rxBytes, rxSource);
    const std::size_t alSize = rxBytes.size() - alScanned.amSkipped;
    // The copy the document keeps; parsed in place like the others.
    char* plCopy = static_cast<char*>(pugi::get_memory_allocation_function()(alSize + 1));
    if (!plCopy)
        throw std::bad_alloc();
    std::memcpy(plCopy, rxBytes.data() + alScanned.amSkipped, alSize);
    plCopy[alSize] = '\0';
    Parse(rxDocument, plCopy, alSize, alScanned, rxSource, true);
}

void XMLSafeLoader::LoadInPlace(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxSource,
                                TextNodes axText)
{
    const Scanned alScanned = CheckText(rxText, rxSource);
    Parse(rxDocument, rxText.data() + alScanned.amSkipped, rxText.size() - alScanned.amSkipped, alScanned, rxSource,
          false, ParseFlags(axText));
}

namespace
{
// Opens a regular file of at most MAX_SIZE bytes, without waiting on any
// other node; answers its size.
std::size_t OpenChecked(const std::string& rxPath, RegularFileInput& rxIn)
{
    switch (rxIn.Open(rxPath, XMLSafeLoader::MAX_SIZE))
    {
    case RegularFileInput::OK: return static_cast<std::size_t>(rxIn.Size());
    case RegularFileInput::NOT_A_FILE:
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": not a regular file");
    case RegularFileInput::TOO_LARGE: Refuse(rxPath, XMLSafeLoader::MAX_SIZE, "larger than 1 GiB");
    default: break;
    }
    throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": the file cannot be opened");
}

// Asks the system to back the reserved room of a large text with large
// pages: first touching memory costs per page, and the whole text is
// touched. A hint only; the text is the same without it.
void AskForLargePages(const char* pxText, std::size_t axSize)
{
    constexpr std::uintptr_t clLarge = std::uintptr_t(2) << 20;
    const auto alBegin = reinterpret_cast<std::uintptr_t>(pxText);
    const std::uintptr_t alFirst = (alBegin + clLarge - 1) & ~(clLarge - 1);
    const std::uintptr_t alLast = (alBegin + axSize) & ~(clLarge - 1);
    if (alLast > alFirst)
        ::madvise(reinterpret_cast<void*>(alFirst), alLast - alFirst, MADV_HUGEPAGE);
}

// Reads up to axCount more bytes of the file, up to its size axSize, to
// pxText + rxRead, and counts them into rxRead.
void ReadPiece(RegularFileInput& rxIn, char* pxText, std::size_t& rxRead, std::size_t axSize, std::size_t axCount,
               const std::string& rxPath)
{
    const std::size_t alCount = std::min(axCount, axSize - rxRead);
    if (rxIn.Read(pxText + rxRead, alCount) != RegularFileInput::OK)
        throw XMLException(XMLException::XML_CANNOT_READ, rxPath + ": the file cannot be read");
    rxRead += alCount;
}

// Appends the rest of the file, up to its size axSize.
void ReadRest(RegularFileInput& rxIn, std::string& rxBytes, std::size_t axSize, const std::string& rxPath)
{
    std::size_t alRead = rxBytes.size();
    rxBytes.resize(axSize);
    ReadPiece(rxIn, rxBytes.data(), alRead, axSize, axSize, rxPath);
}

// Memory of pugixml's allocation function, which a document can take over;
// not filled before the file is read into it.
struct PugiFree
{
    void operator()(char* p) const { pugi::get_memory_deallocation_function()(p); }
};
using PugiText = std::unique_ptr<char[], PugiFree>;

PugiText AllocatePugiText(std::size_t axSize)
{
    PugiText alText(static_cast<char*>(pugi::get_memory_allocation_function()(axSize)));
    if (!alText)
        throw std::bad_alloc();
    return alText;
}
} // namespace

std::string XMLSafeLoader::ReadFile(const std::string& rxPath)
{
    RegularFileInput alIn;
    const std::size_t alSize = OpenChecked(rxPath, alIn);
    std::string alBytes;
    ReadRest(alIn, alBytes, alSize, rxPath);
    return alBytes;
}

void XMLSafeLoader::LoadFileInPlace(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxPath,
                                    Utf16Decoder pxDecode, TextNodes axText)
{
    RegularFileInput alIn;
    const std::size_t alSize = OpenChecked(rxPath, alIn);
    // Each piece is checked while it is still in the processor's cache. The
    // text is read into memory the document then takes, never filled first.
    rxText.clear();
    PugiText alText = AllocatePugiText(alSize + 1);
    AskForLargePages(alText.get(), alSize + 1);
    std::size_t alRead = 0;
    ReadPiece(alIn, alText.get(), alRead, alSize, READ_PIECE, rxPath);
    const std::string_view alStart(alText.get(), std::min<std::size_t>(alRead, 2));
    if (pxDecode && (alStart == "\xFF\xFE" || alStart == "\xFE\xFF"))
    {
        rxText.assign(alText.get(), alRead);
        alText.reset();
        ReadRest(alIn, rxText, alSize, rxPath);
        rxText = pxDecode(std::move(rxText), rxPath);
        LoadInPlace(rxDocument, rxText, rxPath, axText);
        return;
    }
    const std::size_t alSkipped = LeadingMark(std::string_view(alText.get(), alRead), rxPath);
    TextScanner alScanner(alSkipped, rxPath);
    for (;;)
    {
        const bool alFinal = alRead == alSize;
        alScanner.Feed(std::string_view(alText.get(), alRead).substr(alSkipped), alFinal);
        if (alFinal)
            break;
        ReadPiece(alIn, alText.get(), alRead, alSize, READ_PIECE, rxPath);
    }
    const Scanned alScanned{alSkipped, alScanner.Finish()};
    // The document frees what it took from its start: the mark goes.
    const std::size_t alLength = alSize - alSkipped;
    if (alSkipped > 0)
        std::memmove(alText.get(), alText.get() + alSkipped, alLength);
    alText[alLength] = '\0';
    Parse(rxDocument, alText.release(), alLength, alScanned, rxPath, true, ParseFlags(axText));
}

namespace
{
// The bytes a file is read into a piece at a time, dropped from the front
// once they are no longer looked at; room is never filled before it is read.
class PieceWindow
{
public:
    std::string_view Text() const { return {pmBytes.get(), amHeld}; }

    // Room for axCount more bytes at the end, held from now on.
    char* Append(std::size_t axCount)
    {
        if (amHeld + axCount > amRoom)
        {
            amRoom = std::max(2 * amRoom, amHeld + axCount);
            std::unique_ptr<char[]> plBytes(new char[amRoom]);
            if (amHeld > 0)
                std::memcpy(plBytes.get(), pmBytes.get(), amHeld);
            pmBytes = std::move(plBytes);
        }
        amHeld += axCount;
        return pmBytes.get() + amHeld - axCount;
    }

    void DropFront(std::size_t axCount)
    {
        if (axCount > 0 && axCount < amHeld)
            std::memmove(pmBytes.get(), pmBytes.get() + axCount, amHeld - axCount);
        amHeld -= std::min(axCount, amHeld);
    }

private:
    std::unique_ptr<char[]> pmBytes;
    std::size_t amRoom = 0;
    std::size_t amHeld = 0;
};
} // namespace

XMLSafeLoader::CheckedFile::CheckedFile(const std::string& rxPath, int axDepth, const ElementFound& rxFound)
    : amPath(rxPath)
{
    amSize = OpenChecked(rxPath, amIn);
    // Read a piece at a time into a window that keeps only what the scan
    // still looks at, and the element not yet handed to rxFound: both
    // passes over a piece find it in the processor's cache, and the
    // file's pages are never mapped one by one.
    std::size_t alRead = std::min(READ_PIECE, amSize);
    PieceWindow alWindow;
    ReadAt(0, alWindow.Append(alRead), alRead);
    amSkipped = LeadingMark(alWindow.Text(), rxPath);
    alWindow.DropFront(amSkipped);
    std::size_t alBase = 0; // the offset in the text of the window's first byte
    std::size_t alHanded = 0; // the elements handed to rxFound or passed over
    TextScanner alScanner(amSkipped, rxPath);
    alScanner.RecordElements(axDepth, amElements);
    for (;;)
    {
        const bool alFinal = alRead == amSize;
        alScanner.Feed(alWindow.Text(), alBase, alFinal);
        for (; alHanded < amElements.size() && amElements[alHanded].amEnd != std::string_view::npos; ++alHanded)
        {
            const Element& rlFound = amElements[alHanded];
            if (rxFound && rlFound.amBegin >= alBase && rlFound.amBegin < rlFound.amEnd &&
                rlFound.amEnd <= alBase + alWindow.Text().size())
                rxFound(alHanded,
                        alWindow.Text().substr(rlFound.amBegin - alBase, rlFound.amEnd - rlFound.amBegin));
        }
        if (alFinal)
            break;
        std::size_t alKeep = alScanner.Needed();
        if (rxFound && alHanded < amElements.size() && amElements[alHanded].amBegin >= alBase &&
            alRead - amSkipped - amElements[alHanded].amBegin < PART_HELD)
            alKeep = std::min(alKeep, amElements[alHanded].amBegin);
        alWindow.DropFront(alKeep - alBase);
        alBase = alKeep;
        const std::size_t alCount = std::min(READ_PIECE, amSize - alRead);
        ReadAt(alRead, alWindow.Append(alCount), alCount);
        alRead += alCount;
    }
    amTooDeep = alScanner.Finish() != std::string_view::npos;
}

XMLSafeLoader::CheckedFile::~CheckedFile() = default;

void XMLSafeLoader::CheckedFile::ReadAt(std::size_t axOffset, char* pxOut, std::size_t axCount) const
{
    if (axOffset + axCount > amSize || amIn.Seek(axOffset) != RegularFileInput::OK ||
        amIn.Read(pxOut, axCount) != RegularFileInput::OK)
        throw XMLException(XMLException::XML_CANNOT_READ, amPath + ": the file cannot be read");
}

void XMLSafeLoader::CheckedFile::Copy(std::size_t axBegin, std::size_t axEnd, std::string& rxOut) const
{
    rxOut.resize(axEnd - axBegin);
    ReadAt(amSkipped + axBegin, rxOut.data(), rxOut.size());
}

void XMLSafeLoader::ParseChecked(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxSource,
                                 TextNodes axText, bool axFragment)
{
    const unsigned int alFlags = ParseFlags(axText) | (axFragment ? pugi::parse_fragment : 0u);
    Parse(rxDocument, rxText.data(), rxText.size(), Scanned{}, rxSource, false, alFlags);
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
