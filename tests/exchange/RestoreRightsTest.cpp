// What a restore and an import do with the data of groups the user may not
// read or change, with jobs whose customer is missing, and with the locks of
// what a restore deletes.

#include "BackupFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/DatabaseStorage.h"
#include "exchange/backup/BackupRestore.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/KeyCode.h"
#include "platform/objdb/RowLocks.h"
#include "platform/storage/FileImporter.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include <map>
#include <optional>

namespace
{
const std::set<std::string> cgRights = {"TW_Database_Import", "TW_Database_Export"};

// A user who reads and writes the groups, and who knows which groups the
// other users (the owners of jobs) read.
class GroupUsers : public FixedAccessControl
{
public:
    GroupUsers(const char* pxUser, const std::vector<std::string>& rxGroups,
               std::map<std::string, std::vector<std::string>> axOthers = {})
        : FixedAccessControl(pxUser, rxGroups, rxGroups, cgRights), amOthers(std::move(axOthers))
    {
    }
    std::optional<std::vector<std::string>> GetReadableDataAccessGroupsOf(const std::string& rxUser) const override
    {
        const auto alFound = amOthers.find(rxUser);
        if (alFound != amOthers.end())
            return alFound->second;
        return FixedAccessControl::GetReadableDataAccessGroupsOf(rxUser);
    }

private:
    std::map<std::string, std::vector<std::string>> amOthers;
};

// A user who reads axRead and writes axWrite.
void As(const char* pxUser, std::vector<std::string> axRead, std::vector<std::string> axWrite)
{
    AccessControl::Install(
        boost::make_shared<FixedAccessControl>(pxUser, std::move(axRead), std::move(axWrite), cgRights));
}

void Install(const char* pxUser, const std::vector<std::string>& rxGroups,
             std::map<std::string, std::vector<std::string>> axOthers = {})
{
    AccessControl::Install(boost::make_shared<GroupUsers>(pxUser, rxGroups, std::move(axOthers)));
}

// A progress window that calls back when it shows a text.
class CallingDisplay : public ProgressDisplay
{
public:
    CallingDisplay(boost::shared_ptr<ProgressDisplay> axInner, boost::function<void(const std::string&)> axCall)
        : pmInner(std::move(axInner)), amCall(std::move(axCall))
    {
    }
    void Show() override { pmInner->Show(); }
    void Hide() override { pmInner->Hide(); }
    void SetText(const String& rxText) override
    {
        pmInner->SetText(rxText);
        amCall(rxText.ToStdString());
    }
    void SetFraction(double axFraction) override { pmInner->SetFraction(axFraction); }
    void SetColorChange(bool axOn) override { pmInner->SetColorChange(axOn); }
    bool Aborted() override { return pmInner->Aborted(); }

private:
    boost::shared_ptr<ProgressDisplay> pmInner;
    boost::function<void(const std::string&)> amCall;
};

class CallingDisplays : public RecordingVisualizerDisplays
{
public:
    explicit CallingDisplays(boost::function<void(const std::string&)> axCall) : amCall(std::move(axCall)) {}
    boost::shared_ptr<ProgressDisplay> CreateProgress(Window* pxParent, const String& rxTitle, const String& rxText,
                                                      bool axAbortButton) override
    {
        return boost::make_shared<CallingDisplay>(
            RecordingVisualizerDisplays::CreateProgress(pxParent, rxTitle, rxText, axAbortButton), amCall);
    }

private:
    boost::function<void(const std::string&)> amCall;
};
} // namespace

