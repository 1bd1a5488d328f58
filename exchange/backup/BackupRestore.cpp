/*
 * Saves customers, standards and jobs to one XML archive, restores such an archive, and imports
 * text backups. Customers come first in each of these, because standards and jobs refer to them. A
 * restore either empties the database and reads the archive in one transaction, so that a failure
 * brings the old contents back, or adds to the database in a row of smaller transactions whose
 * committed part stays. What happens to an object goes to lists and counters that end up in a
 * summary window; stored objects count only once their transaction has committed.
 */
#include "exchange/backup/BackupRestore.h"

#include "exchange/BackupGroups.h"
#include "exchange/CustomerStorages.h"
#include "exchange/backup/RestoreQuestions.h"
#include "exchange/backup/TextBackupReader.h"

#include "domain/AppServices.h"
#include "domain/CustomerQuery.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "model/CommandRights.h"
#include "platform/base/AccessControl.h"
#include "platform/base/StoredText.h"
#include "platform/base/Assertion.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/KeyCode.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SavepointGuardSQL.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objdb/UseFacadeOnly.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/storage/ObjectStorages.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/storage/XMLNodeGuard.h"
#include "platform/users/AccessRights.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/AppName.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/ProgressListener.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"
#include "platform/util/XML.h"
#include "platform/util/XMLException.h"
#include "sql/KundeSQL.h"
#include "sql/ObjectImportCheck.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <type_traits>
#include <exception>
#include <functional>

namespace
{
const char* const cgFile = "BackupRestore";
const char* const cgExtension = "twbx";
// 512 * 1024 bytes of the archive: how far reading may advance before ReadGroup commits and opens
// the next transaction.
const unsigned long long cgWindowBytes = 524288;

// Texts of our own in "MyAppDBBackup".
enum SummaryText
{
    // The values are indexes into the text segment, passed to DBText, so they are tied to the
    // numbering of the texts and not to the order of this list.
    tWritten = 30,
    tCustomers = 31,
    tStandards = 32,
    tJobs = 33,
    tReadableOnly = 34,
    tBackupAborted = 35,
    tBackupFailed = 36,
    tLeftOut = 37,
    tRestoreOf = 38,
    tDeleted = 39,
    tStored = 40,
    tRenamed = 41,
    tNotStored = 42,
    tKept = 43,
    tNotABackup = 44,
    tRestoreAbortedAsBefore = 45,
    tRestoreFailedAsBefore = 46,
    tLocked = 47,
    tNotWriteable = 48,
    tInUse = 49,
    tStoredAlready = 50,
    tNoExportRight = 51,
    tNoImportRight = 52,
    tRestoreAbortedKept = 53,
    tNameTaken = 54,
    tRestoreIncompleteAsBefore = 55,
    tGroupNotWriteable = 56,
    tCustomerLeftOut = 57,
    tStayedHidden = 58,
    tDiskFull = 59,
    tAndTheRest = 60,
    tWholeBackup = 61,
    tRecordsLeftOut = 64,
    tNoTextBackup = 65,
    tHiddenLeftOut = 66,
};

String DBText(int axIndex)
{
    return TextSegment("MyAppDBBackup")[axIndex];
}

String BackupText(int axIndex)
{
    return TextSegment("TWAppDBBackup")[axIndex];
}

String Of(const std::string& rxText)
{
    return String(rxText);
}

String Count(unsigned long axCount)
{
    return String(axCount);
}

// " (group B, which you may not change)"
String GroupRefusal(const std::string& rxGroup)
{
    // The 7 is the length of "%GROUP%". The first placeholder is replaced, and a text without one
    // is used as it stands.
    std::string alText = DBText(tGroupNotWriteable).ToStdString();
    if (const std::size_t alAt = alText.find("%GROUP%"); alAt != std::string::npos)
        alText.replace(alAt, 7, rxGroup);
    return Of(alText);
}

// False for a record of a group the user may not change: the import leaves
// it out, names it, and reads on.
bool MayStoreInItsGroup(const objectId& rxObject)
{
    return AccessControl::Get().CanWrite(rxObject.GetOwnerGroup());
}

// The file dialog of the archive: its title, extension and filter.
FileDialog ArchiveDialog(long axStyle, const String& rxTitle)
{
    FileDialog alDialog(RegisterTopWindow::GetActiveTopWindow(), axStyle);
    alDialog.SetText(rxTitle);
    alDialog.SetDefaultExt(cgExtension);
    const String alFilter = BackupText(0) + String(" (*.twbx)");
    alDialog.AddFilter(alFilter, "*.twbx");
    alDialog.SetCurFilter(alFilter);
    return alDialog;
}

// The counter of written objects whose every tenth names its object; it
// lives as long as the program.
unsigned long agProgressCounter = 0;

// What is written while one lives is taken back from the document unless
// it is kept: an object that fails part-way leaves nothing of itself.
class HeldPart
{
public:
    // From here until Keep, what is written to the document counts as one part that can be dropped
    // again.
    explicit HeldPart(XML& rxDocument) : rmDocument(rxDocument) { rmDocument.BeginPart(); }
    ~HeldPart()
    {
        if (amHeld)
            rmDocument.DropPart();
    }
    HeldPart(const HeldPart&) = delete;
    HeldPart& operator=(const HeldPart&) = delete;
    void Keep()
    {
        // Cleared before the call, so that the destructor does not drop the part as well.
        amHeld = false;
        rmDocument.KeepPart();
    }

private:
    XML& rmDocument;
    bool amHeld = true;
};

bool UserAborted()
{
    // Without a listener there is nobody to abort, so the answer is false.
    boost::shared_ptr<ProgressListener> plListener = CurrentWaitVisualizer::Get();
    return plListener && plListener->Aborted();
}

// The customer's name of a standard or a job; empty for a customer.
std::string CustomerName(objectId& rxObject)
{
    // The cast decides: standards and jobs reach their customer in different ways, and another
    // kind of object, or one without a customer, gives an empty name.
    boost::shared_ptr<Kunde> plCustomer;
    if (auto* plStandard = dynamic_cast<Standard*>(&rxObject))
        plCustomer = plStandard->GetKundeLink().Get();
    else if (auto* plJob = dynamic_cast<AuftragId*>(&rxObject))
        plCustomer = plJob->GetKunde();
    return plCustomer ? plCustomer->GetBezeichnung().ToStdString() : std::string();
}

// What a row is known by across the archive and the database: a customer by
// its name, a standard or a job by its name, customer and owner group, which
// no two rows of the class share.
std::string Key(ClassIDTYPE axClassID, const std::string& rxCustomer, const std::string& rxName,
                const std::string& rxOwnerGroup)
{
    // The separator keeps neighbouring parts apart: without it, name "ab" with customer "c" and
    // name "a" with customer "bc" would give the same key.
    std::string alKey = std::to_string(axClassID) + "\x1f" + rxName;
    if (axClassID != ClassIDs::Kunde)
        alKey += "\x1f" + rxCustomer + "\x1f" + rxOwnerGroup;
    return alKey;
}

// Both sides must build their keys the same way: DeleteLoaded makes them from the rows that stay,
// StoreRestored from the objects of the file.
std::string Key(ClassIDTYPE axClassID, objectId& rxObject)
{
    return Key(axClassID, CustomerName(rxObject), rxObject.GetBezeichnung().ToStdString(), rxObject.GetOwnerGroup());
}

// While one lives with axQuick, the commits of the reading's transactions
// wait for no disk flush, and what undoes an object's savepoint (the pages
// of one object) stays in memory; Finish, after the last, brings the
// commits to the disk and the settings back. A killed process loses none
// either way.
class QuickWindows
{
public:
    explicit QuickWindows(bool axQuick) : amQuick(axQuick)
    {
        if (!amQuick)
            return;
        // Finish undoes these two settings, and with them unchanged in the slow case amQuick false
        // makes Finish do nothing.
        DBServer::SetCommitsWaitForDisk(false);
        DBServer::SetUndoInMemory(true);
    }
    // Reached with the settings still changed when reading ends by an exception. A destructor must
    // not throw, so a failure to set them back is swallowed.
    ~QuickWindows()
    {
        try
        {
            Finish();
        }
        catch (const std::exception&)
        {
            // The connection is gone or failing: nothing commits through it.
        }
    }
    QuickWindows(const QuickWindows&) = delete;
    QuickWindows& operator=(const QuickWindows&) = delete;
    void Finish()
    {
        if (!amQuick)
            return;
        // Cleared first, so the destructor does not repeat the work after an ordinary Finish.
        amQuick = false;
        DBServer::SetCommitsWaitForDisk(true);
        DBServer::SetUndoInMemory(false);
    }

private:
    bool amQuick;
};

// Reads "Customer / Name" for a standard or job, and the plain name where there is no customer.
String Named(objectId& rxObject)
{
    const std::string alCustomer = CustomerName(rxObject);
    return alCustomer.empty() ? rxObject.GetBezeichnung() : Of(alCustomer + " / ") + rxObject.GetBezeichnung();
}

// The list comes back even when rxError is set, so callers have to look at the error before they
// rely on it.
std::vector<boost::shared_ptr<objectId>> AllOf(ClassIDTYPE axClassID, bool axFacadeOnly, int& rxError)
{
    std::vector<boost::shared_ptr<objectId>> alObjects;
    rxError = DB::Instance().GetAllCurrentObjects(alObjects, axClassID, axFacadeOnly);
    return alObjects;
}

// Loads through rxLoad, which answers how many it loaded, what the user may
// read of the class (its query keeps to the groups he may read, and to
// customers he may read), and answers how many rows of the class's table that
// leaves out, counted in the same read.
unsigned long LeftOutOfLoad(ClassIDTYPE axClassID, const std::function<std::size_t()>& rxLoad)
{
    // Count and load share one read transaction, so rows added or removed by others in between do
    // not distort the difference. With 120 rows and 112 loaded the answer is 8; should more be
    // loaded than counted it is 0, where an unsigned subtraction would wrap around.
    TransactionGuardSQL alRead{TransactionGuardSQL::ForReading()};
    const unsigned long alRows = SQLHelperCommands::GetNumberOfRows({TableInfos::GetTableName(axClassID)});
    const std::size_t alLoaded = rxLoad();
    return alRows > alLoaded ? alRows - alLoaded : 0;
}

void DeleteObjectList(ClassIDTYPE axClassID, const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    // Without objects there are no ids to name, so no SQL is made. Otherwise the ids are joined
    // into one list and the rows go in a single call.
    if (rxObjects.empty())
        return;
    std::string alIDs;
    const std::string alTable = TableInfos::GetTableName(axClassID);
    for (const auto& rlObject : rxObjects)
        SQLHelperCommands::ConcatIDs(rlObject->GetDbId(alTable), alIDs);
    SQLFactory::Instance().CreateSQL(axClassID, nullptr)->DeleteByIDs("ID", alIDs);
}
} // namespace

