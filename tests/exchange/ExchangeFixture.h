#pragma once
// A fresh database with the exchange classes registered, and helpers to
// write and read exchange documents.

#include "tests/domain/SettingsDatabase.h"

#include "platform/objdb/objectId.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class AuftragId;
class Kunde;
class XML;

class ExchangeTest : public SettingsDatabaseTest
{
protected:
    void SetUp() override;

    // The document "Jobs" (or another name) as written by rxWrite.
    static std::string Written(const boost::function<void(XML&)>& rxWrite, const std::string& rxName = "Jobs");
    // An exchange file of the objects, through their storages.
    static std::string Exported(const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                const std::string& rxName = "Jobs");
    std::string WriteFile(const std::string& rxName, const std::string& rxText) const;

    boost::shared_ptr<Kunde> StoredCustomer(const std::string& rxName) const;
    // A job of every part: two series (one with two samples), windows of
    // both modes, settings with three displays, a filter, a paper white;
    // every date and owner fixed.
    static boost::shared_ptr<AuftragId> FullJob(const boost::shared_ptr<Kunde>& rxCustomer);
    static void Fix(objectId& rxObject, const char* pxName);

    // Rows of every table.
    std::map<std::string, int> RowCounts() const;
};
