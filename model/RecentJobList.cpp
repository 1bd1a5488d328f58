/*
 * Moves a list of job ids between memory and the user settings. Load replaces the list in memory,
 * Add changes memory only, and Store alone writes, so a job added is remembered only once Store
 * has run. Load and Store both do nothing to the settings without a database id.
 */
#include "model/RecentJobList.h"

#include "domain/AuftragId.h"
#include "platform/base/NumberText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/TableInfos.h"
#include "platform/util/UserConfig.h"

#include <algorithm>
#include <string>

namespace
{
const String cgGroup("Recent Projects");

String Key(const std::string& rxDatabase, size_t axPos)
{
    return String(rxDatabase + "-" + std::to_string(axPos));
}
} // namespace

RecentJobList::RecentJobList()
{
    Load();
}

void RecentJobList::Load()
{
    amIds.clear();
    const std::string alDatabase = DBServer::GetDBIdString();
    Config* plConfig = UserConfig::Instance();
    // Without a database there is no list of its own.
    if (alDatabase.empty() || !plConfig)
        return;
    for (size_t n = 0;; ++n)
    {
        // Positions must run without a gap: with keys 0, 1 and 3 the missing 2 reads as "0" and
        // ends the loop. The upper bound lets the value fit an int.
        const std::optional<long long> alValue =
            NumberText::ToInt(plConfig->ReadKey(cgGroup, Key(alDatabase, n), String("0")).ToStdString());
        if (!alValue || *alValue <= 0 || *alValue > 0x7FFFFFFF)
            break;
        // An id repeated by hand is listed once.
        if (std::find(amIds.begin(), amIds.end(), int(*alValue)) == amIds.end())
            amIds.push_back(int(*alValue));
    }
}

void RecentJobList::Add(const boost::shared_ptr<AuftragId>& rxJob)
{
    if (!rxJob)
        return;
    // An id of 0 or less is kept out, since Load would stop there and lose the entries behind it.
    const int alId = rxJob->GetDbId(TableInfos::GetTableName(AuftragId::ClassID));
    if (alId <= 0)
        return;
    // Erasing first moves a known id: 5, 7, 9 with 9 added becomes 9, 5, 7.
    amIds.erase(std::remove(amIds.begin(), amIds.end(), alId), amIds.end());
    amIds.push_front(alId);
}

void RecentJobList::Store()
{
    const std::string alDatabase = DBServer::GetDBIdString();
    Config* plConfig = UserConfig::Instance();
    if (alDatabase.empty() || !plConfig)
        return;
    const String alPrefix(alDatabase + "-");
    // Without this, a shorter list would leave old higher positions for Load to read back.
    plConfig->RemoveKeys(cgGroup, [&](const String& rxKey) { return rxKey.ToStdString().rfind(alPrefix.ToStdString(), 0) == 0; });
    if (amIds.size() > MaxEntries)
        amIds.resize(MaxEntries);
    for (size_t p = 0; p < amIds.size(); ++p)
        plConfig->WriteKey(cgGroup, Key(alDatabase, p), String(amIds[p]));
}