// What WriteGroup and BackUpObject note about one class of objects; WriteBackup keeps three of
// them and turns them into lines of the summary.
struct BackupRestore::GroupResult
{
    String amTitle;
    unsigned long amWritten = 0;
    std::vector<String> amLeftOut;
    // Rows the user may not read, or whose customer he may not read: left
    // out, counted, not named.
    unsigned long amHidden = 0;
};

// Filled while deleting and consulted while storing, so that the file's copy of a row that stayed
// is not stored beside it.
struct BackupRestore::Kept
{
    // Keys of the rows that stay.
    std::set<std::string> amKeys;
};

// The guard was made on the object, so the object stands first: members are destroyed in reverse
// order and the guard goes before what it refers to.
struct BackupRestore::DeleteLock
{
    boost::shared_ptr<objectId> pmObject;
    std::unique_ptr<LockGuard> pmGuard;
};

BackupRestore::BackupRestore() : amMessages(nullptr, String(), 600, 440)
{
}

// Defined here because DeleteLock is complete only in this file, and destroying the locks needs
// the whole type. The locks are released before the document goes.
BackupRestore::~BackupRestore()
{
    amDeleteLocks.clear();
    pmDocument.reset();
    amSwitches.clear();
}

bool BackupRestore::HasRight(const char* pxRight, int axRefusal)
{
    return CommandRights::HasRightOrRefuse(pxRight, DBText(axRefusal));
}

// ---- Backup ----

void BackupRestore::Backup()
{
    if (!HasRight("TW_Database_Export", tNoExportRight))
        return;
    FileDialog alDialog = ArchiveDialog(FILEDIALOG_SAVE, DBText(1));
    alDialog.SetPath("dbtw." + alDialog.GetDefaultExt());
    if (alDialog.Execute() == 0)
        return;
    WriteBackup(alDialog.GetPath());
}

// The total for the progress display, taken over the three tables that the three groups are
// written from.
unsigned long BackupRestore::CountBackupRows()
{
    return SQLHelperCommands::GetNumberOfRows({"Customer", "Standard", "Job"});
}