class RestoreRightsTest : public BackupTest
{
protected:
    // Group A: ACME with Std 1 and the job Red; group B: Beta with Std B and
    // the job Blue. Stored by a user of both groups; gives Beta.
    boost::shared_ptr<Kunde> StoreGroups()
    {
        Install("root", {"A", "B"});
        auto alAcme = GroupCustomer("ACME", "A");
        auto alBeta = GroupCustomer("Beta", "B");
        GroupStandard(alAcme, "Std 1", "A");
        GroupStandard(alBeta, "Std B", "B");
        GroupJob(alAcme, "Red", "A");
        GroupJob(alBeta, "Blue", "B");
        return alBeta;
    }
    // Every row of an object of group B, its ids included.
    std::multiset<std::string> RowsOfB() const
    {
        std::multiset<std::string> alRows;
        const CommittedView alView = Current();
        const auto Add = [&](const std::string& rxTable, const std::string& rxWhere) {
            const SQLResult alResult = alView.Rows("SELECT * FROM " + rxTable + " WHERE " + rxWhere);
            for (const SQLRow& rlRow : alResult.amRows)
            {
                std::string alText = rxTable + ":";
                for (const auto& rlValue : rlRow)
                    alText += rlValue.value_or("NULL") + ";";
                alRows.insert(alText);
            }
        };
        Add("ObjectInfo", "OwnerGroup = 'B'");
        for (const char* pxTable : {"Customer", "Job", "Measurement"})
            Add(pxTable, "ObjectInfoID IN (SELECT ID FROM ObjectInfo WHERE OwnerGroup = 'B')");
        return alRows;
    }
    // Names held twice where they are to be unique: customers by name; jobs
    // and standards by name, owner group and customer.
    std::string Doubles() const
    {
        const char* const clQueries[] = {
            "SELECT LOWER(o.Name) FROM Customer c JOIN ObjectInfo o ON o.ID = c.ObjectInfoID"
            " GROUP BY LOWER(o.Name) HAVING COUNT(*) > 1",
            "SELECT LOWER(o.Name) FROM Job j JOIN ObjectInfo o ON o.ID = j.ObjectInfoID"
            " GROUP BY LOWER(o.Name), o.OwnerGroup, j.CustomerID HAVING COUNT(*) > 1",
            "SELECT LOWER(o.Name) FROM Standard s JOIN SampleWithTolerance w ON w.ID = s.SampleWithToleranceID"
            " JOIN Measurement m ON m.ID = w.SampleID JOIN ObjectInfo o ON o.ID = m.ObjectInfoID"
            " GROUP BY LOWER(o.Name), o.OwnerGroup, s.CustomerID HAVING COUNT(*) > 1"};
        std::string alDoubles;
        for (const char* pxQuery : clQueries)
            for (const SQLRow& rlRow : Current().Rows(pxQuery).amRows)
                alDoubles += rlRow.at(0).value_or("NULL") + " ";
        return alDoubles;
    }
    // "<name>/<group>" of the customer of the job of that name and group.
    std::string CustomerOf(const char* pxJob, const char* pxGroup) const
    {
        return Current().Scalar("SELECT co.Name || '/' || co.OwnerGroup FROM Job j"
                                " JOIN ObjectInfo jo ON jo.ID = j.ObjectInfoID JOIN Customer c ON c.ID = j.CustomerID"
                                " JOIN ObjectInfo co ON co.ID = c.ObjectInfoID WHERE jo.Name = '" +
                                std::string(pxJob) + "' AND jo.OwnerGroup = '" + pxGroup + "'");
    }
    std::string Restore(const std::string& rxArchive, short axMode, bool axKeepOwners)
    {
        pmQuestions->amModes = {axMode};
        pmQuestions->amOwners = {axKeepOwners};
        BackupRestore alRestore;
        alRestore.RestoreFile(rxArchive);
        return Summary(alRestore.GetSummary());
    }
};

