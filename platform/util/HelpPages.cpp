/*
 * Checks the page name first, then looks for the file under the asked country and, failing that,
 * under country 1.
 */
#include "platform/util/HelpPages.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr unsigned short cgFallbackCountry = 1;

// A page name never leads out of its country's folder.
bool IsPlainFileName(const std::string& rxPage)
{
    // The explicit length 3 keeps the zero byte in the set of refused characters; without it the
    // literal would end there.
    return !rxPage.empty() && rxPage != "." && rxPage != ".."
           && rxPage.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string ExistingPage(const std::string& rxHelpFolder, unsigned short axCountryCode, const std::string& rxPage)
{
    std::filesystem::path alPath = std::filesystem::path(rxHelpFolder) / std::to_string(axCountryCode) / rxPage;
    std::error_code alError;
    // The error_code overload answers false instead of throwing when the folder is missing or
    // unreadable.
    return std::filesystem::is_regular_file(alPath, alError) ? alPath.string() : std::string();
}
} // namespace

std::string FindHelpPageFile(const std::string& rxHelpFolder, unsigned short axCountryCode, const std::string& rxPage)
{
    if (!IsPlainFileName(rxPage))
        return std::string();
    std::string alFile = ExistingPage(rxHelpFolder, axCountryCode, rxPage);
    if (alFile.empty() && axCountryCode != cgFallbackCountry)
        alFile = ExistingPage(rxHelpFolder, cgFallbackCountry, rxPage);
    return alFile;
}
