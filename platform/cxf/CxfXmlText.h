#pragma once
// What the two colour-exchange file kinds share: reading a file's bytes as
// UTF-8 (UTF-16 with BOM converted, the declaration's encoding adjusted),
// texts made safe for XML, and numbers written and read exactly.

#include <string>
#include <string_view>
#include <vector>

class CXFTolerance;

namespace pugi
{
class xml_document;
class xml_node;
}

namespace CxfXmlText
{
// The file as UTF-8 text parsed in place by the safe loader into rxDocument,
// whose strings point into rxText: rxText must outlive rxDocument. An
// element's text before its first child is held in the element itself:
// read it with text(). Throws XMLException.
void LoadFile(pugi::xml_document& rxDocument, std::string& rxText, const std::string& rxPath);
// The document as indented UTF-8 text.
std::string Saved(const pugi::xml_document& rxDocument);
// The same text written to an atomic file for the user alone (mode 0600).
bool SaveFile(const pugi::xml_document& rxDocument, const std::string& rxPath);
// UTF-16 (little or big endian, with BOM) as UTF-8; other bytes unchanged.
// Throws XMLException for UTF-16 that is cut or holds unpaired surrogates.
std::string ToUtf8(std::string axBytes, const std::string& rxSource);

// What XML 1.0 cannot carry (control characters but tab, line feed and
// carriage return, U+FFFE, U+FFFF, bytes that are not UTF-8) as U+FFFD.
std::string Clean(std::string_view axText);

// Shortest text that reads back to the same double; a value that came from
// a float as the float's shortest text.
std::string Number(double axValue);
// The numbers separated by single spaces.
std::string Numbers(const std::vector<double>& rxValues);
// The whole text as one finite number; false otherwise ("1e999", "nan",
// "", "1.5x").
bool ParseNumber(std::string_view axText, double& rxValue);

// The attribute, its text made clean.
void SetAttribute(pugi::xml_node axNode, const char* pxName, const std::string& rxText);
// Mode and V0 to V5 as attributes of the node, and back; false (and
// rxTolerance unchanged) when the mode is not 0 to 10 or a value is no
// finite number.
void WriteTolerance(pugi::xml_node axNode, const CXFTolerance& rxTolerance);
bool ReadTolerance(const pugi::xml_node& rxNode, CXFTolerance& rxTolerance);
} // namespace CxfXmlText
