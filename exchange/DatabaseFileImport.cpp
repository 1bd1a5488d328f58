/*
 * Takes one file from its path to stored objects. ImportFile picks the class by extension, checks
 * the user's right and selects an importer; ImportWith then reads, shows messages, has the
 * customer chosen and passes the objects to DatabaseStorage::StoreObjects. Every dialog comes
 * before or after that last call, so none waits for the user while its transaction is open. The
 * objects travel in amObjects, which ChooseCustomer edits in place.
 */
#include "exchange/DatabaseFileImport.h"

#include "exchange/DatabaseStorage.h"
#include "exchange/ImportCustomerChoice.h"
#include "exchange/mif/MifFileImporter.h"

#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/storage/FileImporter.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextFenster.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

namespace
{
// The box names the file by its name, the log line by its path: each once.
void ShowError(const std::string& rxPath, const std::vector<String>& rxCauses)
{
    String alCauses;
    // Each cause brings its own leading line break, so the joined text can follow the file name or
    // the log text directly: causes A and B give the name, then A and B on lines of their own.
    for (const String& rlCause : rxCauses)
        alCauses += String("\n") + rlCause;
    LogFile::Instance().Write("Import of " + rxPath + " failed:" + alCauses.ToStdString(), "Import");
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
             String(std::filesystem::path(rxPath).filename().string()) + alCauses)
        .Execute();
}

void ShowMessages(const std::vector<String>& rxMessages)
{
    TextFenster alWindow(RegisterTopWindow::GetActiveTopWindow(), String(), 600, 440);
    for (const String& rlMessage : rxMessages)
        alWindow.AddLine(rlMessage);
    alWindow.AnzeigenUndWarten(false);
}
} // namespace

// The keys are in lower case because ExtensionOf returns lower case: "Jobs.TWJX" is looked up as
// "twjx" and gives AuftragId. An extension added here also needs an importer that can read it.
DatabaseFileImport::DatabaseFileImport()
    : amExtensions{{"twc", ClassIDs::Kunde},      {"twcx", ClassIDs::Kunde},      {"tws", ClassIDs::Standard},
                   {"twsx", ClassIDs::Standard},  {"twj", ClassIDs::AuftragId},   {"twjx", ClassIDs::AuftragId},
                   {"mif", ClassIDs::AuftragId}}
{
}

DatabaseFileImport::~DatabaseFileImport() = default;

std::string DatabaseFileImport::ExtensionOf(const std::string& rxPath) { return FileImporter::ExtensionOf(rxPath); }

ClassIDTYPE DatabaseFileImport::ClassOf(const std::string& rxPath) const
{
    const auto alFound = amExtensions.find(ExtensionOf(rxPath));
    return alFound == amExtensions.end() ? 0 : alFound->second;
}

// An unknown extension gets an error box, while a missing import right ends the import here
// without a further message. The right is checked by class before the file is opened for reading,
// so Mif files need the same right as job files.
void DatabaseFileImport::ImportFile(const std::string& rxPath)
{
    WaitHandler alWait(true);
    const ClassIDTYPE alClass = ClassOf(rxPath);
    if (alClass == 0)
    {
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                 TextSegment(String("MyAppDBBackup"))[12])
            .Execute();
        return;
    }
    if (!HasImportRight(alClass))
        return;
    try
    {
        // Mif shares its class with the job files, so the class alone cannot select the importer
        // and the extension is asked again.
        if (ExtensionOf(rxPath) == "mif")
        {
            ImportMifFile(rxPath);
            return;
        }
        FileImporter alImporter(alClass);
        ImportWith(alImporter, alClass, rxPath);
    }
    catch (const std::exception& rxError)
    {
        // Objects of an import broken off by an exception are dropped, so that none stays behind
        // in the member.
        amObjects.clear();
        ShowError(rxPath, {String(rxError.what())});
    }
}

void DatabaseFileImport::ImportMifFile(const std::string& rxPath)
{
    const auto alImporter = boost::make_shared<MifFileImporter>(ClassIDs::AuftragId);
    ImportWith(*alImporter, ClassIDs::AuftragId, rxPath);
}

void DatabaseFileImport::ImportWith(FileImporter& rxImporter, ClassIDTYPE axClassID, const std::string& rxPath)
{
    if (!rxImporter.Import(rxPath))
    {
        // A cancelled choice in the importer leaves no message and shows nothing.
        if (!rxImporter.GetMessages().empty())
            ShowMessages(rxImporter.GetMessages());
        return;
    }
    amObjects = rxImporter.GetObjects();
    // A successful read can bring messages too; they are shown before the customer is asked for
    // and do not stop the import.
    if (!rxImporter.GetMessages().empty())
        ShowMessages(rxImporter.GetMessages());
    if (amObjects.empty())
        return;
    // Customers belong to no other customer, so their files go straight to the store. For
    // standards and jobs a cancelled choice ends here, before anything touches the database.
    if (axClassID != ClassIDs::Kunde && !ChooseCustomer(amObjects))
        return;
    std::vector<String> alMessages;
    // No observer is passed. On failure alMessages holds the reason and the note that nothing was
    // stored, and both go into one box.
    if (!DatabaseStorage::StoreObjects(amObjects, {}, alMessages))
        ShowError(rxPath, alMessages);
}

bool DatabaseFileImport::ChooseCustomer(std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<boost::shared_ptr<objectId>> alSelection;
    const bool alChosen = ImportCustomerChoice::Choose(RegisterTopWindow::GetActiveTopWindow(),
                                                       TextSegment(String("CuGroImport"))[0], alSelection);
    // Only the first selected object counts. A cancelled dialog, an empty selection and a first
    // object that is not a Kunde all end in a null pointer and are treated alike.
    const boost::shared_ptr<Kunde> alCustomer =
        alChosen && !alSelection.empty() ? boost::dynamic_pointer_cast<Kunde>(alSelection.front()) : nullptr;
    if (!alCustomer)
    {
        rxObjects.clear();
        return false;
    }
    // The chosen customer is set on every standard and job, also on a standard whose link
    // StandardStorage already set from the name in the file.
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        if (auto alStandard = boost::dynamic_pointer_cast<Standard>(rlObject))
            alStandard->GetKundeLink().Set(alCustomer);
        else if (auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject))
            alJob->GetKundeLink().Set(alCustomer);
    }
    return true;
}
