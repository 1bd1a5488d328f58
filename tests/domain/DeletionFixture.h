#pragma once
// Customers with stored jobs and standards, the state of every table to
// compare before and after a deletion, and application services that record
// what a deletion asks of the user interface.

#include "SettingsDatabase.h"

#include "domain/AppServices.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <strings.h>
#include <string>
#include <vector>

class AuftragId;
class Kunde;
class Standard;

class DeletionTest : public SettingsDatabaseTest
{
protected:
    void TearDown() override;

    static boost::shared_ptr<Kunde> StoredCustomer(const char* pxName);
    // Two series of samples, a window record of each editing mode; the
    // owner group is that of the job's information row.
    static boost::shared_ptr<AuftragId> StoredJob(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName,
                                                  const std::string& rxOwnerGroup = "");
    static boost::shared_ptr<Standard> StoredStandard(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName,
                                                      const std::string& rxOwnerGroup = "");
    // A fresh identity of a stored job, loaded from the database.
    static boost::shared_ptr<AuftragId> Reopened(int axJobID);

    // The row ids of every table, by table name.
    struct CaseBlind
    {
        bool operator()(const std::string& rxLeft, const std::string& rxRight) const
        {
            return strcasecmp(rxLeft.c_str(), rxRight.c_str()) < 0;
        }
    };
    using Tables = std::map<std::string, std::string, CaseBlind>;
    Tables TableRows() const;
    // Every table's rows with all their values.
    Tables TableContents() const;
    // Makes every delete from the table fail, until DropFailure.
    void FailDeletesFrom(const std::string& rxTable) const;
    void DropFailure() const;

private:
    // Each table's rows, by their ids where they have them (axWhole: by
    // all values), in one order.
    Tables Rows(bool axWhole) const;

    mutable std::string amFailingTable;
};

// Records each call; the probe, when set, adds what it sees at that moment.
class RecordingAppServices : public AppServices
{
public:
    boost::shared_ptr<AuftragId> GetCurrentJobId() override { return pmOpenJob; }
    void CloseJob() override;
    void ClearWindowList() override { Note("ClearWindowList"); }
    void RefreshControlPanel() override { Note("RefreshControlPanel"); }
    void RefreshTabBar() override { Note("RefreshTabBar"); }
    void UpdateMainWindowTitle() override { Note("UpdateMainWindowTitle"); }

    boost::shared_ptr<AuftragId> pmOpenJob;
    std::function<std::string()> amProbe;
    std::vector<std::string> amCalls;

private:
    void Note(const std::string& rxCall);
};
