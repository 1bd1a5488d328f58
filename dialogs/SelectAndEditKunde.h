#pragma once
// The customer card index: every customer, sorted by name, made, edited,
// exchanged and deleted. A customer that still owns standards or jobs (of
// any data-access group) is not deleted; read-only customers are skipped
// and named in one warning.

#include "platform/objui/SelectObjectsDB.h"

class Kunde;

class SelectAndEditKunde : public SelectObjectsDB
{
public:
    SelectAndEditKunde(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, unsigned char axFirst,
                       long axFlags, unsigned char axLast);
    ~SelectAndEditKunde() override;

    boost::shared_ptr<ObjectImportCheckInterface> CreateObjectImportCheck() override;
    ClassIDTYPE GetObjectType() override;
    String GetMailHeader() override;
    String GetMailExportExtension() override;
    void DoDelete() override;
    boost::shared_ptr<DBObjectInfoDialog> CreateInfoDialog() override;
    void DoQuery() override;
    ImportExportFormats GetExportFormats() override;
    ImportExportFormats GetImportFormats() override;
    // A new customer through the customer editor, stored with a free name.
    bool BuildNewObject(boost::shared_ptr<objectId>& rxResult) override;
    // A read-only customer opens read-only; the others are changed or made
    // with a free name.
    void ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged, bool axReadOnly) override;
    bool IsDBLoadedWithQuery() override { return true; }
    // Of a data-access group the user may not change.
    bool IsReadOnly(const objectId& rxObject) override;

    // Installs the import's customer question: this card index, choosing.
    static void InstallImportCustomerChoice();

private:
    // Deletes a customer without dependants; else the text that says why it stays.
    String DeleteCustomer(Kunde& rxCustomer);
};