// Writes the three groups and ends with the summary, whether or not the backup succeeded. The
// right is checked here as well as in Backup, so it also holds for a caller that brings its own
// path.
bool BackupRestore::WriteBackup(const std::string& rxPath)
{
    if (!HasRight("TW_Database_Export", tNoExportRight))
        return false;
    amSummary.clear();
    bool alComplete = false;
    std::vector<GroupResult> alGroups(3);
    alGroups[0].amTitle = DBText(tCustomers);
    alGroups[1].amTitle = DBText(tStandards);
    alGroups[2].amTitle = DBText(tJobs);
    {
        WaitHandler alWait(true);
        amTotal = CountBackupRows();
        amDone = 0;
        CurrentWaitVisualizer alProgress(DBText(1), String(" "), true);
        try
        {
            const AppName& rlApp = AppName::Instance();
            pmDocument = boost::make_shared<XML>(rlApp.GetFullName(), rlApp.GetTitel(),
                                                 rlApp.GetVersion().GetVersionString(2, true), "1.0", XML_TYPE_WRITE);
            // Done before Store opens the new file, so that leftovers of earlier runs at this path
            // are cleared first.
            XML::RemoveStaleTempFiles(rxPath);
            pmDocument->Store(rxPath);
            // The && stops at the first group that is aborted, so later groups are not begun. The
            // order matters for reading: standards and jobs name their customers, which must be
            // known by then.
            alComplete = WriteGroup(BackupGroups::Customers, ClassIDs::Kunde, alGroups[0]) &&
                         WriteGroup(BackupGroups::Standards, ClassIDs::Standard, alGroups[1]) &&
                         WriteGroup(BackupGroups::Jobs, ClassIDs::AuftragId, alGroups[2]);
            if (alComplete)
                pmDocument->Finish();
            else
            {
                pmDocument->Discard();
                AddLine(DBText(tBackupAborted));
            }
        }
        catch (const StorageException& rlError)
        {
            if (rlError.GetErrorType() == StorageException::NOT_WRITEABLE)
            {
                AddLine(DBText(6));
                AddLine(DBText(8));
            }
            else
                AddLine(Of(rlError.what()));
        }
        catch (const XMLException& rlError)
        {
            AddLine(rlError.getException() == XMLException::XML_CANNOT_WRITE ? DBText(8) : Of(rlError.what()));
        }
        catch (const std::exception& rlError)
        {
            AddLine(Of(rlError.what()));
        }
        if (!alComplete && pmDocument)
        {
            // Discard may fail for the same reason the backup did; that second error is swallowed,
            // because the first one is already in the summary.
            try
            {
                pmDocument->Discard();
            }
            catch (const std::exception&)
            {
            }
            // An abort has put its own line at the front. In the other cases the general line
            // about the failure goes before the details that the catch blocks have added.
            if (amSummary.empty() || amSummary.front().Compare(DBText(tBackupAborted)) != COMPARE_EQUAL)
                amSummary.insert(amSummary.begin(), DBText(tBackupFailed));
        }
    }
    if (alComplete)
        AddLine(DBText(tWritten) + Of(rxPath));
    // The counts are listed after a failed backup too, and then show how far it came.
    for (const GroupResult& rlGroup : alGroups)
    {
        AddLine(rlGroup.amTitle + Count(rlGroup.amWritten));
        for (const String& rlName : rlGroup.amLeftOut)
            AddLine(DBText(tLeftOut) + rlName);
    }
    // With access control on, the reader is told either how many rows were left out as hidden or,
    // when there were none, that the backup holds what this user may read.
    if (AccessControl::Get().IsActive())
    {
        unsigned long alHidden = 0;
        for (const GroupResult& rlGroup : alGroups)
            alHidden += rlGroup.amHidden;
        AddLine(alHidden > 0 ? DBText(tHiddenLeftOut) + Count(alHidden) : DBText(tReadableOnly));
    }
    ShowSummary();
    return alComplete;
}

// Has two ways of reading. Normally the whole class is loaded at once and an error ends the
// backup; with left Shift and Ctrl held down, objects are read one by one and a bad one is
// skipped. False means that the user aborted.
bool BackupRestore::WriteGroup(const std::string& rxName, ClassIDTYPE axClassID, GroupResult& rxResult)
{
    if (UserAborted())
        return false;
    XMLNodeGuard alGroup(*pmDocument, rxName);
    if (!AreLeftShiftAndCtrlDown())
    {
        std::vector<boost::shared_ptr<objectId>> alObjects;
        // The progress display is off during the load. It is switched on again on both ways out,
        // which is why the exception is caught and thrown on.
        CurrentWaitVisualizer::Disable();
        int alError = 0;
        try
        {
            rxResult.amHidden = LeftOutOfLoad(axClassID, [&] {
                alError = SQLFactory::Instance().CreateSQL(axClassID, nullptr)->LoadAll(alObjects, false);
                return alObjects.size();
            });
        }
        catch (...)
        {
            CurrentWaitVisualizer::Enable();
            throw;
        }
        CurrentWaitVisualizer::Enable();
        // A partial list would make a backup that looks complete.
        if (alError != 0)
            throw std::runtime_error("alError == PtNoError (" + rxName + ": " + std::to_string(alError) + ")");
        for (const auto& rlObject : alObjects)
        {
            if (UserAborted())
                return false;
            BackUpObject(rlObject, rxResult);
        }
    }
    else
    {
        // Object by object: one that cannot be read is left out and named.
        int alError = 0;
        std::vector<boost::shared_ptr<objectId>> alObjects;
        try
        {
            rxResult.amHidden = LeftOutOfLoad(axClassID, [&] {
                alObjects = AllOf(axClassID, true, alError);
                return alObjects.size();
            });
        }
        catch (const std::exception& rlError)
        {
            rxResult.amLeftOut.push_back(Of(rxName + ": " + rlError.what()));
        }
        // The facades that did load are still written below, while the group's error is listed
        // among what was left out.
        if (alError != 0)
        {
            // Named as a whole: none of its rows counts as hidden.
            rxResult.amHidden = 0;
            rxResult.amLeftOut.push_back(Of(rxName + ": " + std::to_string(alError)));
        }
        for (const auto& rlObject : alObjects)
        {
            if (UserAborted())
                return false;
            // Only a facade was loaded, so Refresh fetches the rest. It stands inside the try
            // because this is where an unreadable object fails. HeldPart begins after it and takes
            // back what a failing object had already written.
            try
            {
                rlObject->Refresh();
                HeldPart alPart(*pmDocument);
                BackUpObject(rlObject, rxResult);
                alPart.Keep();
            }
            catch (const std::exception& rlError)
            {
                rxResult.amLeftOut.push_back(rlObject->GetBezeichnung() + Of(std::string(" (") + rlError.what() + ")"));
            }
        }
    }
    alGroup.Leave();
    // An abort during the last object is noticed here, since the loop asks before an object and
    // not after it.
    return !UserAborted();
}

// Shows the progress, writes the object through the storage that the factory picks for it, and
// counts it. The counters move after Store, so an object that throws is not counted as written.
void BackupRestore::BackUpObject(const boost::shared_ptr<objectId>& rxObject, GroupResult& rxResult)
{
    if (!rxObject)
    {
        ShowAssertionDialog("pxObject.get() != 0", cgFile, 171);
        return;
    }
    if (boost::shared_ptr<ProgressListener> plListener = CurrentWaitVisualizer::Get())
    {
        // The name is shown for counter values 0, 10, 20 and so on; the bar moves for each object.
        if (agProgressCounter % 10 == 0)
            plListener->DisplayProgress(BackupText(1) + rxObject->GetBezeichnung());
        ++agProgressCounter;
        // With 200 rows counted and 50 written the bar stands at 0.25. An empty total gives 1.0
        // instead of a division by zero, and the limit of 1.0 covers objects added since the rows
        // were counted.
        const double alFraction = amTotal == 0 ? 1.0 : double(amDone) / double(amTotal);
        CurrentWaitVisualizer::Display(std::min(1.0, alFraction));
    }
    boost::shared_ptr<Storage> plStorage =
        StorageFactory::Instance().CreateForObject(*pmDocument, rxObject.get(), amSwitches);
    if (!plStorage)
        throw StorageException(StorageException::NO_STORAGE, "no storage for " + rxObject->GetBezeichnung().ToStdString());
    plStorage->Store();
    ++amDone;
    ++rxResult.amWritten;
}

void BackupRestore::ShowSummary()
{
    TextFenster alWindow(nullptr, String(), 600, 440);
    for (const String& rlLine : amSummary)
        alWindow.AddLine(rlLine);
    alWindow.AnzeigenUndWarten(false);
}

// ---- Restore ----

