/*
 * Lists the customers by name and lets the user make, change, exchange and delete them. New and
 * changed customers go through the customer's own editor, and the read-only test decides how that
 * editor is opened. DoDelete is the long path: it sorts out read-only customers, locks the rest,
 * asks, deletes within a transaction and queries again. InstallImportCustomerChoice offers the
 * same card index to the import as its way of asking for a customer.
 */
#include "dialogs/SelectAndEditKunde.h"

#include "dialogs/CardIndexExchange.h"
#include "dialogs/CustomerObjectInfoDialog.h"
#include "dialogs/DataAccessGroups.h"
#include "domain/CustomerQuery.h"
#include "domain/Kunde.h"
#include "exchange/ImportCustomerChoice.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/ObjectListLockGuard.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/TextSegment.h"
#include "sql/KundeSQL.h"
#include "sql/ObjectImportCheck.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace
{
// The constructor clears this bit before the flags reach the base class: 0x400582 becomes 0x582.
constexpr long NOT_PASSED = 0x400000;
constexpr int WIDTH = 630;
constexpr int HEIGHT = 460;
constexpr long CHOICE_FLAGS = 0x582;
const char* const CUSTOMER_EXTENSION = "twcx";
} // namespace

SelectAndEditKunde::SelectAndEditKunde(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp,
                                       unsigned char axFirst, long axFlags, unsigned char axLast)
    : SelectObjectsDB(pxParent, rxTitle, rxHelp, axFirst != 0, axFlags & ~NOT_PASSED, axLast == 0, WIDTH, HEIGHT)
{
    // A page of the caller's wins over the card index's own.
    if (rxHelp.IsEmpty())
        ChangeHelpId(0, String(HelpTopicFiles::Modifying_customers_and_entering_new_customers));
}

SelectAndEditKunde::~SelectAndEditKunde() = default;

boost::shared_ptr<ObjectImportCheckInterface> SelectAndEditKunde::CreateObjectImportCheck()
{
    return boost::make_shared<ObjectImportCheck>(ClassIDs::Kunde, ImportCheckUse::Import);
}

ClassIDTYPE SelectAndEditKunde::GetObjectType()
{
    return ClassIDs::Kunde;
}

String SelectAndEditKunde::GetMailHeader()
{
    return TextSegment("SelectAndEditKunde")[1];
}

String SelectAndEditKunde::GetMailExportExtension()
{
    return String(CUSTOMER_EXTENSION);
}

boost::shared_ptr<DBObjectInfoDialog> SelectAndEditKunde::CreateInfoDialog()
{
    auto alPane = boost::make_shared<CustomerObjectInfoDialog>(this);
    // The link calls back into this dialog, so it must not be used after the dialog is gone.
    alPane->SetInfoLink(Link([this](void*) {
        ShowInfo();
        return 0L;
    }));
    return alPane;
}

void SelectAndEditKunde::DoQuery()
{
    CustomerQuery alQuery;
    alQuery.SetSortOrderByName(true);
    SetGivenObjects(alQuery.Execute(true));
    SelectObjectsDB::DoQuery();
}

ImportExportFormats SelectAndEditKunde::GetExportFormats()
{
    return CardIndexExchange::OwnExportFormats(TextSegment("KundenKartei")[0].ToStdString(), CUSTOMER_EXTENSION);
}

ImportExportFormats SelectAndEditKunde::GetImportFormats()
{
    return CardIndexExchange::OwnImportFormats(TextSegment("KundenKartei")[0].ToStdString(), CUSTOMER_EXTENSION, 0);
}

bool SelectAndEditKunde::BuildNewObject(boost::shared_ptr<objectId>& rxResult)
{
    // The result stays empty unless the editor reports that a customer was made; a cancelled
    // editor gives false and no object.
    rxResult.reset();
    const auto alCustomer = boost::make_shared<Kunde>();
    bool alMade = false;
    alCustomer->Modify(this, alMade, true);
    if (alMade)
        rxResult = alCustomer;
    return alMade;
}

void SelectAndEditKunde::ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged,
                                         bool axReadOnly)
{
    // Cleared before the type test, so an object that is no customer counts as unchanged.
    rxChanged = false;
    const auto alCustomer = boost::dynamic_pointer_cast<Kunde>(rxObject);
    if (!alCustomer)
        return;
    // The Modify branch passes true for a customer whose database id is 0, as BuildNewObject does
    // for a new one, and false for any other id.
    if (axReadOnly || IsReadOnly(*alCustomer))
    {
        TellReadOnlyByGroup(this, *alCustomer);
        alCustomer->Edit(this, rxChanged, true);
    }
    else
        alCustomer->Modify(this, rxChanged, alCustomer->GetDbId("Customer") == 0);
}

