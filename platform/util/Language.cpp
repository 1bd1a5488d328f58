/*
 * Finds the translations that lie beside the program's language file and switches between them.
 * The object holds just the file path and the current country code; the list of files is read from
 * the folder anew at each call, so a position is good only while the folder stays the same. A code
 * comes from the command line or the user settings, and SetLanguage loads the texts, then updates
 * the object and the settings. Creating the object loads no texts and leaves the code at 0.
 */
#include "platform/util/Language.h"

#include "platform/base/IniSyntax.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegularFile.h"
#include "platform/util/TextEscape.h"
#include "platform/util/TextFile.h"
#include "platform/util/TextSegment.h"
#include "platform/util/THSingleton.h"
#include "platform/util/UserConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace
{

bool IsLng(const std::string& rxWord)
{
    std::string alUpper(rxWord);
    // The unsigned char parameter matters: toupper is undefined for most negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(alUpper.begin(), alUpper.end(), alUpper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return alUpper == "-LNG";
}

// 1 to 65535 in decimal digits only.
bool ReadCode(const std::string& rxWord, uint16_t& rxCode)
{
    // The five-digit limit keeps stoul from overflowing; leading zeros pass, so "00081" reads as
    // 81.
    if (rxWord.empty() || rxWord.size() > 5 || !std::all_of(rxWord.begin(), rxWord.end(), ::isdigit))
        return false;
    const unsigned long alValue = std::stoul(rxWord);
    // 0 is accepted too and handed on as 0, leaving callers to decide what it means; 65536 to
    // 99999 pass the length test and are refused here.
    if (alValue == 0 || alValue > 65535)
        return alValue == 0 ? (rxCode = 0, true) : false;
    rxCode = uint16_t(alValue);
    return true;
}
const char* const cgGroup = "Language";
const char* const cgKey = "CountryCode";

// Text 0 of the segment "Language" of a language file; empty without one.
std::string OwnName(const std::string& rxPath)
{
    std::string alContent;
    if (!TextFile::Read(rxPath, alContent))
        return std::string();
    bool alInSegment = false;
    for (const std::string& rlRaw : TextFile::SplitLines(alContent))
    {
        const IniLine alLine = IniSyntax::Parse(rlRaw);
        // Each group line switches the flag on or off, so a key "0" of another group is not taken.
        if (alLine.amKind == IniLine::GROUP)
            alInSegment = alLine.amName == cgGroup;
        else if (alInSegment && alLine.amKind == IniLine::ENTRY && alLine.amName == "0")
            return TextEscape::Unescape(alLine.amValue);
    }
    return std::string();
}

// The country code of a translation's file name: the base name, the code in
// the three (or more) digits the text loader asks for, the extension.
bool TranslationCode(const std::string& rxName, const std::string& rxStem, const std::string& rxExtension,
                     uint16_t& rxCode)
{
    // The size test leaves room for at least one digit and keeps the length in the substr below
    // from wrapping.
    if (rxName.size() <= rxStem.size() + rxExtension.size() || rxName.compare(0, rxStem.size(), rxStem) != 0 ||
        rxName.compare(rxName.size() - rxExtension.size(), rxExtension.size(), rxExtension) != 0)
        return false;
    const std::string alDigits = rxName.substr(rxStem.size(), rxName.size() - rxStem.size() - rxExtension.size());
    uint16_t alCode = 0;
    if (!ReadCode(alDigits, alCode) || alCode == 0)
        return false;
    // Formatting the code again admits one spelling per code: with the stem "TW" and the extension
    // ".LNG", TW081.LNG gives 81, while TW81.LNG and TW0081.LNG are refused.
    char alFormatted[8];
    std::snprintf(alFormatted, sizeof alFormatted, "%03u", unsigned(alCode));
    if (alDigits != alFormatted)
        return false;
    rxCode = alCode;
    return true;
}
} // namespace

bool Language::CreateLanguage(const std::string& rxLanguageFile)
{
    // Checked as a regular file within the bound; its texts are read when loaded.
    if (RegularFileInput alFile; alFile.Open(rxLanguageFile, TextFile::MAX_BYTES) != RegularFileInput::OK)
    {
        LogFile::Instance().Write("The language file " + rxLanguageFile + " cannot be read.", "Language");
        return false;
    }
    THSingletonOf<Language>::Set(new Language(rxLanguageFile));
    return true;
}

Language* Language::Instance()
{
    return THSingletonOf<Language>::Get();
}