// A full backup of groups A and B restored by a user of group A: B's rows
// stay as they are, and no name is stored twice.
TEST_F(RestoreRightsTest, AUserOfOneGroupRestoresAFullBackupWithoutTouchingTheOther)
{
    StoreGroups();
    const std::string alArchive = amFolder.File("ab.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alArchive)) << Summary(alBackup.GetSummary());
    }
    ASSERT_EQ(CountOf(ReadFile(alArchive), "<Job>"), 2u);
    struct Case
    {
        const char* pmName;
        short amMode;
        bool amKeepOwners;
        std::vector<std::string> amShown;
        const char* pmAbsent;
    };
    const std::vector<Case> alCases = {
        {"delete first, owners kept", 1, true,
         {"Deleted: 3", "Left out: Beta (group B, which you may not change)", "Left out: Beta / Std B (group B",
          "Left out: Beta / Blue (group B", "Objects of groups you may not read, which stay as they were: 3"},
         "Beta (2)"},
        {"keep, owners kept", 2, true,
         {"Left out: Beta (group B, which you may not change)", "Left out: Beta / Blue (group B", "Red -> Red (2)"},
         "Beta (2)"},
        {"delete first, mine", 1, false,
         {"Deleted: 3", "Beta -> Beta (2)", "Objects of groups you may not read, which stay as they were: 3"}, "Left out"},
        {"keep, mine", 2, false, {"Beta -> Beta (2)", "Red -> Red (2)"}, "Left out"},
    };
    int alNumber = 0;
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        SwitchDatabase("case" + std::to_string(++alNumber) + ".db");
        StoreGroups();
        const auto alRowsOfB = RowsOfB();
        ASSERT_FALSE(alRowsOfB.empty());
        Install("ann", {"A"});
        const std::string alSummary = Restore(alArchive, rlCase.amMode, rlCase.amKeepOwners);
        EXPECT_EQ(RowsOfB(), alRowsOfB) << alSummary;
        EXPECT_EQ(Doubles(), "") << alSummary;
        for (const std::string& rlShown : rlCase.amShown)
            EXPECT_NE(alSummary.find(rlShown), std::string::npos) << rlShown << "\n" << alSummary;
        EXPECT_EQ(alSummary.find(rlCase.pmAbsent), std::string::npos) << alSummary;
        EXPECT_EQ(Current().Count("Job", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0) << alSummary;
        EXPECT_EQ(Current().Count("Standard", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0) << alSummary;
        // Group A's own data are back under their own customer.
        EXPECT_EQ(CustomerOf("Red", "A"), "ACME/A") << alSummary;
        if (!rlCase.amKeepOwners)
        {
            // B's data of the file became the user's, under the free name.
            EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Beta (2)' AND OwnerGroup = 'A'"), 1) << alSummary;
            EXPECT_EQ(CustomerOf("Blue", "B"), "Beta/B");
            EXPECT_EQ(CustomerOf("Blue", "A"), "Beta (2)/A") << alSummary;
        }
        else
            EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Blue'"), 1) << alSummary;
    }
}

// An import of exchange files by a user who writes group W but reads only A:
// names that objects of W hold are taken, and the import takes free ones.
TEST_F(RestoreRightsTest, AnExchangeImportOfAHiddenNameStoresItUnderAFreeName)
{
    StoreGroups();
    Install("root", {"A", "B", "W"});
    auto alAcme = GroupCustomer("Acme W", "W");
    GroupJob(alAcme, "Red", "W");
    GroupStandard(alAcme, "Std W", "W");
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{"A"}, std::vector<std::string>{"W", "A"}, cgRights));
    struct Case
    {
        const char* pmName;
        ClassIDTYPE amClass;
        std::string amFile;
        const char* pmStored;
    };
    auto alBeta = boost::make_shared<Kunde>();
    Fix(*alBeta, "Beta");
    auto alRed = FullJob(alAcme);
    auto alStandard = boost::make_shared<Standard>(alAcme);
    Fix(*alStandard, "Std W");
    const std::vector<Case> alCases = {
        {"a customer of group B's name", ClassIDs::Kunde, WriteFile("c.twcx", Exported({alBeta}, "Customers")),
         "Beta (2)"},
        {"a job of a name in group W", ClassIDs::AuftragId, WriteFile("j.twjx", Exported({alRed}, "Jobs")), "Red (2)"},
        {"a standard of a name in group W", ClassIDs::Standard,
         WriteFile("s.twsx", Exported({alStandard}, "Standards")), "Std W (2)"},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        FileImporter alImporter(rlCase.amClass);
        ASSERT_TRUE(alImporter.Import(rlCase.amFile));
        ASSERT_EQ(alImporter.GetObjects().size(), 1u);
        // The customer the user chose for the import.
        if (auto alJob = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[0]))
            alJob->SetKunde(alAcme);
        else if (auto alRead = boost::dynamic_pointer_cast<Standard>(alImporter.GetObjects()[0]))
            alRead->GetKundeLink().Set(alAcme);
        std::vector<String> alMessages;
        ASSERT_TRUE(DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, alMessages))
            << (alMessages.empty() ? "" : alMessages[0].ToStdString());
        EXPECT_EQ(alImporter.GetObjects()[0]->GetBezeichnung().ToStdString(), rlCase.pmStored);
        EXPECT_EQ(Current().Count("ObjectInfo", std::string("Name = '") + rlCase.pmStored + "'"), 1);
        EXPECT_EQ(Doubles(), "");
    }
    // A name the user reads is still refused: the data belong to that customer.
    auto alAcmeA = boost::make_shared<Kunde>();
    Fix(*alAcmeA, "ACME");
    std::vector<String> alMessages;
    EXPECT_FALSE(DatabaseStorage::StoreObjects({alAcmeA}, {}, alMessages));
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'ACME' OR Name LIKE 'ACME (%'"), 1);
}

