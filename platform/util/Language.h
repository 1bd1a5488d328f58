#pragma once
// The language of the texts: the language file and the country code that
// chooses its translation (0: the file's own language). "-LNG <code>" on the
// command line chooses it, else the code SetLanguage stored in the user
// settings ("Language"/"CountryCode").

#include <cstdint>
#include <string>
#include <vector>

class ListBox;

// A language file present beside the program's language file: "TW.LNG"
// itself (code 0) or its translation "TW<code>.LNG".
struct LanguageFile
{
    uint16_t amCountryCode = 0;
    std::string amPath;
    // Text 0 of the file's own segment "Language"; the file name without one.
    std::string amName;
};

class Language
{
public:
    // Replaces the language; false (and logged) when the file cannot be read.
    static bool CreateLanguage(const std::string& rxLanguageFile);
    // Null before CreateLanguage.
    static Language* Instance();
    static void DeleteLanguage();

    // The country code of the last "-LNG" followed by a number up to 65535
    // (the words compared in any case); axDefault when there is none or it
    // is 0. A "-LNG" that is last, or followed by a word that is not such a
    // number, is logged and changes nothing.
    static uint16_t FindCountryCode(const std::vector<std::string>& rxArguments, uint16_t axDefault = 0);

    const std::string& GetFile() const { return amFile; }
    uint16_t GetCountryCode() const { return amCountryCode; }
    void SetLanguageByCountryCode(uint16_t axCountryCode) { amCountryCode = axCountryCode; }
    bool IsJapanese() const { return amCountryCode == 81; }
    bool IsChinese() const { return amCountryCode == 86; }

    // The language files present: the language file first, then its
    // translations by country code.
    std::vector<LanguageFile> GetLanguageFiles() const;
    // The position of the current language among GetLanguageFiles; -1 when
    // its file is not present.
    int GetLanguagePosition() const;
    // Switches to the language at that position of GetLanguageFiles: the
    // texts are loaded anew and its country code is stored for the next
    // start. False, and nothing changed, for a position outside the list or a
    // file that cannot be read.
    bool SetLanguage(int axPosition);
    // The code SetLanguage stored; axDefault when none (or no code) is stored.
    static uint16_t GetStoredCountryCode(uint16_t axDefault = 0);

    // Fills the list with the names of GetLanguageFiles and selects the
    // current language (none when its file is not present). Lives in
    // platform/util/ui.
    static void InitListBox(ListBox& rxList);

private:
    explicit Language(std::string axFile) : amFile(std::move(axFile)) {}

    std::string amFile;
    uint16_t amCountryCode = 0;
};