void BackupRestore::Restore()
{
    if (!HasRight("TW_Database_Import", tNoImportRight))
        return;
    FileDialog alDialog = ArchiveDialog(FILEDIALOG_OPEN, DBText(0));
    if (alDialog.Execute() == 0)
        return;
    RestoreFile(alDialog.GetPath());
}

// Opens the archive under the program's full name and, if LoadByParts answers false, under its
// short name. On success pmDocument stays open for ReadBackup. On failure it is empty, and rxError
// has a text only if an exception was the cause.
bool BackupRestore::LoadArchive(const std::string& rxPath, std::string& rxError)
{
    const AppName& rlApp = AppName::Instance();
    const std::string alVersion = rlApp.GetVersion().GetVersionString(2, false);
    for (const std::string& rlName : {rlApp.GetFullName(), rlApp.GetShortName()})
    {
        try
        {
            pmDocument = boost::make_shared<XML>(rlName, rlApp.GetTitel(), alVersion, "1.0", XML_TYPE_READ);
            if (pmDocument->LoadByParts(rxPath))
            {
                // An archive of the short name holds values of the older calibration.
                if (rlName != rlApp.GetFullName())
                    amSwitches["QNRA"] = true;
                return true;
            }
        }
        catch (const std::exception& rlError)
        {
            // The same file fails the same way under the other name.
            pmDocument.reset();
            rxError = rlError.what();
            return false;
        }
    }
    pmDocument.reset();
    return false;
}

void BackupRestore::RestoreFile(const std::string& rxPath)
{
    if (!HasRight("TW_Database_Import", tNoImportRight))
        return;
    amSummary.clear();
    amDeleted = amStored = 0;
    amRenamed.clear();
    // Drops counts left pending by an earlier restore that ended before its commit, without adding
    // them to the totals just cleared.
    CountPending(false);
    amNotStored.clear();
    amKeptLines.clear();
    amDiskFull = false;
    amDiskFullNames.clear();
    AppServices& rlApp = AppServices::Get();
    // The open job is closed before the database is changed. If there is still a current job
    // afterwards, the restore ends without a question asked or a row touched.
    rlApp.CloseJob();
    if (rlApp.GetCurrentJob())
        return;
    // Answer 1 empties the database first, 2 adds to what is there, and another answer ends the
    // restore.
    const short alMode = RestoreQuestions::Get().AskRestoreMode(RegisterTopWindow::GetActiveTopWindow());
    if (alMode != 1 && alMode != 2)
        return;
    const bool alDeleteFirst = alMode == 1;
    std::string alError;
    if (!LoadArchive(rxPath, alError))
    {
        AddLine(DBText(tNotABackup) + Of(rxPath));
        if (!alError.empty())
            AddLine(Of(alError));
        ShowSummary();
        return;
    }
    if (AccessControl::Get().IsActive())
    {
        WaitHandler alNoWait(false);
        const String alMine = DBText(11) + String(" (") + Of(AccessControl::GetUsername()) + String(")");
        bool alKeep = true;
        if (!RestoreQuestions::Get().AskOwners(RegisterTopWindow::GetActiveTopWindow(), DBText(0), DBText(9), DBText(10),
                                               alMine, alKeep))
            return;
        // Reaches the storages as the switch "ImportOwnerOwnerGroup", which ReadGroup sets for
        // each group. Without access control the question is not asked.
        amImportOwnerGroup = alKeep;
    }
    AddLine(DBText(tRestoreOf) + Of(rxPath));
    WaitHandler alWait(true);
    bool alFailed = false;
    bool alComplete = false;
    bool alIncomplete = false;
    if (alDeleteFirst)
    {
        Kept alKept;
        // Spans the deleting and the reading, so other users never see a half-filled database and
        // a rollback brings back the rows deleted.
        TransactionGuardSQL alAll;
        try
        {
            DeleteDatabaseContents(alKept);
            // Each object that cannot be read or stored adds a line to amMessages, so growth of
            // that list shows that something is missing. Objects kept, left out for their group or
            // refused for their name go to other lists and do not undo the restore.
            const std::size_t alMessagesBefore = amMessages.GetLines().size();
            alComplete = ReadBackup(true, alKept);
            // The database's own copies are gone already: one object missing undoes it all.
            alIncomplete = alComplete && amMessages.GetLines().size() > alMessagesBefore;
            if (!alComplete || alIncomplete)
                alAll.Rollback();
            else if (!alAll.Commit())
                throw DBServerException("the database did not take the changes", DBServer::GetCommitFault());
            // ReadGroup opens no windows of its own in this mode, so the counts of the three
            // groups are still pending here and become results with the one commit.
            CountPending(alComplete && !alIncomplete);
        }
        catch (const std::exception& rlError)
        {
            // Rolled back before the error is turned into text for the summary; the exception goes
            // no further than this.
            alAll.Rollback();
            alFailed = true;
            alError = UserText(rlError);
            amDiskFull = amDiskFull || FaultOf(rlError) == DBFault::DiskFull;
        }
        // The jobs deleted are gone or back: their locks end with the transaction.
        amDeleteLocks.clear();
        if (!alComplete || alFailed || alIncomplete)
        {
            // Keeps the heading with the file's path. The lists of deleted, stored and kept
            // objects are not shown, since the rollback has made them untrue.
            amSummary.resize(1);
            if (amDiskFull)
                AddLine(DiskFullLine({DBText(tWholeBackup)}, false));
            else if (alFailed)
                AddLine(DBText(tRestoreFailedAsBefore) + Of(alError));
            else if (alIncomplete)
                AddLine(DBText(tRestoreIncompleteAsBefore));
            else
                AddLine(DBText(tRestoreAbortedAsBefore));
            for (const String& rlLine : amMessages.GetLines())
                AddLine(rlLine);
            ShowSummary();
            return;
        }
    }
    else
    {
        // Here each window commits by itself, so an exception or an abort leaves the objects of
        // earlier windows stored. That is why this branch goes on to the full summary instead of
        // returning early.
        try
        {
            alComplete = ReadBackup(false, Kept());
        }
        catch (const std::exception& rlError)
        {
            alFailed = true;
            if (FaultOf(rlError) == DBFault::DiskFull)
                amDiskFull = true;
            else
                AddLine(Of(rlError.what()));
        }
        // An abort is what remains when reading ended early with neither an exception nor a full
        // disk.
        if (!alComplete && !alFailed && !amDiskFull)
            AddLine(DBText(tRestoreAbortedKept));
    }
    if (alDeleteFirst)
        AddLine(DBText(tDeleted) + Count(amDeleted));
    AddLine(DBText(tStored) + Count(amStored));
    for (const String& rlLine : amRenamed)
        AddLine(DBText(tRenamed) + rlLine);
    for (const String& rlLine : amNotStored)
        AddLine(DBText(tNotStored) + rlLine);
    for (const String& rlLine : amKeptLines)
        AddLine(DBText(tKept) + rlLine);
    for (const String& rlLine : amLeftOutLines)
        AddLine(DBText(tLeftOut) + rlLine);
    if (amStayedHidden > 0)
        AddLine(DBText(tStayedHidden) + Count(amStayedHidden));
    for (const String& rlLine : amMessages.GetLines())
        AddLine(rlLine);
    if (amDiskFull)
        AddLine(DiskFullLine(amDiskFullNames, true));
    ShowSummary();
}