void Language::DeleteLanguage()
{
    THSingletonOf<Language>::Delete();
}

uint16_t Language::FindCountryCode(const std::vector<std::string>& rxArguments, uint16_t axDefault)
{
    uint16_t alCode = 0;
    // The word after -LNG is itself examined in the next round: "-LNG -LNG 81" logs the first pair
    // and then reads 81. A later valid code replaces an earlier one, so "-LNG 81 -LNG 0" ends at
    // the default.
    for (size_t alI = 0; alI < rxArguments.size(); ++alI)
    {
        if (!IsLng(rxArguments[alI]))
            continue;
        if (alI + 1 >= rxArguments.size())
        {
            LogFile::Instance().Write("-LNG without a country code is ignored.", "Language");
            continue;
        }
        uint16_t alRead = 0;
        if (ReadCode(rxArguments[alI + 1], alRead))
            alCode = alRead;
        else
            LogFile::Instance().Write("-LNG " + rxArguments[alI + 1] + " is no country code and is ignored.", "Language");
    }
    // Code 0 is no choice: the default stands.
    return alCode != 0 ? alCode : axDefault;
}

std::vector<LanguageFile> Language::GetLanguageFiles() const
{
    namespace fs = std::filesystem;
    std::vector<LanguageFile> alFiles;
    const fs::path alBase(amFile);
    std::error_code alError;
    if (fs::is_regular_file(alBase, alError))
        alFiles.push_back({0, amFile, std::string()});
    const std::string alStem = alBase.stem().string();
    const std::string alExtension = alBase.extension().string();
    // A bare file name has an empty parent path, which directory_iterator would not open.
    const fs::path alFolder = alBase.has_parent_path() ? alBase.parent_path() : fs::path(".");
    for (fs::directory_iterator alIt(alFolder, alError), alEnd; !alError && alIt != alEnd; alIt.increment(alError))
    {
        uint16_t alCode = 0;
        if (alIt->is_regular_file(alError) &&
            TranslationCode(alIt->path().filename().string(), alStem, alExtension, alCode))
            alFiles.push_back({alCode, alIt->path().string(), std::string()});
    }
    // Codes are distinct, as TranslationCode admits one spelling and never 0, so the file's own
    // language comes first.
    std::sort(alFiles.begin(), alFiles.end(),
              [](const LanguageFile& a, const LanguageFile& b) { return a.amCountryCode < b.amCountryCode; });
    for (LanguageFile& rlFile : alFiles)
    {
        rlFile.amName = OwnName(rlFile.amPath);
        if (rlFile.amName.empty())
            rlFile.amName = fs::path(rlFile.amPath).filename().string();
    }
    return alFiles;
}

int Language::GetLanguagePosition() const
{
    const std::vector<LanguageFile> alFiles = GetLanguageFiles();
    for (size_t alI = 0; alI < alFiles.size(); ++alI)
        if (alFiles[alI].amCountryCode == amCountryCode)
            return int(alI);
    return -1;
}

bool Language::SetLanguage(int axPosition)
{
    const std::vector<LanguageFile> alFiles = GetLanguageFiles();
    if (axPosition < 0 || size_t(axPosition) >= alFiles.size())
    {
        LogFile::Instance().Write("No language at position " + std::to_string(axPosition) + ".", "Language");
        return false;
    }
    const uint16_t alCode = alFiles[size_t(axPosition)].amCountryCode;
    // The file's own texts first, the translation over them, as at start-up.
    if (!Text::LoadText(amFile, alCode))
        return false;
    // Set only after the texts have loaded, so a failed load leaves the old code in the object and
    // in the settings.
    amCountryCode = alCode;
    if (UserConfig* plConfig = UserConfig::Instance())
        plConfig->WriteKey(String(cgGroup), String(cgKey), String(long(alCode)));
    LogFile::Instance().Write("Language " + std::to_string(alCode) + " chosen.", "Language");
    return true;
}

uint16_t Language::GetStoredCountryCode(uint16_t axDefault)
{
    const UserConfig* plConfig = UserConfig::Instance();
    if (!plConfig)
        return axDefault;
    const std::string alStored = plConfig->ReadKey(String(cgGroup), String(cgKey), String()).ToStdString();
    uint16_t alCode = 0;
    // A missing key reads as empty text, which ReadCode refuses, so the default stands; a stored 0
    // is a real choice of the file's own language and is returned.
    return ReadCode(alStored, alCode) ? alCode : axDefault;
}
