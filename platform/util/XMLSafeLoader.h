#pragma once
// The one loader of XML that comes from outside: UTF-8 only (a BOM is
// skipped), no DOCTYPE, no entity but the five predefined ones and character
// references, at most 64 levels of elements and 1 GiB. A refusal throws
// XMLException naming the source, the byte offset and the cause.

#include "platform/base/RegularFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi
{
class xml_document;
}

namespace XMLSafeLoader
{
constexpr std::size_t MAX_SIZE = std::size_t(1) << 30;
constexpr int MAX_DEPTH = 64;
// LoadFileInPlace reads and checks a file in pieces of this size.
constexpr std::size_t READ_PIECE = std::size_t(256) << 10;

// How a loaded document holds the text of an element: as child nodes, as
// pugixml builds them by default, or, with eInElement, the text before its
// first child as the element's own value (fewer nodes: far less memory for
// a large file of short values). Checks and refusals are the same.
enum class TextNodes
{
    eChildren,
    eInElement
};

// rxSource names the input in messages (a path, "stream").
void LoadBuffer(pugi::xml_document& rxDocument, const std::string& rxBytes, const std::string& rxSource);
// The same without a copy of the text: the document's strings point into
// rxText, which is changed and must outlive the document.
void LoadInPlace(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxSource,
                 TextNodes axText = TextNodes::eChildren);
void LoadFile(pugi::xml_document& rxDocument, const std::string& rxPath);
// Turns the bytes of a file that starts with a UTF-16 byte order mark into
// UTF-8 text; rxSource names the file in messages.
using Utf16Decoder = std::string (*)(std::string axBytes, const std::string& rxSource);
// Reads the file and loads it in place, checking the text a piece at a time
// as it is read; the document keeps the text. With pxDecode, a file that
// starts with a UTF-16 byte order mark is decoded into rxText first, which
// must then outlive the document; without, it is refused.
void LoadFileInPlace(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxPath,
                     Utf16Decoder pxDecode = nullptr, TextNodes axText = TextNodes::eChildren);

// A file checked whole as LoadFileInPlace checks it without a decoder, for
// parsing a part at a time; the elements at one depth (the root's is 1) are
// found on the way. Throws XMLException for a file that check refuses;
// whether it parses is left to ParseChecked. The file is read where it
// lies, a piece at a time: a file changed under the reading fails to be
// read instead of ending the process.
class CheckedFile
{
public:
    struct Element
    {
        std::size_t amBegin = 0;
        std::size_t amEnd = std::string_view::npos; // past its end tag
        std::size_t amParent = 0; // its parent's number among the elements one level up
    };
    // Called with an element's number and text as soon as its end has been
    // checked, for every element that lies whole within PART_HELD bytes.
    // A later byte may still move the element's end (in a file that does
    // not parse); Elements() holds the last.
    using ElementFound = std::function<void(std::size_t axElement, std::string_view axText)>;
    static constexpr std::size_t PART_HELD = std::size_t(64) << 20;

    CheckedFile(const std::string& rxPath, int axDepth, const ElementFound& rxFound = {});
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // The size of the text after its BOM; the elements' offsets count from there.
    std::size_t Size() const { return amSize - amSkipped; }
    // The text from axBegin to axEnd, into rxOut; throws XMLException when
    // the file no longer holds it.
    void Copy(std::size_t axBegin, std::size_t axEnd, std::string& rxOut) const;
    const std::vector<Element>& Elements() const { return amElements; }
    // Some element is nested deeper than MAX_DEPTH.
    bool TooDeep() const { return amTooDeep; }

private:
    // axCount bytes of the file from axOffset on; throws XMLException when
    // the file no longer holds them.
    void ReadAt(std::size_t axOffset, char* pxOut, std::size_t axCount) const;

    std::string amPath;
    mutable RegularFileInput amIn;
    std::size_t amSize = 0;
    std::size_t amSkipped = 0;
    std::vector<Element> amElements;
    bool amTooDeep = false;
};
// Parses checked text where it stands, as the loaders parse it, with the
// same refusals but that of depth; with axFragment, as a fragment of
// elements and text. rxText is changed and must outlive the document.
void ParseChecked(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxSource, TextNodes axText,
                  bool axFragment);
// Reads a whole file of at most MAX_SIZE bytes; throws XMLException.
std::string ReadFile(const std::string& rxPath);
// Decodes the UTF-8 sequence at i into rxCode and moves i past it. False
// for a byte that does not start a well-formed sequence (overlong, surrogate,
// beyond U+10FFFF, cut short); i then moves past that byte alone.
bool NextUtf8(std::string_view axText, std::size_t& i, unsigned long& rxCode);
} // namespace XMLSafeLoader