// Jobs go first, then standards, then customers: a customer may go only when what depends on it is
// already listed in alDeleted. Runs inside the transaction of RestoreFile and opens none itself.
void BackupRestore::DeleteDatabaseContents(Kept& rxKept)
{
    if (!DBServer::IsOpen())
        throw std::runtime_error("no database connection");
    WaitVisualizer alWindow(RegisterTopWindow::GetActiveTopWindow(), DBText(0), BackupText(3), true, true);
    // Names, groups and ids are enough for deleting, so the objects' bodies need not be loaded.
    UseFacadeOnly alFacade(true);
    std::set<std::string> alDeleted;
    DeleteCustomerChildren(ClassIDs::AuftragId, rxKept, alDeleted);
    alWindow.DisplayProgress(0.3333333333333333);
    DeleteCustomerChildren(ClassIDs::Standard, rxKept, alDeleted);
    alWindow.DisplayProgress(0.6666666666666666);
    DeleteClassObjects(ClassIDs::Kunde, rxKept, alDeleted);
}

void BackupRestore::DeleteCustomerChildren(ClassIDTYPE axClassID, Kept& rxKept, std::set<std::string>& rxDeleted)
{
    // Id, name and group of each row and of its customer.
    const char* const plRows =
        axClassID == ClassIDs::AuftragId
            ? "SELECT j.ID, o.Name, COALESCE(o.OwnerGroup, ''), COALESCE(co.Name, ''), COALESCE(co.OwnerGroup, '')"
              " FROM Job j JOIN ObjectInfo o ON o.ID = j.ObjectInfoID"
              " LEFT JOIN Customer c ON c.ID = j.CustomerID LEFT JOIN ObjectInfo co ON co.ID = c.ObjectInfoID"
            : "SELECT s.ID, o.Name, COALESCE(o.OwnerGroup, ''), COALESCE(co.Name, ''), COALESCE(co.OwnerGroup, '')"
              " FROM Standard s JOIN SampleWithTolerance w ON w.ID = s.SampleWithToleranceID"
              " JOIN Measurement m ON m.ID = w.SampleID JOIN ObjectInfo o ON o.ID = m.ObjectInfoID"
              " LEFT JOIN Customer c ON c.ID = s.CustomerID LEFT JOIN ObjectInfo co ON co.ID = c.ObjectInfoID";
    // One whose customer the user may not read is out of his view as one of
    // a group he may not read is: it stays as it is, counted among the rows
    // that stay hidden and named nowhere; its copy in the file stays out.
    // The others are loaded by their ids.
    const AccessControl& rlAccess = AccessControl::Get();
    std::string alLoadable;
    for (RecordSet alRows(plRows, ""); alRows.IsRecordValid(); alRows.MoveNext())
    {
        // A row in an unreadable group is passed over without a key. It is still counted, as
        // DeleteLoaded compares the table's rows with the objects it was given.
        if (!rlAccess.CanRead(alRows.GetValue(2)))
            continue;
        if (rlAccess.CanRead(alRows.GetValue(4)))
            SQLHelperCommands::ConcatIDs(alRows.Get<int>(0), alLoadable);
        else
            rxKept.amKeys.insert(Key(axClassID, alRows.GetValue(3), alRows.GetValue(1), alRows.GetValue(2)));
    }
    std::vector<boost::shared_ptr<objectId>> alLoaded;
    // With no id collected no query is made, but DeleteLoaded still runs, so that the hidden rows
    // are counted.
    if (!alLoadable.empty())
        alLoaded = SQLFactory::Instance().CreateSQL(axClassID, nullptr)->GetExistingObjects(alLoadable);
    DeleteLoaded(axClassID, alLoaded, rxKept, rxDeleted);
}

// Used for customers, which depend on no other customer and so need no look at a second group. An
// incomplete list throws, and the whole restore is then rolled back.
void BackupRestore::DeleteClassObjects(ClassIDTYPE axClassID, Kept& rxKept, std::set<std::string>& rxDeleted)
{
    int alError = 0;
    std::vector<boost::shared_ptr<objectId>> alAll = AllOf(axClassID, true, alError);
    if (alError != 0)
        throw std::runtime_error("alResult == PtNoError (" + std::to_string(axClassID) + ")");
    DeleteLoaded(axClassID, alAll, rxKept, rxDeleted);
}

void BackupRestore::DeleteLoaded(ClassIDTYPE axClassID, const std::vector<boost::shared_ptr<objectId>>& rxAll,
                                 Kept& rxKept, std::set<std::string>& rxDeleted)
{
    // Rows in the table less objects loaded: 50 rows with 47 loaded adds 3. It must be taken
    // before DeleteObjectList below removes rows.
    amStayedHidden += SQLHelperCommands::GetNumberOfRows({TableInfos::GetTableName(axClassID)}) - rxAll.size();
    std::vector<boost::shared_ptr<objectId>> alGoing;
    AccessControl& rlAccess = AccessControl::Get();
    for (const auto& rlObject : rxAll)
    {
        // Zero means that the object goes. Another value is the index of the text that tells the
        // user why it stays.
        int alWhy = 0;
        String alKeptWhy;
        if (rlObject->IsReadOnly())
            alWhy = tNotWriteable;
        else if (!rlAccess.CanWrite(rlObject->GetOwnerGroup()))
        {
            // Its group tells it from an object of the same name that goes.
            alWhy = tNotWriteable;
            alKeptWhy = GroupRefusal(rlObject->GetOwnerGroup());
        }
        else if (axClassID == ClassIDs::Kunde)
        {
            // A customer goes only with every job and standard it has.
            for (const CustomerDependant& rlDependant : KundeSQL::GetDependants(rlObject->GetDbId(TableInfos::GetTableName(ClassIDs::Kunde))))
                if (rxDeleted.count(rlDependant.amURL) == 0)
                    alWhy = tInUse;
        }
        else if (axClassID == ClassIDs::AuftragId)
        {
            // A job open at another workstation is not deleted from under
            // it, and then nothing else is: the restore would not give back
            // the database the backup holds.
            amDeleteLocks.push_back({rlObject, std::make_unique<LockGuard>(*rlObject)});
            // The lock is kept in amDeleteLocks until the transaction is over, so nobody can open
            // the job between its deletion and the commit. A job that cannot be locked throws, and
            // that undoes the deletions made so far.
            if (amDeleteLocks.back().pmGuard->Lock() != 0)
                throw DBServerException((Named(*rlObject) + DBText(tLocked)).ToStdString(), DBFault::InUse);
        }
        if (alWhy != 0)
        {
            // The key stops StoreRestored from adding the file's copy beside the row that stays.
            rxKept.amKeys.insert(Key(axClassID, *rlObject));
            amKeptLines.push_back(Named(*rlObject) + (alKeptWhy.IsEmpty() ? DBText(alWhy) : alKeptWhy));
            continue;
        }
        // Customers are judged last and look for the URLs of their jobs and standards in this set,
        // so an object enters it only once it is certain to go.
        rxDeleted.insert(rlObject->GetURL());
        alGoing.push_back(rlObject);
    }
    DeleteObjectList(axClassID, alGoing);
    amDeleted += alGoing.size();
}

