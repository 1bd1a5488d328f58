/*
 * Looks up built-in texts by number in two constant tables: button captions 1 to 7 by primary
 * language, and a few messages in English only. The tables are built on first use and not changed
 * afterwards, so lookups need no lock.
 */
#include "driver/DriverStringTable.h"

#include <array>
#include <map>

namespace
{
using Captions = std::array<const char*, 7>;

// Button captions 1-7 (OK, Cancel, Abort, Retry, Ignore, Yes, No) by
// primary language.
const std::map<unsigned, Captions>& ButtonCaptions()
{
    static const std::map<unsigned, Captions> agCaptions = {
        {0x09, {"&OK", "&Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"}},
        {0x07, {"OK", "Abbrechen", "Abbrechen", "Retry", "Ignore", "Ja", "Nein"}},
        {0x0C, {"OK", "Annuler", "Abandonner", "Retry", "Ignore", "Oui", "Non"}},
        {0x0A, {"OK", "Cancelar", "Anular", "Retry", "Ignore", "Sí", "No"}},
        {0x10, {"OK", "Annulla", "Interrompi", "Retry", "Ignore", "Sì", "No"}},
        {0x16, {"OK", "Cancelar", "Abortar", "Retry", "Ignore", "Sim", "Não"}},
        {0x11, {"&OK", "キャンセル", "中止", "Retry", "Ignore", "はい", "いいえ"}},
        {0x04, {"确定", "取消", "放弃", "Retry", "Ignore", "是", "否"}},
    };
    return agCaptions;
}

// Texts that exist in English only.
const std::map<int, const char*>& EnglishTexts()
{
    static const std::map<int, const char*> agTexts = {
        {12, "Measurement Condition is incorrect.\nPlease move the Measurement Condition Switch to "
             "the \"M1\" position."},
        {15, "Measurement Condition is incorrect.\nPlease move the Measurement Condition Switch to "
             "the \"M0/M2/M3\" position."},
        {74, "Sending Job..."},
    };
    return agTexts;
}
} // namespace

std::string StringTableText(int axNumber, unsigned axPrimaryLanguage)
{
    if (axNumber >= 1 && axNumber <= 7)
    {
        const auto& rlTables = ButtonCaptions();
        auto alTable = rlTables.find(axPrimaryLanguage);
        // An unlisted language falls back to 0x09, which must therefore stay in the table.
        if (alTable == rlTables.end())
            alTable = rlTables.find(0x09);
        // Numbers start at 1 and the array at 0: number 6 in language 0x07 reads index 5, "Ja".
        return alTable->second[std::size_t(axNumber - 1)];
    }
    // The language plays no part here; a number in neither table, zero and negatives included,
    // gives an empty string.
    auto alText = EnglishTexts().find(axNumber);
    return alText == EnglishTexts().end() ? std::string() : alText->second;
}