// Jobs whose customer the file does not hold, of owners who each read only
// their own group: one "Default" per group, every job under it.
TEST_F(RestoreRightsTest, JobsWithoutTheirCustomerComeBackUnderOneDefaultPerGroup)
{
    const std::map<std::string, std::vector<std::string>> alOwners = {{"anna", {"A"}}, {"bert", {"B"}}};
    Install("root", {"A", "B"}, alOwners);
    auto alGone = GroupCustomer("Gone", "A");
    GroupJob(alGone, "J1", "A", "anna");
    GroupJob(alGone, "J2", "A", "anna");
    GroupJob(alGone, "J3", "B", "bert");
    std::string alArchive;
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(amFolder.File("gone.twbx")));
        alArchive = ReadFile(amFolder.File("gone.twbx"));
    }
    const std::size_t alFrom = alArchive.find("<Customer>");
    const std::size_t alTo = alArchive.find("</Customer>") + std::string("</Customer>").size();
    ASSERT_NE(alFrom, std::string::npos);
    alArchive.erase(alFrom, alTo - alFrom);
    const std::string alPath = WriteFile("without.twbx", alArchive);
    for (short alMode : {2, 1})
    {
        SCOPED_TRACE(alMode);
        SwitchDatabase("target" + std::to_string(alMode) + ".db");
        Install("root", {"A", "B"}, alOwners);
        const std::string alSummary = Restore(alPath, alMode, true);
        EXPECT_EQ(Current().Count("Job"), 3) << alSummary;
        EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Default'"), 2) << alSummary;
        EXPECT_EQ(CustomerOf("J1", "A"), "Default/A");
        EXPECT_EQ(CustomerOf("J2", "A"), "Default/A");
        EXPECT_EQ(CustomerOf("J3", "B"), "Default/B");
        EXPECT_NE(alSummary.find("Stored: 5"), std::string::npos) << alSummary;
    }
}

// What one import allows, two jobs of one name under two customers, a
// backup and a delete-first restore give back as it was.
TEST_F(RestoreRightsTest, OneJobNameUnderTwoCustomersComesBackUnchanged)
{
    auto alAcme = StoredCustomer("ACME");
    auto alBeta = StoredCustomer("Beta");
    for (const auto& rlCustomer : {alAcme, alBeta})
        ASSERT_EQ(FullJob(rlCustomer)->Store(), PT_OK);
    const auto alBefore = Contents();
    const std::string alPath = amFolder.File("two.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alPath));
    }
    const std::string alSummary = Restore(alPath, 1, true);
    EXPECT_EQ(Contents(), alBefore) << alSummary;
    EXPECT_EQ(alSummary.find("Renamed"), std::string::npos) << alSummary;
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Red'"), 2);
}

