/*
 * Stores a list of objects as one unit, all or nothing. For each object StoreObjects tests its
 * stored values, runs the import check of its class, stores its customer if that is still
 * unstored, and then stores the object itself. The first failure fills alFailure, which ends the
 * loop, bars the commit and decides the result. A full disk is tracked separately because it
 * replaces the object's own failure text with one message for the whole run.
 */
#include "exchange/DatabaseStorage.h"

#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StoredValues.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/storage/StorageObserver.h"
#include "platform/util/TextSegment.h"
#include "sql/ObjectImportCheck.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <exception>
#include <map>

namespace
{
// The customer a job or standard links to, when it is not stored yet.
boost::shared_ptr<Kunde> UnstoredCustomer(objectId& rxObject)
{
    // The link is read for jobs and standards only; other classes, an empty link and a customer
    // already stored all give an empty pointer, which the caller takes as nothing to do first.
    boost::shared_ptr<Kunde> alCustomer;
    if (auto* plJob = dynamic_cast<AuftragId*>(&rxObject))
        alCustomer = plJob->GetKundeLink().Get();
    else if (auto* plStandard = dynamic_cast<Standard*>(&rxObject))
        alCustomer = plStandard->GetKundeLink().Get();
    return alCustomer && !alCustomer->GetIsStored() ? alCustomer : boost::shared_ptr<Kunde>();
}

std::string NameOf(const objectId& rxObject)
{
    return "\"" + rxObject.GetBezeichnung().ToStdString() + "\"";
}

bool Stored(objectId& rxObject, bool& rxDiskFull)
{
    const int alResult = rxObject.Store();
    // The flag is only ever raised, so a full disk met while storing the customer is still known
    // when the messages are built.
    rxDiskFull = rxDiskFull || alResult == PT_DISK_FULL;
    return alResult == PT_OK;
}

// A full disk leaves the whole run unstored: told once, naming it all.
String DiskFullMessage(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::string alNames;
    // Joins the quoted names with commas, as in "A", "B". Null entries are skipped, as in the
    // store loop.
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        if (rlObject)
            alNames += (alNames.empty() ? "" : ", ") + NameOf(*rlObject);
    return TextSegment("MyAppDBBackup")[59] + String(alNames);
}
} // namespace

bool DatabaseStorage::StoreObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                   const boost::shared_ptr<StorageObserver>& rxObserver, std::vector<String>& rxMessages)
{
    std::string alFailure;
    bool alDiskFull = false;
    try
    {
        TransactionGuardSQL alTransaction;
        // One check per class for the run: a name the file holds twice
        // clashes with the one let pass before, as with a stored one.
        std::map<ClassIDTYPE, boost::shared_ptr<ObjectImportCheckInterface>> alChecks;
        for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        {
            if (!rlObject)
                continue;
            // The factory is asked only when a class first turns up. If it has no check, the null
            // entry stays in the map and every object of that class is refused below.
            auto [alAt, alNew] = alChecks.try_emplace(rlObject->GetClassID());
            if (alNew && ObjectImportCheckFactory::Create(rlObject->GetClassID()))
                alAt->second = boost::make_shared<ObjectImportCheck>(rlObject->GetClassID(), ImportCheckUse::Import);
            const boost::shared_ptr<ObjectImportCheckInterface>& alCheck = alAt->second;
            // The order of this chain matters: the values are tested before the check runs, the
            // check before anything is written, and the customer is stored before the object that
            // links to it. A later step runs only if the earlier ones passed, so alFailure names
            // the first cause.
            if (std::string alFault = StoredValues::ObjectFault(*rlObject); !alFault.empty())
                alFailure = alFault;
            else if (!alCheck)
                alFailure = NameOf(*rlObject) + ": objects of class " + std::to_string(rlObject->GetClassID()) +
                            " cannot be imported";
            else if (!alCheck->CheckObject(*rlObject))
                alFailure = NameOf(*rlObject) + ": the import check refused it";
            else if (boost::shared_ptr<Kunde> alCustomer = UnstoredCustomer(*rlObject);
                     alCustomer && !Stored(*alCustomer, alDiskFull))
                alFailure = NameOf(*rlObject) + ": its customer " + NameOf(*alCustomer) + " cannot be stored";
            else if (!Stored(*rlObject, alDiskFull))
                alFailure = NameOf(*rlObject) + ": it cannot be stored";
            if (!alFailure.empty())
            {
                if (rxObserver)
                    rxObserver->ObjectFailed(*rlObject);
                // The break also skips the commit below, since alFailure is set by then.
                alTransaction.Rollback();
                break;
            }
            // The observer hears of the object while the transaction is still open, so a later
            // failure can undo what was reported as stored.
            if (rxObserver)
                rxObserver->ObjectStored(*rlObject);
        }
        // An empty list, or one of null entries only, also gets here and succeeds if the commit
        // does.
        if (alFailure.empty() && !alTransaction.Commit())
        {
            alFailure = "the import could not be committed";
            // Plain assignment loses nothing: a full disk during the loop would have set
            // alFailure, and the commit would not have been tried.
            alDiskFull = DBServer::GetCommitFault() == DBFault::DiskFull;
        }
    }
    catch (const std::exception& rxError)
    {
        // The log gets the exception's raw text, the user the wording from UserText.
        LogFile::Instance().Write(std::string("Import: ") + rxError.what(), "Database");
        alFailure = UserText(rxError);
        alDiskFull = alDiskFull || FaultOf(rxError) == DBFault::DiskFull;
    }
    if (alFailure.empty())
        return true;
    // A failure adds two messages, first the cause and then the note that nothing was stored;
    // success adds none.
    rxMessages.push_back(alDiskFull ? DiskFullMessage(rxObjects) : String(alFailure));
    rxMessages.push_back(String("Nothing of the import was stored."));
    return false;
}
