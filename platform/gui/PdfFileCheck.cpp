/*
 * Decides whether a PDF file was written completely, by following its own pointers from the end
 * backwards. PdfFileFault syncs and loads the file, then looks for the end mark, takes the table's
 * offset from the last startxref and hands over to TableFault, which checks each used entry
 * against the bytes it points at. Faults travel as text, and an empty string means that none was
 * found.
 */
#include "platform/gui/PdfFileCheck.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace
{
constexpr std::size_t cgEntrySize = 20;

bool IsBlank(char axChar)
{
    return axChar == ' ' || axChar == '\n' || axChar == '\r' || axChar == '\t';
}

// Reads a number at rxAt after blanks; false when none stands there.
bool ReadNumber(std::string_view axText, std::size_t& rxAt, unsigned long long& rxNumber)
{
    // Blanks passed here stay passed even when no number follows; TableFault relies only on rxAt
    // not moving beyond the next word.
    while (rxAt < axText.size() && IsBlank(axText[rxAt]))
        ++rxAt;
    // from_chars takes no sign and reports a number too large for the type, so both end as false.
    const auto [plEnd, alError] = std::from_chars(axText.data() + rxAt, axText.data() + axText.size(), rxNumber);
    if (alError != std::errc() || plEnd == axText.data() + rxAt)
        return false;
    rxAt = std::size_t(plEnd - axText.data());
    return true;
}

bool StartsWith(std::string_view axText, std::size_t axAt, std::string_view axWord)
{
    // The length check comes first because substr throws when its start lies beyond the end.
    return axAt <= axText.size() && axText.substr(axAt, axWord.size()) == axWord;
}

std::string SystemFault(const char* pxWhat)
{
    return std::string(pxWhat) + ": " + std::strerror(errno);
}

// The file's data, brought to the disk; a fault in rxFault.
std::string ReadToDisk(const std::string& rxPath, std::string& rxFault)
{
    const int alFile = ::open(rxPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (alFile < 0)
    {
        rxFault = SystemFault("cannot be opened");
        return {};
    }
    std::string alText;
    if (::fsync(alFile) != 0)
        rxFault = SystemFault("cannot be brought to the disk");
    char alBuffer[65536];
    for (ssize_t alRead; rxFault.empty() && (alRead = ::read(alFile, alBuffer, sizeof alBuffer)) != 0;)
    {
        // A read interrupted by a signal (EINTR) matches neither branch and is simply tried again;
        // a result of 0 is the end of the file.
        if (alRead < 0 && errno != EINTR)
            rxFault = SystemFault("cannot be read");
        else if (alRead > 0)
            alText.append(alBuffer, std::size_t(alRead));
    }
    ::close(alFile);
    return alText;
}

// Empty when every table entry in use points at its object.
std::string TableFault(std::string_view axText, std::size_t axTable)
{
    std::size_t alAt = axTable + 4;
    unsigned long long alFirst = 0;
    unsigned long long alCount = 0;
    // One section after another until the trailer.
    while (ReadNumber(axText, alAt, alFirst) && ReadNumber(axText, alAt, alCount))
    {
        // Stops at the newline itself, as the entries are counted from the byte after it.
        while (alAt < axText.size() && IsBlank(axText[alAt]) && axText[alAt] != '\n')
            ++alAt;
        // Dividing the bytes left avoids the overflow that multiplying a huge count could cause:
        // with 100 bytes left, at most 5 entries pass.
        if (!StartsWith(axText, alAt, "\n") || alCount > (axText.size() - alAt) / cgEntrySize)
            return "its cross-reference table is cut";
        ++alAt;
        for (unsigned long long i = 0; i < alCount; ++i, alAt += cgEntrySize)
        {
            std::size_t alField = alAt;
            unsigned long long alOffset = 0;
            if (!ReadNumber(axText, alField, alOffset))
                return "its cross-reference table is cut";
            // An entry has fixed columns: ten digits, a blank, five digits, a blank, then the
            // letter at 17. Entries not marked n are free and point at no object.
            if (axText[alAt + 17] != 'n')
                continue;
            // In a section starting at 10, the third entry must lead to "12 0 obj".
            const std::string alObject = std::to_string(alFirst + i) + " 0 obj";
            if (alOffset >= axText.size() || !StartsWith(axText, std::size_t(alOffset), alObject))
                return "object " + std::to_string(alFirst + i) + " is not where the table says";
        }
    }
    while (alAt < axText.size() && IsBlank(axText[alAt]))
        ++alAt;
    return StartsWith(axText, alAt, "trailer") ? std::string() : "its cross-reference table is cut";
}
} // namespace

std::string PdfFileFault(const std::string& rxPath)
{
    std::string alFault;
    const std::string alText = ReadToDisk(rxPath, alFault);
    if (!alFault.empty())
        return alFault;
    const std::string_view alView(alText);
    std::size_t alEnd = alView.size();
    while (alEnd > 0 && IsBlank(alView[alEnd - 1]))
        --alEnd;
    if (alEnd < 5 || alView.substr(alEnd - 5, 5) != "%%EOF")
        return "it is cut: its end mark is missing";
    const std::size_t alStart = alView.rfind("startxref", alEnd);
    std::size_t alAt = alStart + 9;
    unsigned long long alTable = 0;
    // The npos test must stay first: without a startxref, alAt has wrapped round and must not be
    // used.
    if (alStart == std::string_view::npos || !ReadNumber(alView, alAt, alTable) || alTable >= alView.size() ||
        !StartsWith(alView, std::size_t(alTable), "xref"))
        return "its cross-reference table is not where the trailer says";
    return TableFault(alView, std::size_t(alTable));
}