bool SelectAndEditKunde::IsReadOnly(const objectId& rxObject)
{
    return IsReadOnlyForUser(rxObject);
}

// Deletes what can be deleted and names the rest: of five selected customers with one read-only,
// one that cannot be locked and one with jobs, two are deleted and three are named in boxes.
// Nothing is deleted before the user confirms.
void SelectAndEditKunde::DoDelete()
{
    WaitHandler alWait;
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    Objects alWriteable;
    String alReadOnly;
    for (const boost::shared_ptr<objectId>& rlObject : alSelected)
    {
        if (IsReadOnly(*rlObject))
            alReadOnly += String("- ") + rlObject->GetBezeichnung() + String("\n");
        else
            alWriteable.push_back(rlObject);
    }
    if (!alReadOnly.ToStdString().empty())
        WarningBox(this, 0x210, TextSegment("SelectObject")[41] + String(":\n") + alReadOnly).Execute();

    // One lock for the whole list is tried first. Only when that fails are the customers locked
    // one by one, so that a single locked customer does not stop the others.
    ObjectListLockGuard alListLock(ClassIDs::Kunde, alWriteable);
    std::vector<std::unique_ptr<LockGuard>> alGuards;
    Objects alToDelete;
    if (alListLock.Lock())
        alToDelete = alWriteable;
    else
    {
        const TextSegment alTexts("Kunde");
        std::vector<String> alLocked;
        {
            TransactionGuardSQL alTransaction;
            for (const boost::shared_ptr<objectId>& rlObject : alWriteable)
            {
                auto alGuard = std::make_unique<LockGuard>(*rlObject);
                if (alGuard->Lock() == 0)
                {
                    // The guard has to live until the deletion is done, so it moves into alGuards;
                    // one whose Lock failed ends with this pass of the loop.
                    alGuards.push_back(std::move(alGuard));
                    alToDelete.push_back(rlObject);
                }
                else
                    alLocked.push_back(alTexts[6] + rlObject->GetBezeichnung() + alTexts[7]);
            }
            alTransaction.Commit();
        }
        // Told once the transaction has ended.
        for (const String& rlText : alLocked)
            ErrorBox(this, 16, rlText).Execute();
    }
    // With nothing left to delete the question is not asked.
    if (alToDelete.empty() ||
        !ConfirmDialog(RegisterTopWindow::GetActiveTopWindow(), TextSegment("SelectObject")[31]).DoConfirm(alToDelete))
        return;
    // The reasons are gathered here and shown after the commit, because a box waits for the user
    // and would keep the transaction open meanwhile.
    std::vector<String> alKept;
    {
        TransactionGuardSQL alTransaction;
        for (const boost::shared_ptr<objectId>& rlObject : alToDelete)
            if (auto* plCustomer = dynamic_cast<Kunde*>(rlObject.get()))
                if (String alWhy = DeleteCustomer(*plCustomer); !alWhy.IsEmpty())
                    alKept.push_back(alWhy);
        alTransaction.Commit();
    }
    for (const String& rlText : alKept)
        WarningBox(this, 16, rlText).Execute();
    // The guards taken one by one end before the list is queried again.
    alGuards.clear();
    DoQuery();
    Refresh(false);
}

String SelectAndEditKunde::DeleteCustomer(Kunde& rxCustomer)
{
    // Every dependant counts, of any data-access group: deleting cascades.
    if (!KundeSQL::GetDependants(rxCustomer.GetDbId("Customer")).empty())
    {
        const TextSegment alTexts("Kunde");
        return alTexts[9] + rxCustomer.GetBezeichnung() + alTexts[10] + String("\n") + alTexts[11];
    }
    rxCustomer.Delete(PT_DEPTH_OBJECT);
    return String();
}

void SelectAndEditKunde::InstallImportCustomerChoice()
{
    // The callback captures nothing and builds a new card index on each call, so it can stay
    // installed independently of any dialog's lifetime.
    ImportCustomerChoice::Install([](Window* pxParent, const String& rxTitle, Objects& rxSelection) {
        // The 0 and the 1 around the flags both reach the base class as false.
        SelectAndEditKunde alIndex(pxParent, rxTitle, HelpIndex(), 0, CHOICE_FLAGS, 1);
        alIndex.SetClassType(ClassIDs::Kunde, true);
        return alIndex.getSelectedObject(ClassIDs::Kunde, rxSelection, PT_NO_LOCK);
    });
}
