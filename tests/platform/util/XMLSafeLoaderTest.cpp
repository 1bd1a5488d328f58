// The three loaders give one answer for every text: the same acceptance, or
// the same kind of refusal, cause and byte offset; also when what decides
// straddles the end of a read piece.
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <optional>

namespace
{
struct Outcome
{
    int amKind = -1;     // -1: accepted
    std::string amCause; // the message after the source and ": "
    std::string amRoot;  // the root's text when accepted
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& rxOut, const Outcome& rxOutcome)
{
    return rxOut << (rxOutcome.amKind < 0 ? "accepted: " + rxOutcome.amRoot
                                          : std::to_string(rxOutcome.amKind) + " " + rxOutcome.amCause);
}

Outcome Run(const std::string& rxSource, const std::function<void(pugi::xml_document&)>& rxLoad)
{
    pugi::xml_document alDocument;
    try
    {
        rxLoad(alDocument);
        return {-1, "", alDocument.document_element().text().get()};
    }
    catch (const XMLException& rxError)
    {
        const std::string alMessage = rxError.what();
        EXPECT_EQ(alMessage.rfind(rxSource + ": ", 0), 0u) << alMessage;
        return {rxError.getException(), alMessage.substr(std::min(alMessage.size(), rxSource.size() + 2)), ""};
    }
}

// The outcome of all three loaders, which must agree.
Outcome LoadAll(const std::string& rxText, const TempDir& rxDir)
{
    const Outcome alBuffer = Run("memory", [&](pugi::xml_document& rxDocument) {
        XMLSafeLoader::LoadBuffer(rxDocument, rxText, "memory");
    });
    std::string alCopy = rxText;
    const Outcome alInPlace = Run("memory", [&](pugi::xml_document& rxDocument) {
        XMLSafeLoader::LoadInPlace(rxDocument, alCopy, "memory");
    });
    const std::string alPath = rxDir / "input.xml";
    TempDir::WriteFile(alPath, rxText);
    std::string alText;
    const Outcome alFile = Run(alPath, [&](pugi::xml_document& rxDocument) {
        XMLSafeLoader::LoadFileInPlace(rxDocument, alText, alPath);
    });
    // The check of a file parsed by parts, which reads it through a window,
    // refuses as the others do; what only the parse judges, it lets pass.
    const Outcome alChecked = Run(alPath, [&](pugi::xml_document&) { XMLSafeLoader::CheckedFile alCheck(alPath, 3); });
    const bool alParseJudges = alBuffer.amKind == XMLException::XML_MALFORMED ||
                               alBuffer.amCause.find("nested deeper") != std::string::npos ||
                               alBuffer.amCause.find("is not UTF-8") != std::string::npos;
    if (alChecked.amKind >= 0)
        EXPECT_EQ(alChecked, alBuffer) << "CheckedFile against LoadBuffer";
    else
        EXPECT_TRUE(alBuffer.amKind < 0 || alParseJudges) << "CheckedFile let pass " << alBuffer;
    EXPECT_EQ(alInPlace, alBuffer) << "LoadInPlace against LoadBuffer";
    EXPECT_EQ(alFile, alBuffer) << "LoadFileInPlace against LoadBuffer";
    return alBuffer;
}

struct Case
{
    const char* pmName;
    std::string amText;
    std::size_t amAt;     // where what decides starts: the offset of a refusal
    int amKind;           // -1: accepted
    const char* pmCause;  // of a refusal, without " at byte"
    const char* pmRoot = nullptr; // the root's text when accepted
};

constexpr int ACCEPTED = -1;
constexpr int REFUSED = XMLException::XML_REFUSED;
constexpr int MALFORMED = XMLException::XML_MALFORMED;
const char* const DOCTYPE = "document type declarations are not accepted";
const char* const ENTITY = "entity references are not accepted";
const char* const CHARACTER = "character references must name a character XML allows";
const char* const NUL = "NUL bytes are not accepted";
const char* const DECLARATION = "not a well-formed XML declaration";
const char* const UTF8 = "not valid UTF-8";

std::string Nested(const std::string& rxOpen, int axDepth, const std::string& rxClose)
{
    std::string alText = rxOpen;
    for (int i = 0; i < axDepth; ++i)
        alText += "<E>";
    for (int i = 0; i < axDepth; ++i)
        alText += "</E>";
    return alText + rxClose;
}

std::string WithNul(const char* pxBefore, const char* pxAfter)
{
    return std::string(pxBefore) + '\0' + pxAfter;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> clCases = {
        // A quote in a tag hides nothing from the scan.
        {"InstructionInQuotesHidesNoDoctype",
         "<CxF x=\"<?\">a</CxF><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd?>\">]>", 19, REFUSED, DOCTYPE},
        {"CommentInQuotesHidesNoEntity", "<r a=\"<!--\">&e;<!-- --></r>", 12, REFUSED, ENTITY},
        {"CdataInQuotesHidesNoEntity", "<r a='<![CDATA['>&e;]]></r>", 17, REFUSED, ENTITY},
        {"QuotesHideNoDepth", Nested("<r a=\"<!--\">", 64, "<z b=\"-->\"/></r>"), 12 + 3 * 63 + 1, REFUSED,
         "elements nested deeper than 64 levels"},
        {"BracketsInQuotesAreText", "<r a=\"<b>&lt;\" b='<!DOCTYPE'>t</r>", 6, ACCEPTED, nullptr, "t"},
        // Elements that end, by an end tag or in their start tag, leave the depth.
        {"EndedElementsLeaveTheDepth",
         [] {
             std::string alText = "<r>";
             for (int i = 0; i < 70; ++i)
                 alText += "<a/><b x='/'></b><c\n/>";
             return Nested(alText, 63, "</r>");
         }(),
         0, ACCEPTED, nullptr, ""},
        // NUL bytes, wherever they are.
        {"NulInATag", WithNul("<r/", ">"), 3, REFUSED, NUL},
        {"NulAfterTheRoot", WithNul("<r>text</r>", "<x>"), 11, REFUSED, NUL},
        {"NulInAComment", WithNul("<r><!-- ", " --></r>"), 8, REFUSED, NUL},
        {"NulInText", WithNul("<r>a", "b</r>"), 4, REFUSED, NUL},
        // Character references name characters XML allows.
        {"Surrogate", "<r>&#xD800;</r>", 3, REFUSED, CHARACTER},
        {"BeyondUnicode", "<r>&#x110000;</r>", 3, REFUSED, CHARACTER},
        {"NulReference", "<r>a&#0;b</r>", 4, REFUSED, CHARACTER},
        {"WrapsAroundToB", "<r>&#4294967362;</r>", 3, REFUSED, CHARACTER},
        {"ManyDigitsOverflowNothing", "<r>&#x1000000000000000041;</r>", 3, REFUSED, CHARACTER},
        {"ControlCharacter", "<r a=\"&#x1F;\"/>", 6, REFUSED, CHARACTER},
        {"NotACharacter", "<r>&#xFFFE;</r>", 3, REFUSED, CHARACTER},
        {"DigitsWithoutEnd", "<r>&#65</r>", 3, REFUSED, ENTITY},
        {"UpperCaseX", "<r>&#X41;</r>", 3, REFUSED, ENTITY},
        {"AllowedCharacters", "<r>&#x9;&#65;&#xD7FF;&#xE000;&#x10FFFF;&#x0000000000000041;</r>", 3, ACCEPTED,
         nullptr, "\tA\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF" "A"},
        // Runs of bytes are passed in blocks: what stops a run is found
        // wherever it falls, and the quote that ends a value is its own.
        {"ReferenceAfterALongText", "<r>" + std::string(40, 'v') + "&e;" + std::string(40, 'w') + "</r>", 43, REFUSED,
         ENTITY},
        {"OtherQuoteInAValueEndsNothing", "<r a=\"it's <!DOCTYPE\" b='\"&e;'/>", 26, REFUSED, ENTITY},
        {"QuoteEndsTheValue", "<r a=\"v\" b='&lt;'>t</r>", 7, ACCEPTED, nullptr, "t"},
        {"TagEnd", "<r a=\"1\">&amp;</r>", 8, ACCEPTED, nullptr, "&"},
        {"CommentEnd", "<r><!-- <!DOCTYPE d> &e; -->t</r>", 25, ACCEPTED, nullptr, "t"},
        {"CdataEnd", "<r><![CDATA[&e;<!DOCTYPE]]>t</r>", 24, ACCEPTED, nullptr, "&e;<!DOCTYPE"},
        {"InstructionEnd", "<r><?pi <!DOCTYPE &e; ?>t</r>", 22, ACCEPTED, nullptr, "t"},
        {"DoctypeRightAfterAComment", "<!-- c --><!DOCTYPE r><r/>", 10, REFUSED, DOCTYPE},
        {"NulRightAfterAComment", WithNul("<r><!-- c -->", "</r>"), 13, REFUSED, NUL},
        {"EntityAfterUtf8Text", "<r>\xC3\xA9\xE2\x82\xAC&e;</r>", 8, REFUSED, ENTITY},
        {"Utf8CutShortInAValue", "<r a='\xE2\x82'/>", 6, REFUSED, UTF8},
        {"BadUtf8InAComment", "<r><!-- \xC3( --></r>", 8, REFUSED, UTF8},
        {"BadUtf8AfterAMarkupFault", "<r>&e;\xFF</r>", 6, REFUSED, UTF8},
        // The XML declaration is read like a tag.
        {"EntityInTheDeclaration", "<?xml version=\"1.0\" encoding=\"&e;\"?><r/>", 30, REFUSED, ENTITY},
        {"NulReferenceInTheDeclaration", "<?xml version=\"1&#0;\"?><r/>", 16, REFUSED, CHARACTER},
        {"DeclarationEndInQuotes", "<?xml v=\"?><!--\" /> <!DOCTYPE x> --><r/>", 10, MALFORMED, DECLARATION},
        {"DeclarationLeftOpen", "<?xml a=\"1\"> <!DOCTYPE x> </xml> ?><r/>", 11, MALFORMED, DECLARATION},
        {"Declaration", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?><r>d</r>", 0, ACCEPTED,
         nullptr, "d"},
        {"OtherInstructionsArePassedOver", "<?xml-stylesheet href=\"&e;\"?><?XML?><r>p</r>", 0, ACCEPTED, nullptr,
         "p"},
        {"Latin1Declared", "<?xml version=\"1.0\" encoding=\"latin1\"?><r/>", 2, REFUSED,
         "encoding \"LATIN1\" is not UTF-8"},
        // Offsets count bytes of the file, its BOM too, and end at its end.
        {"OffsetsCountTheBom", "\xEF\xBB\xBF<r>&e;</r>", 6, REFUSED, ENTITY},
        {"DepthCountsTheBom", Nested("\xEF\xBB\xBF", 65, ""), 4 + 3 * 64, REFUSED,
         "elements nested deeper than 64 levels"},
        // pugixml tells a fault at the end at the last byte.
        {"Truncated", "<r>" + std::string(597, 'x'), 599, MALFORMED, "not well-formed XML (Start-end tags mismatch)"},
        {"TruncatedInATag", "<r><a b=\"c", 9, MALFORMED, "not well-formed XML (Error parsing element attribute)"},
        {"TruncatedInAName", "<r><Cust", 7, MALFORMED, "not well-formed XML (Error parsing start element tag)"},
        {"TruncatedInAnEndTag", "<r></r", 5, MALFORMED, "not well-formed XML (Error parsing end element tag)"},
        {"Empty", "", 0, MALFORMED, "not well-formed XML (No document element found)"},
    };
    return clCases;
}

Outcome Expected(const Case& rxCase, std::size_t axShift)
{
    if (rxCase.amKind == ACCEPTED)
        return {ACCEPTED, "", rxCase.pmRoot};
    return {rxCase.amKind, std::string(rxCase.pmCause) + " at byte " + std::to_string(rxCase.amAt + axShift), ""};
}

// The text with blanks before its first tag (after a BOM).
std::string Padded(const std::string& rxText, std::size_t axBlanks)
{
    const std::size_t alAt = rxText.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    return rxText.substr(0, alAt) + std::string(axBlanks, ' ') + rxText.substr(alAt);
}

class XMLSafeLoaders : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(XMLSafeLoaders, AgreeOnEveryText)
{
    TempDir alDir;
    EXPECT_EQ(LoadAll(GetParam().amText, alDir), Expected(GetParam(), 0));
}

// The file loader reads and checks a piece at a time; what decides is
// judged alike wherever it starts near the end of the first piece.
TEST_P(XMLSafeLoaders, AgreeWhenWhatDecidesStraddlesAReadPiece)
{
    TempDir alDir;
    const Case& rlCase = GetParam();
    for (std::size_t alBefore = 0; alBefore <= 24; ++alBefore)
    {
        SCOPED_TRACE("starting " + std::to_string(alBefore) + " bytes before the end of the first piece");
        const std::size_t alBlanks = XMLSafeLoader::READ_PIECE - alBefore - rlCase.amAt;
        EXPECT_EQ(LoadAll(Padded(rlCase.amText, alBlanks), alDir), Expected(rlCase, alBlanks));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, XMLSafeLoaders, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& rxInfo) { return std::string(rxInfo.param.pmName); });

// The text is searched in blocks: a fault is found, and told at its own
// offset, at every place in a block and after any run of plain bytes.
TEST(XMLSafeLoader, FaultsAreFoundAtEveryPlaceOfABlock)
{
    TempDir alDir;
    const struct
    {
        std::string amFault;
        const char* pmCause;
    } clFaults[] = {{"&e;", ENTITY}, {std::string(1, '\0'), NUL}, {"\xC3(", UTF8}, {"<!DOCTYPE", DOCTYPE}};
    for (const auto& rlFault : clFaults)
        for (std::size_t alRun = 0; alRun <= 140; ++alRun)
        {
            SCOPED_TRACE(std::string(rlFault.pmCause) + " after " + std::to_string(alRun) + " bytes");
            const std::string alText = "<r a='1'>" + std::string(alRun, 'v') + rlFault.amFault + "</r>";
            const Case alCase{"", alText, 9 + alRun, REFUSED, rlFault.pmCause};
            EXPECT_EQ(LoadAll(alText, alDir), Expected(alCase, 0));
        }
}

// The check of a file read by parts reads it through a window of pieces and
// records the elements at one depth: their places and parents are found
// wherever their tags (start, end and empty ones) meet the end of a piece.
TEST(XMLSafeLoader, CheckedFileFindsElementsAcrossReadPieces)
{
    TempDir alDir;
    const std::string alPath = alDir / "parts.xml";
    const std::string clParts[] = {"<P/>", "<P a='/>'/>", "<P></P>", "<P><C/></P>", "<P>x</P >"};
    for (std::size_t alShift = 0; alShift < 24; ++alShift)
    {
        SCOPED_TRACE("shifted by " + std::to_string(alShift));
        std::string alText = "<R><G>" + std::string(XMLSafeLoader::READ_PIECE - 64 + alShift, ' ');
        std::vector<XMLSafeLoader::CheckedFile::Element> alExpected;
        for (std::size_t k = 0; alText.size() < XMLSafeLoader::READ_PIECE + 64; ++k)
        {
            const std::string& rlPart = clParts[k % std::size(clParts)];
            alExpected.push_back({alText.size(), alText.size() + rlPart.size(), 0});
            alText += rlPart;
            alExpected.back().amParent = k / 7;
            if (k % 7 == 6) // the next group begins
                alText += "</G><G>";
        }
        alText += "</G></R>";
        TempDir::WriteFile(alPath, alText);
        const XMLSafeLoader::CheckedFile alFile(alPath, 3);
        ASSERT_EQ(alFile.Elements().size(), alExpected.size());
        for (std::size_t k = 0; k < alExpected.size(); ++k)
        {
            const auto& rlFound = alFile.Elements()[k];
            EXPECT_EQ(rlFound.amBegin, alExpected[k].amBegin) << "element " << k;
            EXPECT_EQ(rlFound.amEnd, alExpected[k].amEnd) << "element " << k;
            EXPECT_EQ(rlFound.amParent, alExpected[k].amParent) << "element " << k;
        }
        EXPECT_FALSE(alFile.TooDeep());
    }
}