bool BackupRestore::ReadBackup(bool axOneTransaction, const Kept& rxKept)
{
    CurrentWaitVisualizer alProgress(BackupText(1), String(" "), true);
    // Made anew for each restore, before the customers are read. StoreRestored and LeaveOut add
    // customers to it whose name in the file is not enough to find them.
    pmFileNames = std::make_unique<FileCustomerNames>();
    return ReadGroup(BackupGroups::Customers, ClassIDs::Kunde, axOneTransaction, rxKept) && !UserAborted() &&
           ReadGroup(BackupGroups::Standards, ClassIDs::Standard, axOneTransaction, rxKept) && !UserAborted() &&
           ReadGroup(BackupGroups::Jobs, ClassIDs::AuftragId, axOneTransaction, rxKept);
}

// Reads one group object by object until Load finds no more, storing as it goes. A broken object
// is reported and skipped. The answer is false after an abort or on a full disk; a group that is
// absent from the file is no error.
bool BackupRestore::ReadGroup(const std::string& rxName, ClassIDTYPE axClassID, bool axOneTransaction,
                              const Kept& rxKept)
{
    const auto plCheck = boost::make_shared<ObjectImportCheck>(axClassID, ImportCheckUse::Restore);
    if (!pmDocument->IsNodeAvailable(rxName))
        return true;
    RefusedOwnerGroups alRefused;
    XMLNodeGuard alGroup(*pmDocument, rxName);
    // insert does not overwrite, so the choice about owner groups stands even if amSwitches held
    // the same name.
    StorageSwitches alSwitches{{"ImportOwnerOwnerGroup", amImportOwnerGroup}};
    alSwitches.insert(amSwitches.begin(), amSwitches.end());
    // Declared before plWindow and therefore destroyed after it: when an exception leaves this
    // method, the open transaction ends before the database settings are put back.
    QuickWindows alQuick(!axOneTransaction);
    std::unique_ptr<TransactionGuardSQL> plWindow;
    unsigned long long alStart = 0;
    unsigned long alIndex = 0;
    bool alAborted = false;
    while (!amDiskFull)
    {
        if (UserAborted())
        {
            alAborted = true;
            break;
        }
        boost::shared_ptr<Storage> plStorage = StorageFactory::Instance().Create(axClassID, *pmDocument, nullptr, alSwitches);
        if (!plStorage)
            throw std::runtime_error("pStorage.get() != 0 (" + rxName + ")");
        boost::shared_ptr<objectId> plObject;
        // Cleared for each object, so that a group refused for the one before is not held against
        // this one.
        alRefused.Clear();
        ++alIndex;
        try
        {
            if (!plStorage->Load())
                break;
            plObject = plStorage->ReleaseObject();
        }
        catch (const std::exception& rlError)
        {
            // Named by its place in the file, and by its name when that was read.
            std::string alWhich = rxName + " " + std::to_string(alIndex);
            if (const boost::shared_ptr<objectId> plPart = plStorage->ReleaseObject();
                plPart && !plPart->GetBezeichnung().IsEmpty())
                alWhich += ", " + StoredText::Shown(plPart->GetBezeichnung().ToStdString());
            amMessages.AddLine(TextSegment("SelectObject")[39] + Of(alWhich) + String(" (") + Of(rlError.what()) +
                               String(")"));
            // The bad object takes part in no transaction, and reading goes on with the next. When
            // the database was emptied first, the line just added makes RestoreFile roll back in
            // the end.
            continue;
        }
        // Asked again because loading an object can take a while; one that was loaded but not yet
        // stored is dropped.
        if (UserAborted())
        {
            alAborted = true;
            break;
        }
        CurrentWaitVisualizer::Disable();
        const unsigned long long alPos = pmDocument->GetReadPos();
        // A window begun at position 1000000 ends when an object has been read up to a position
        // beyond 1524288. That object already belongs to the new window. With one transaction for
        // everything, plWindow stays empty.
        if (!axOneTransaction && (!plWindow || alPos > alStart + cgWindowBytes))
        {
            alStart = alPos;
            // Committed before the next window is opened, so the two transactions never overlap.
            if (plWindow)
                EndWindow(*plWindow, rxName);
            plWindow.reset();
            plWindow = std::make_unique<TransactionGuardSQL>();
        }
        if (plObject)
            StoreRestored(plObject, plCheck.get(), rxKept, alRefused.GroupOf(*plObject));
        CurrentWaitVisualizer::Enable();
        // Shown once the display is back: a suspended one drops its updates.
        if (boost::shared_ptr<ProgressListener> plListener = CurrentWaitVisualizer::Get(); plListener && plObject)
            plListener->DisplayProgress(plObject->GetBezeichnung());
    }
    // The last window is committed after an abort as well, so what was stored up to then stays.
    if (plWindow)
        EndWindow(*plWindow, rxName);
    plWindow.reset();
    // Called after the last window has gone, so that its commit too is brought to the disk before
    // the group counts as read.
    alQuick.Finish();
    if (alAborted || amDiskFull)
        return false;
    alGroup.Leave();
    return true;
}

// Moves the pending results into the totals after a commit, or drops them after a failure. Either
// way the pending lists are empty afterwards and ready for the next transaction.
void BackupRestore::CountPending(bool axCommitted)
{
    if (axCommitted)
    {
        amStored += amPendingStored;
        amRenamed.insert(amRenamed.end(), amPendingRenamed.begin(), amPendingRenamed.end());
    }
    amPendingStored = 0;
    amPendingRenamed.clear();
    amPendingNames.clear();
}

void BackupRestore::EndWindow(TransactionGuardSQL& rxWindow, const std::string& rxGroup)
{
    const bool alCommitted = rxWindow.Commit();
    // amDiskFull may have been set while an object was being stored, so it counts here even if the
    // commit itself gives another reason.
    if (!alCommitted && (amDiskFull || DBServer::GetCommitFault() == DBFault::DiskFull))
    {
        // What the window held goes unstored with it, named before the object that filled the disk.
        amDiskFull = true;
        // If A and B were waiting in the window and C filled the disk, the list reads A, B, C.
        amDiskFullNames.insert(amDiskFullNames.begin(), amPendingNames.begin(), amPendingNames.end());
    }
    else if (!alCommitted)
        amMessages.AddLine(Of(rxGroup + ": the database did not take the changes; " + std::to_string(amPendingStored)
                              + " objects are not stored"));
    // Must come last: the message above uses amPendingStored, and the names of the window are
    // copied before this clears them.
    CountPending(alCommitted);
}