// Another workstation asks for the lock of a job that a delete-first restore
// has deleted: refused until the restore has ended; no lock row is left.
TEST_F(RestoreRightsTest, ADeleteFirstRestoreHoldsTheLocksOfWhatItDeletesToItsEnd)
{
    auto alAcme = StoredCustomer("ACME");
    auto alOld = FullJob(alAcme);
    alOld->SetBezeichnung(String("Old"));
    ASSERT_EQ(alOld->Store(), PT_OK);
    const std::string alPath = amFolder.File("locks.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alPath));
    }
    const int alOldID = alOld->GetDbId("Job");
    const std::string alDatabase = amFolder.File(amDatabase);
    RowLocks alOther(alDatabase, TestServerDatabase(alDatabase), 1000);
    std::vector<std::string> alRefusals;
    int alAsked = 0;
    InstallDisplays(boost::make_shared<CallingDisplays>([&](const std::string& rxText) {
        if (rxText.find("Old") == std::string::npos)
            return;
        ++alAsked;
        if (alOther.Lock("Job", {alOldID}))
        {
            alRefusals.push_back("granted while " + rxText + " is read");
            alOther.UnLock("Job", {alOldID});
        }
    }));
    const std::string alSummary = Restore(alPath, 1, true);
    EXPECT_GT(alAsked, 0) << alSummary;
    EXPECT_TRUE(alRefusals.empty()) << alRefusals.front();
    EXPECT_NE(alSummary.find("Deleted: 2"), std::string::npos) << alSummary;
    // Ended: the lock is free, and no lock row names a missing job.
    EXPECT_TRUE(alOther.Lock("Job", {alOldID}));
    alOther.UnLock("Job", {alOldID});
    const CommittedView alLocks(TestServer().empty() ? LockFilePath(alDatabase) : alDatabase);
    for (const SQLRow& rlRow : alLocks.Rows("SELECT RowID FROM RowLock WHERE TableName = 'Job'").amRows)
        EXPECT_EQ(Current().Count("Job", "ID = " + rlRow.at(0).value_or("0")), 1) << rlRow.at(0).value_or("");
}

// A job and a standard of group A whose customer is of group B, which the
// user of A may not read: a delete-first restore keeps them as they are and
// counts them with the rows of B, naming neither; keeping the present data,
// the file's copies are left out with their customer. Either way the restore
// goes on.
TEST_F(RestoreRightsTest, AJobAndAStandardWhoseCustomerTheUserMayNotReadStayAsTheyAre)
{
    const auto StoreData = [this] {
        auto alBeta = StoreGroups();
        GroupStandard(alBeta, "Std A", "A");
        GroupJob(alBeta, "Green", "A");
    };
    StoreData();
    const std::string alArchive = amFolder.File("green.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alArchive)) << Summary(alBackup.GetSummary());
    }
    struct Case
    {
        short amMode;
        std::vector<const char*> amShown;
        std::vector<const char*> amAbsent;
    };
    const Case clCases[] = {
        {1,
         {"Deleted: 3", "Left out: Beta (group B, which you may not change)",
          "Objects of groups you may not read, which stay as they were: 5"},
         {"Kept", "Green", "Std A"}},
        {2,
         {"Left out: Beta (group B, which you may not change)", "Left out: Beta / Std A (its customer is left out)",
          "Left out: Beta / Green (its customer is left out)"},
         {"Kept"}},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amMode);
        SwitchDatabase("mode" + std::to_string(rlCase.amMode) + ".db");
        StoreData();
        const auto alRowsOfB = RowsOfB();
        const auto alBefore = Contents();
        Install("ann", {"A"});
        const std::string alSummary = Restore(alArchive, rlCase.amMode, true);
        for (const char* pxShown : rlCase.amShown)
            EXPECT_NE(alSummary.find(pxShown), std::string::npos) << pxShown << "\n" << alSummary;
        for (const char* pxAbsent : rlCase.amAbsent)
            EXPECT_EQ(alSummary.find(pxAbsent), std::string::npos) << pxAbsent << "\n" << alSummary;
        EXPECT_EQ(alSummary.find("as it was"), std::string::npos) << alSummary;
        EXPECT_EQ(RowsOfB(), alRowsOfB) << alSummary;
        EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Std A'"), 1) << alSummary;
        EXPECT_EQ(CustomerOf("Green", "A"), "Beta/B");
        EXPECT_EQ(Doubles(), "") << alSummary;
        if (rlCase.amMode == 1)
        {
            EXPECT_EQ(Contents(), alBefore) << "all comes back as it was";
        }
    }
}

