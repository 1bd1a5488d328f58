#pragma once
// The database backup into one ".twbx" archive and its restore, and the
// import of text backups. One object serves one command: construct, call
// Backup, Restore or ImportTextBackup, destroy.
//
// The backup writes what the user may read, into a temporary file that
// replaces the chosen one only when the backup is complete. The restore
// recognises the file and asks its questions before anything changes; with
// "delete first" the deletion and the reading are one transaction, so an
// abort or a failure leaves the database as it was; keeping the present
// data, each object is stored in a savepoint of its own, so a bad object is
// the only one missing. Every command ends with a summary in the text window.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/util/TextFenster.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FileCustomerNames;
class Kunde;
class LockGuard;
class ObjectImportCheckInterface;
class XML;
class objectId;

class TransactionGuardSQL;

class BackupRestore
{
public:
    BackupRestore();
    ~BackupRestore();
    BackupRestore(const BackupRestore&) = delete;
    BackupRestore& operator=(const BackupRestore&) = delete;

    // Needs the right "TW_Database_Export": asks for the file and writes it.
    void Backup();
    // True when the file is complete; otherwise a file already there stays.
    bool WriteBackup(const std::string& rxPath);
    unsigned long CountBackupRows();

    // Need the right "TW_Database_Import".
    void Restore();
    void RestoreFile(const std::string& rxPath);
    void ImportTextBackup(const std::string& rxPath);

    // The lines of the last command's summary, as shown.
    const std::vector<String>& GetSummary() const { return amSummary; }
    // The error lines of the objects not restored.
    const TextFenster& GetMessages() const { return amMessages; }

private:
    struct GroupResult;
    struct Kept;

    bool HasRight(const char* pxRight, int axRefusal);
    bool WriteGroup(const std::string& rxName, ClassIDTYPE axClassID, GroupResult& rxResult);
    void BackUpObject(const boost::shared_ptr<objectId>& rxObject, GroupResult& rxResult);

    bool LoadArchive(const std::string& rxPath, std::string& rxError);
    void DeleteDatabaseContents(Kept& rxKept);
    void DeleteClassObjects(ClassIDTYPE axClassID, Kept& rxKept, std::set<std::string>& rxDeleted);
    // Jobs or standards: those whose customer the user may not read are kept
    // and stay hidden.
    void DeleteCustomerChildren(ClassIDTYPE axClassID, Kept& rxKept, std::set<std::string>& rxDeleted);
    // The rows of the class not in rxAll count among those that stay hidden.
    void DeleteLoaded(ClassIDTYPE axClassID, const std::vector<boost::shared_ptr<objectId>>& rxAll, Kept& rxKept,
                      std::set<std::string>& rxDeleted);
    // False when the user aborted.
    bool ReadBackup(bool axOneTransaction, const Kept& rxKept);
    bool ReadGroup(const std::string& rxName, ClassIDTYPE axClassID, bool axOneTransaction, const Kept& rxKept);
    // rxRefusedGroup: the recorded owner group the reading did not take.
    void StoreRestored(const boost::shared_ptr<objectId>& rxObject, ObjectImportCheckInterface* pxCheck,
                       const Kept& rxKept, const std::optional<std::string>& rxRefusedGroup);
    // True when the object is of a group the user may not write, or belongs
    // to a customer left out: it is named and not stored.
    bool LeaveOut(const boost::shared_ptr<objectId>& rxObject, const std::optional<std::string>& rxRefusedGroup);
    // A job whose customer was made while reading ("Default") gets the one
    // "Default" of its owner group, stored first; true when one was stored.
    bool StoreNewDefault(objectId& rxObject);
    void AddLine(const String& rxLine) { amSummary.push_back(rxLine); }
    // The open transaction ended: its objects count when it was committed.
    void CountPending(bool axCommitted);
    // Ends a transaction of the reading and counts what it committed.
    void EndWindow(TransactionGuardSQL& rxWindow, const std::string& rxGroup);
    void ShowSummary();
    // The one line of a full disk, naming what was not stored.
    static String DiskFullLine(const std::vector<String>& rxNames, bool axRestOfFile);

    std::map<std::string, bool> amSwitches;
    boost::shared_ptr<XML> pmDocument;
    unsigned long amTotal = 0;
    unsigned long amDone = 0;
    bool amImportOwnerGroup = true;
    TextFenster amMessages;

    std::vector<String> amSummary;
    // Restore counts, of what was committed; those of the open transaction
    // wait in the pending ones until it ends.
    unsigned long amDeleted = 0;
    unsigned long amStored = 0;
    std::vector<String> amRenamed;
    unsigned long amPendingStored = 0;
    std::vector<String> amPendingRenamed;
    std::vector<String> amNotStored;
    std::vector<String> amKeptLines;

    // What the restore left out, and what of it the file's names stand for.
    std::vector<String> amLeftOutLines;
    std::set<boost::shared_ptr<Kunde>> amLeftOutCustomers;
    std::unique_ptr<FileCustomerNames> pmFileNames;
    // The "Default" customer stored for each owner group.
    std::map<std::string, boost::shared_ptr<Kunde>> amDefaults;
    // Rows of groups the user may not read, or under a customer of such a
    // group, which a delete-first restore leaves as they are.
    unsigned long amStayedHidden = 0;
    // The locks of the jobs deleted first, held until the transaction ends.
    struct DeleteLock;
    std::vector<DeleteLock> amDeleteLocks;
    // A full disk stops the reading; what it left unstored, by name.
    bool amDiskFull = false;
    std::vector<String> amPendingNames;
    std::vector<String> amDiskFullNames;
};