// Stores one object of the archive, or notes why not. Rows that stayed and objects left out are
// sorted out before the database is touched. Exceptions from storing end here: a full disk sets
// amDiskFull, which stops ReadGroup, and another fault becomes a message.
void BackupRestore::StoreRestored(const boost::shared_ptr<objectId>& rxObject, ObjectImportCheckInterface* pxCheck,
                                  const Kept& rxKept, const std::optional<std::string>& rxRefusedGroup)
{
    const ClassIDTYPE alClassID = rxObject->GetClassID();
    if (rxKept.amKeys.count(Key(alClassID, *rxObject)) > 0)
        return; // its row stayed: named among the kept ones, or counted among the hidden
    if (LeaveOut(rxObject, rxRefusedGroup))
        return;
    const String alName = rxObject->GetBezeichnung();
    try
    {
        // Limits a failure to this object, so that the others in the same transaction can still be
        // committed.
        SavepointGuardSQL alSavepoint;
        // A job's made-up customer has to be in the database before the job that refers to it is
        // checked and stored.
        const bool alDefaultStored = StoreNewDefault(*rxObject);
        if (pxCheck && !pxCheck->CheckObject(*rxObject))
        {
            amNotStored.push_back(Named(*rxObject) + DBText(tNameTaken));
            return;
        }
        if (const int alResult = rxObject->Store(); alResult != PT_OK)
            throw DBServerException("not stored", alResult == PT_DISK_FULL ? DBFault::DiskFull : DBFault::Failed);
        if (!alSavepoint.Release())
            throw DBServerException("not stored", DBServer::GetCommitFault());
        // Counts a default customer stored along with its job as an object of its own, hence 2.
        amPendingStored += alDefaultStored ? 2 : 1;
        amPendingNames.push_back(Named(*rxObject));
        // CheckObject may have given the object another name to avoid a clash. The summary then
        // shows both names, the old one first.
        if (rxObject->GetBezeichnung().Compare(alName) != COMPARE_EQUAL)
        {
            amPendingRenamed.push_back(alName + String(" -> ") + rxObject->GetBezeichnung());
            // Its standards and jobs name it as the file does.
            if (auto plCustomer = boost::dynamic_pointer_cast<Kunde>(rxObject))
                pmFileNames->Add(alName.ToStdString(), plCustomer);
        }
    }
    catch (const std::exception& rlError)
    {
        if (FaultOf(rlError) == DBFault::DiskFull)
        {
            amDiskFull = true;
            amDiskFullNames.push_back(Named(*rxObject));
            return;
        }
        amMessages.AddLine(TextSegment("SelectObject")[39] + Named(*rxObject) + String(" (") + Of(UserText(rlError)) +
                           String(")"));
    }
}

// True when the object is not to be stored, either because its owner group was refused or because
// its customer was left out before it. The object is then listed with the reason.
bool BackupRestore::LeaveOut(const boost::shared_ptr<objectId>& rxObject,
                             const std::optional<std::string>& rxRefusedGroup)
{
    String alWhy;
    if (rxRefusedGroup)
        alWhy = GroupRefusal(*rxRefusedGroup);
    else
    {
        // The customer is compared as an object and not by name, so one of the same name that was
        // stored does not count as left out.
        boost::shared_ptr<Kunde> plCustomer;
        if (auto* plStandard = dynamic_cast<Standard*>(rxObject.get()))
            plCustomer = plStandard->GetKundeLink().Get();
        else if (auto* plJob = dynamic_cast<AuftragId*>(rxObject.get()))
            plCustomer = plJob->GetKundeLink().Get();
        if (!plCustomer || amLeftOutCustomers.count(plCustomer) == 0)
            return false;
        alWhy = DBText(tCustomerLeftOut);
    }
    if (auto plCustomer = boost::dynamic_pointer_cast<Kunde>(rxObject))
    {
        // Remembered in both places: the file's later standards and jobs find this very object
        // under its name, and the set then tells that they must stay out as well.
        amLeftOutCustomers.insert(plCustomer);
        pmFileNames->Add(plCustomer->GetBezeichnung().ToStdString(), plCustomer);
    }
    amLeftOutLines.push_back(Named(*rxObject) + alWhy);
    return true;
}

// Makes sure that the customer AuftragIdStorage made up for a job is stored once per owner group.
// Of two such jobs in one group, the first stores its customer and gets true; the second is given
// that customer and gets false.
bool BackupRestore::StoreNewDefault(objectId& rxObject)
{
    auto* plJob = dynamic_cast<AuftragId*>(&rxObject);
    const boost::shared_ptr<Kunde> plCustomer = plJob ? plJob->GetKundeLink().Get() : nullptr;
    if (!plCustomer || plCustomer->GetIsStored())
        return false;
    // A reference into the map: it creates an empty entry for a new group, and the assignment at
    // the end fills that entry.
    boost::shared_ptr<Kunde>& rlDefault = amDefaults[rxObject.GetOwnerGroup()];
    if (rlDefault && rlDefault->GetIsStored())
    {
        plJob->SetKunde(rlDefault);
        return false;
    }
    // The new customer takes over the job's owner and group; it was made without them, and the map
    // assumes that it belongs to the job's group.
    plCustomer->SetOwner(rxObject.GetOwner());
    plCustomer->SetOwnerGroup(rxObject.GetOwnerGroup());
    if (plCustomer->Store() != PT_OK)
        throw std::runtime_error("its customer \"" + plCustomer->GetBezeichnung().ToStdString() + "\" cannot be stored");
    // Noted after Store has succeeded, so a failed customer is not handed to later jobs.
    rlDefault = plCustomer;
    return true;
}

// ---- Text backups ----

namespace
{
// Stores an object of a customer's block; its name is kept with those of
// the block, which a full disk leaves unstored.
void StoreTextRecord(objectId& rxObject, std::vector<String>& rxBlockNames)
{
    // Entered before storing, so that the object which finds the disk full is itself among the
    // names shown.
    rxBlockNames.push_back(Named(rxObject));
    const int alResult = rxObject.Store();
    if (alResult == PT_DISK_FULL)
        throw DBServerException("the disk is full", DBFault::DiskFull);
    if (alResult != PT_OK)
        throw std::runtime_error("\"" + rxObject.GetBezeichnung().ToStdString() + "\" not stored");
}

// Reads the records of one list of a customer's block; false when the user
// aborted. The list's check is made here, in the block's write transaction,
// so that it sees what was stored before, by this import or another.
template <class X>
bool ImportTextList(TextBackupReader& rxReader, ASCIIFile& rxFile, const boost::shared_ptr<Kunde>& rxCustomer,
                    WaitVisualizer& rxWindow, std::vector<String>& rxBlockNames)
{
    ObjectImportCheck alCheck(X::ClassID, *rxCustomer);
    if (rxWindow.Aborted())
        return false;
    for (;;)
    {
        rxWindow.DisplayProgress(std::min(1.0, rxFile.GetProgress()));
        auto plObject = boost::make_shared<X>(rxCustomer);
        const TextBackupReader::Result alRead = rxReader.Read(*plObject);
        if (alRead == TextBackupReader::End)
            return true;
        // The group is asked before the name check, so a record that may not be stored is listed
        // as left out and takes no name.
        if (alRead == TextBackupReader::Taken && !MayStoreInItsGroup(*plObject))
            rxReader.LeaveOutTaken(*plObject, GroupRefusal(plObject->GetOwnerGroup()));
        else if (alRead == TextBackupReader::Taken && alCheck.CheckObject(*plObject))
        {
            StoreTextRecord(*plObject, rxBlockNames);
            // The template serves standards and jobs alike; the customer keeps them in separate
            // lists, which the caller empties at the end of the block.
            if constexpr (std::is_same_v<X, Standard>)
                rxCustomer->AddStandard(plObject);
            else
                rxCustomer->AddJob(plObject);
        }
        if (rxWindow.Aborted())
            return false;
    }
}

// The stored customer of that name; empty when there is none.
boost::shared_ptr<Kunde> StoredCustomer(const String& rxName)
{
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition(rxName.ToStdString());
    // The query may return more than the one wanted, so each result is compared again without
    // regard to case and must really be a customer.
    for (const auto& rlFound : alQuery.Execute(true))
        if (rlFound->GetBezeichnung().EqualsIgnoreCase(rxName))
            if (auto plCustomer = boost::dynamic_pointer_cast<Kunde>(rlFound))
                return plCustomer;
    return {};
}
} // namespace