// The site of the README: anna writes "lab", the administrator reads "lab"
// and "qc" and writes no group, quinn writes "qc". What the administrator
// stores under anna's customer is of no group, yet out of quinn's view. His
// backup leaves it out and his delete-first restore leaves it as it is; each
// summary counts it with anna's customer and names none of them.
TEST_F(RestoreRightsTest, WhatLiesUnderACustomerTheUserMayNotReadIsCountedButNotNamed)
{
    As("anna", {}, {"lab"});
    auto alLab = GroupCustomer("Lab customer", "lab");
    As("admin", {"lab", "qc"}, {});
    GroupJob(alLab, "Imported into lab", "", "admin");
    GroupStandard(alLab, "Lab standard", "");
    As("quinn", {}, {"qc"});
    GroupJob(GroupCustomer("QC customer", "qc"), "QC job", "qc", "quinn");
    ASSERT_EQ(Current().Count("ObjectInfo", "Name IN ('Imported into lab', 'Lab standard')"
                                            " AND (OwnerGroup IS NULL OR OwnerGroup = '')"),
              2)
        << "of no group";
    const std::vector<const char*> clHidden = {"Lab customer", "Imported into lab", "Lab standard", "Kept"};
    const auto lExpectNoneNamed = [&](const std::string& rxText, const std::string& rxWhat) {
        for (const char* pxName : clHidden)
            EXPECT_EQ(rxText.find(pxName), std::string::npos) << pxName << " in " << rxWhat << "\n" << rxText;
    };
    const std::string clCounted = "Objects of groups you may not read, or under a customer of such a group, left out: ";
    const std::string clReadableOnly = "Only the data of groups you may read are in the backup.";
    const struct
    {
        const char* pmUser;
        bool amByObject;
        std::vector<std::string> amRead;
        std::vector<std::string> amWrite;
        std::vector<std::string> amShown;
        std::vector<std::string> amAbsent;
    } clBackups[] = {
        {"admin", false, {"lab", "qc"}, {}, {"Customers: 2", "Standards: 1", "Jobs: 2", clReadableOnly}, {clCounted}},
        {"quinn, object by object", true, {}, {"qc"},
         {"Customers: 1", "Standards: 0", "Jobs: 1", clCounted + "3\n"}, {clReadableOnly}},
        {"quinn", false, {}, {"qc"}, {"Customers: 1", "Standards: 0", "Jobs: 1", clCounted + "3\n"}, {clReadableOnly}},
    };
    const std::string alArchive = amFolder.File("quinn.twbx");
    for (const auto& rlBackup : clBackups)
    {
        SCOPED_TRACE(rlBackup.pmUser);
        As(rlBackup.pmUser, rlBackup.amRead, rlBackup.amWrite);
        BackupRestore alBackup;
        {
            std::optional<HeldShiftAndCtrl> alKeys;
            if (rlBackup.amByObject)
                alKeys.emplace();
            ASSERT_EQ(AreLeftShiftAndCtrlDown(), rlBackup.amByObject);
            ASSERT_TRUE(alBackup.WriteBackup(alArchive)) << Summary(alBackup.GetSummary());
        }
        const std::string alSummary = Summary(alBackup.GetSummary());
        for (const std::string& rlShown : rlBackup.amShown)
            EXPECT_NE(alSummary.find(rlShown), std::string::npos) << rlShown << "\n" << alSummary;
        for (const std::string& rlAbsent : rlBackup.amAbsent)
            EXPECT_EQ(alSummary.find(rlAbsent), std::string::npos) << rlAbsent << "\n" << alSummary;
        lExpectNoneNamed(alSummary, "the backup's summary");
    }
    // quinn's own backup, the last written.
    lExpectNoneNamed(ReadFile(alArchive), "the archive");
    const auto alBefore = Contents();
    const std::string alSummary = Restore(alArchive, 1, true);
    EXPECT_NE(alSummary.find("Deleted: 2"), std::string::npos) << alSummary;
    EXPECT_NE(alSummary.find("Stored: 2"), std::string::npos) << alSummary;
    EXPECT_NE(alSummary.find("Objects of groups you may not read, which stay as they were: 3\n"), std::string::npos)
        << alSummary;
    lExpectNoneNamed(alSummary, "the restore's summary");
    EXPECT_EQ(Contents(), alBefore) << "what he may not see stays, and his own comes back";
}

