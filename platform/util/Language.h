#pragma once
// The language of the texts: the language file and the country code that
// chooses its translation (0: the file's own language). "-LNG <code>" on the
// command line chooses it.

#include <cstdint>
#include <string>
#include <vector>

class Language
{
public:
    // Replaces the language; false (and logged) when the file cannot be read.
    static bool CreateLanguage(const std::string& rxLanguageFile);
    // Null before CreateLanguage.
    static Language* Instance();
    static void DeleteLanguage();

    // The country code of the last "-LNG" followed by a number from 1 to 65535
    // (the words compared in any case), else axDefault. A "-LNG" that is
    // last, or followed by a word that is not such a number, is logged and
    // changes nothing.
    static uint16_t FindCountryCode(const std::vector<std::string>& rxArguments, uint16_t axDefault = 0);

    const std::string& GetFile() const { return amFile; }
    uint16_t GetCountryCode() const { return amCountryCode; }
    void SetLanguageByCountryCode(uint16_t axCountryCode) { amCountryCode = axCountryCode; }
    bool IsJapanese() const { return amCountryCode == 81; }
    bool IsChinese() const { return amCountryCode == 86; }

private:
    explicit Language(std::string axFile) : amFile(std::move(axFile)) {}

    std::string amFile;
    uint16_t amCountryCode = 0;
};