// Joins the names with commas, as in "A, B, C". The closing text is added when the rest of the
// file was not read either.
String BackupRestore::DiskFullLine(const std::vector<String>& rxNames, bool axRestOfFile)
{
    String alLine = DBText(tDiskFull);
    for (std::size_t i = 0; i < rxNames.size(); ++i)
        alLine = alLine + (i == 0 ? String() : String(", ")) + rxNames[i];
    return axRestOfFile ? alLine + DBText(tAndTheRest) : alLine;
}

// Imports block by block, a block being a customer with its standards and then its jobs, each in a
// transaction of its own. A block that fails is rolled back and ends the import, while those
// before it stay. The summary is shown only when something was left out, failed or was aborted.
void BackupRestore::ImportTextBackup(const std::string& rxPath)
{
    if (!HasRight("TW_Database_Import", tNoImportRight))
        return;
    amSummary.clear();
    boost::shared_ptr<ASCIIFile> plFile;
    std::string alFault;
    try
    {
        plFile = ASCIIFile::Get(rxPath, ASCIIFile::READ);
        alFault = plFile->GetReadFault();
    }
    catch (const std::exception& rlError)
    {
        plFile.reset();
        alFault = rlError.what();
    }
    // A file read that holds no records imports nothing and says nothing.
    if (plFile && !plFile->IsReady() && alFault.empty())
        return;
    if (!plFile || !plFile->IsReady())
    {
        AddLine(DBText(tNoTextBackup) + Of(rxPath + ": " + alFault));
        ShowSummary();
        return;
    }
    TextBackupReader alReader(*plFile);
    bool alAborted = false;
    String alFailure;
    unsigned long alStored = 0;
    try
    {
        WaitVisualizer alWindow(RegisterTopWindow::GetActiveTopWindow(), DBText(0) + String(": "), BackupText(1), true,
                                true);
        // It asks the database for each customer, in the block's transaction.
        boost::shared_ptr<ObjectImportCheckInterface> plCustomers = ObjectImportCheckFactory::Create(ClassIDs::Kunde);
        while (!alAborted && !alReader.AtEnd())
        {
            String alCustomerName;
            // What the block stores, counted once it is committed.
            std::vector<String> alBlockNames;
            // Lives for one pass of the loop. Passes that end by continue leave it uncommitted,
            // having stored nothing.
            TransactionGuardSQL alBlock;
            try
            {
                auto plCustomer = boost::make_shared<Kunde>();
                // Without its customer the block's records have no place to go, so they are read
                // past, and the next pass starts at the following customer.
                if (alReader.Read(*plCustomer) != TextBackupReader::Taken)
                {
                    alReader.LeaveOutItsRecords();
                    continue;
                }
                alCustomerName = plCustomer->GetBezeichnung();
                alWindow.DisplayProgress(std::min(1.0, plFile->GetProgress()), BackupText(1) + alCustomerName);
                // A customer the user may write is stored if its name is free; if not, a stored
                // customer of that name receives the records; if none is visible, a number is
                // added to the name. A customer he may not write is never stored.
                const bool alWritable = MayStoreInItsGroup(*plCustomer);
                if (!alWritable)
                {
                    // Its records go to a stored customer of that name; without one
                    // they are left out with it.
                    boost::shared_ptr<Kunde> plStored = StoredCustomer(plCustomer->GetBezeichnung());
                    if (!plStored)
                    {
                        alReader.LeaveOutTaken(*plCustomer, GroupRefusal(plCustomer->GetOwnerGroup()));
                        alReader.LeaveOutItsRecords();
                        continue;
                    }
                    plCustomer = plStored;
                }
                else if (!plCustomers || plCustomers->CheckObject(*plCustomer))
                    StoreTextRecord(*plCustomer, alBlockNames);
                else if (boost::shared_ptr<Kunde> plStored = StoredCustomer(plCustomer->GetBezeichnung()))
                    plCustomer = plStored;
                else
                {
                    // Its name is taken by no customer this user sees: store it under a free one.
                    for (int alNumber = 2; !plCustomers->CheckObject(*plCustomer); ++alNumber)
                        plCustomer->SetBezeichnung(alCustomerName + String(" (") + String(alNumber) + String(")"));
                    // The number is added to the original name each time, giving "Default (2)" and
                    // then "Default (3)", not "Default (2) (3)". The loop has ended with a name
                    // that passed the check.
                    StoreTextRecord(*plCustomer, alBlockNames);
                }
                // Standards precede jobs in a block, so they are read in that order. After an
                // abort the second list is skipped, but the block is still committed below with
                // what it has stored.
                alAborted = !ImportTextList<Standard>(alReader, *plFile, plCustomer, alWindow, alBlockNames) ||
                            !ImportTextList<AuftragId>(alReader, *plFile, plCustomer, alWindow, alBlockNames) ||
                            alWindow.Aborted();
                // Releases the standards and jobs gathered for this block, so that memory does not
                // grow with the number of customers read.
                plCustomer->ClearStandards();
                plCustomer->ClearJobs();
                if (!alBlock.Commit())
                    throw DBServerException("the database did not take the changes", DBServer::GetCommitFault());
                // Reached after the commit only, so the total never includes a block that was
                // rolled back.
                alStored += alBlockNames.size();
            }
            catch (const std::exception& rlError)
            {
                alBlock.Rollback();
                if (FaultOf(rlError) == DBFault::DiskFull)
                    alFailure = DiskFullLine(alBlockNames, true);
                else
                    alFailure = TextSegment("SelectObject")[39] + Of(StoredText::Shown(alCustomerName.ToStdString())) +
                                String(" (") + Of(rlError.what()) + String(")");
                break;
            }
        }
    }
    catch (const std::exception& rlError)
    {
        // Between blocks: those committed stay.
        alFailure = Of(rlError.what());
    }
    // Added even for an import without faults, though the lines are then not displayed.
    AddLine(DBText(tStored) + Count(alStored));
    for (const String& rlLine : alReader.GetLeftOut())
        AddLine(rlLine);
    if (!alFailure.IsEmpty())
        AddLine(alFailure);
    // An abort or a failure takes precedence over the notice about records left out; the summary
    // lists both.
    if (alAborted || !alFailure.IsEmpty())
    {
        InfoBox alBox(RegisterTopWindow::GetActiveTopWindow(), DBText(5));
        alBox.Execute();
    }
    else if (alReader.GetLeftOutCount() > 0)
    {
        InfoBox alBox(RegisterTopWindow::GetActiveTopWindow(), DBText(tRecordsLeftOut) + Count(alReader.GetLeftOutCount()));
        alBox.Execute();
    }
    if (alAborted || !alFailure.IsEmpty() || alReader.GetLeftOutCount() > 0)
        ShowSummary();
}