// Two jobs and two standards of one name under one customer, one of no
// group and in the backup, one of "lab", which the restoring user reads but
// may not change. A delete-first restore tells the rows apart: what it
// deleted comes back, and "Kept" names the rows of lab, which stay, by their
// group.
TEST_F(RestoreRightsTest, AKeptRowOfOneNameDoesNotKeepOutTheBackupsObjectOfThatName)
{
    As("anna", {}, {"lab"});
    auto alShared = GroupCustomer("Shared", "");
    GroupJob(alShared, "Red", "", "anna");
    GroupStandard(alShared, "Std", "");
    const std::string alArchive = amFolder.File("groupless.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alArchive)) << Summary(alBackup.GetSummary());
    }
    GroupJob(alShared, "Red", "lab", "anna");
    GroupStandard(alShared, "Std", "lab");
    const auto alBefore = Contents();
    const auto lRowsOf = [this](const char* pxGroup) {
        return Current().Rows(std::string("SELECT o.ID, o.Name FROM ObjectInfo o WHERE o.OwnerGroup = '") + pxGroup +
                              "' ORDER BY o.ID").amRows;
    };
    const auto alLabRows = lRowsOf("lab");
    ASSERT_EQ(alLabRows.size(), 2u);

    As("admin", {"lab"}, {"qc"});
    const std::string alSummary = Restore(alArchive, 1, true);
    EXPECT_EQ(Contents(), alBefore) << "what was deleted is back, and lab's rows stayed\n" << alSummary;
    EXPECT_EQ(lRowsOf("lab"), alLabRows) << "lab's rows are the same rows\n" << alSummary;
    EXPECT_EQ(Doubles(), "") << alSummary;
    EXPECT_NE(alSummary.find("Deleted: 2\n"), std::string::npos) << alSummary;
    EXPECT_NE(alSummary.find("Stored: 2\n"), std::string::npos) << alSummary;
    EXPECT_EQ(alSummary.find("Renamed"), std::string::npos) << alSummary;
    // One line for each row that stayed: the two of lab and their customer.
    EXPECT_EQ(CountOf(alSummary, "Kept: "), 3u) << alSummary;
    for (const char* pxKept : {"Kept: Shared / Red (group lab, which you may not change)\n",
                               "Kept: Shared / Std (group lab, which you may not change)\n",
                               "Kept: Shared (used by data that stay)\n"})
        EXPECT_EQ(CountOf(alSummary, pxKept), 1u) << pxKept << "\n" << alSummary;
    EXPECT_EQ(CustomerOf("Red", ""), "Shared/");
    EXPECT_EQ(CustomerOf("Red", "lab"), "Shared/");
}
