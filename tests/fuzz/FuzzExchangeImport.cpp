// The exchange import into a scratch database: a file of customers,
// standards or jobs (the first byte chooses) reads whole or fails with a
// message and no objects, and reading writes no row; what was read is stored
// in one transaction (standards and jobs for one stored customer), and a
// store that fails leaves no row behind.
#include "FuzzCheck.h"

#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/DatabaseStorage.h"
#include "exchange/ExchangeRegistration.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objdb/DBServer.h"
#include "platform/storage/FileImporter.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <sqlite3.h>

#include <cstdint>
#include <map>

namespace
{
std::string DatabasePath()
{
    return FuzzFolder::Path() + "/scratch.db";
}

// Rows of every table, through a connection of its own.
std::map<std::string, long long> RowCounts()
{
    sqlite3* plDatabase = nullptr;
    FUZZ_CHECK(sqlite3_open_v2(DatabasePath().c_str(), &plDatabase, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    std::vector<std::string> alTables;
    sqlite3_exec(
        plDatabase, "SELECT name FROM sqlite_master WHERE type = 'table'",
        [](void* pxTables, int, char** pxValues, char**) {
            static_cast<std::vector<std::string>*>(pxTables)->push_back(pxValues[0]);
            return 0;
        },
        &alTables, nullptr);
    std::map<std::string, long long> alCounts;
    for (const std::string& rlTable : alTables)
    {
        sqlite3_stmt* plQuery = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(plDatabase, ("SELECT count(*) FROM \"" + rlTable + "\"").c_str(), -1, &plQuery,
                                      nullptr) == SQLITE_OK);
        FUZZ_CHECK(sqlite3_step(plQuery) == SQLITE_ROW);
        alCounts[rlTable] = sqlite3_column_int64(plQuery, 0);
        sqlite3_finalize(plQuery);
    }
    sqlite3_close(plDatabase);
    return alCounts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    static const boost::shared_ptr<Kunde> clCustomer = [] {
        RegisterDatabaseClasses();
        RegisterExchangeClasses();
        DBServer::Open(DatabasePath());
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String("Fuzz customer"));
        FUZZ_CHECK(alCustomer->Store() == PT_OK);
        return alCustomer;
    }();
    if (axSize == 0)
        return 0;
    const ClassIDTYPE agClasses[] = {ClassIDs::Kunde, ClassIDs::Standard, ClassIDs::AuftragId};
    const ClassIDTYPE alClass = agClasses[pxData[0] % 3];
    const std::string alPath = FuzzFolder::Write("input.twx", pxData + 1, axSize - 1);
    const std::map<std::string, long long> alBefore = RowCounts();
    FileImporter alImporter(alClass);
    if (!alImporter.Import(alPath))
    {
        FUZZ_CHECK(alImporter.GetObjects().empty());
        FUZZ_CHECK(alImporter.GetMessages().size() == 1);
        FUZZ_CHECK(RowCounts() == alBefore);
        return 0;
    }
    FUZZ_CHECK(RowCounts() == alBefore);
    for (const boost::shared_ptr<objectId>& rlObject : alImporter.GetObjects())
    {
        if (auto alStandard = boost::dynamic_pointer_cast<Standard>(rlObject))
            alStandard->GetKundeLink().Set(clCustomer);
        else if (auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject))
            alJob->GetKundeLink().Set(clCustomer);
    }
    std::vector<String> alMessages;
    if (!DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, alMessages))
        FUZZ_CHECK(RowCounts() == alBefore);
    return 0;
}
