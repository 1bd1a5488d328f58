/*
 * Loads files up to a size limit and splits their content into lines.
 */
#include "platform/util/TextFile.h"

namespace TextFile
{
std::vector<std::string> SplitLines(std::string_view axContent)
{
    // A UTF-8 byte order mark would otherwise stick to the first line.
    if (axContent.starts_with("\xEF\xBB\xBF"))
        axContent.remove_prefix(3);
    std::vector<std::string> alLines;
    while (!axContent.empty())
    {
        auto alEnd = axContent.find('\n');
        std::string_view alLine = axContent.substr(0, alEnd);
        if (!alLine.empty() && alLine.back() == '\r')
            alLine.remove_suffix(1);
        // "a\r\n\nb\n" gives "a", "" and "b": empty lines are kept, but a final line feed adds
        // none.
        alLines.emplace_back(alLine);
        if (alEnd == std::string_view::npos)
            break;
        axContent.remove_prefix(alEnd + 1);
    }
    return alLines;
}

bool IsText(std::string_view axContent)
{
    // A zero byte or a UTF-16 byte order mark, in either byte order, rules the content out as
    // text.
    return axContent.find('\0') == std::string_view::npos && !axContent.starts_with("\xFF\xFE") &&
           !axContent.starts_with("\xFE\xFF");
}

RegularFileInput::Result Load(const std::string& rxPath, std::string& rxContent)
{
    return ReadRegularFile(rxPath, MAX_BYTES, rxContent);
}

bool Read(const std::string& rxPath, std::string& rxContent)
{
    // Folds every failure into false; Load keeps the reason.
    return Load(rxPath, rxContent) == RegularFileInput::OK;
}
} // namespace TextFile
