#include "platform/util/Language.h"

#include "platform/base/LogFile.h"
#include "platform/util/THSingleton.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace
{

bool IsLng(const std::string& rxWord)
{
    std::string alUpper(rxWord);
    std::transform(alUpper.begin(), alUpper.end(), alUpper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return alUpper == "-LNG";
}

// 1 to 65535 in decimal digits only.
bool ReadCode(const std::string& rxWord, uint16_t& rxCode)
{
    if (rxWord.empty() || rxWord.size() > 5 || !std::all_of(rxWord.begin(), rxWord.end(), ::isdigit))
        return false;
    const unsigned long alValue = std::stoul(rxWord);
    if (alValue == 0 || alValue > 65535)
        return alValue == 0 ? (rxCode = 0, true) : false;
    rxCode = uint16_t(alValue);
    return true;
}
} // namespace

bool Language::CreateLanguage(const std::string& rxLanguageFile)
{
    if (!std::ifstream(rxLanguageFile))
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
    uint16_t alCode = axDefault;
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
    return alCode;
}
