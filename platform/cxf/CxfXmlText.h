#pragma once
// What the two colour-exchange file kinds share: reading a file's bytes as
// UTF-8 (UTF-16 with BOM converted, the declaration's encoding adjusted),
// texts made safe for XML, and numbers written and read exactly.

#include <string>
#include <string_view>

namespace pugi
{
class xml_document;
}

namespace CxfXmlText
{
// The file as UTF-8 text parsed by the safe loader; throws XMLException.
void LoadFile(pugi::xml_document& rxDocument, const std::string& rxPath);
// UTF-16 (little or big endian, with BOM) as UTF-8; other bytes unchanged.
// Throws XMLException for UTF-16 that is cut or holds unpaired surrogates.
std::string ToUtf8(const std::string& rxBytes, const std::string& rxSource);

// What XML 1.0 cannot carry (control characters but tab, line feed and
// carriage return, U+FFFE, U+FFFF, bytes that are not UTF-8) as U+FFFD.
std::string Clean(std::string_view axText);

// Shortest text that reads back to the same double.
std::string Number(double axValue);
// The whole text as one finite number; false otherwise ("1e999", "nan",
// "", "1.5x").
bool ParseNumber(std::string_view axText, double& rxValue);
} // namespace CxfXmlText
