/*
 * Runs a MifFileImporter, made for the asked class and gone when the call ends, and acts on the
 * result of its Import. After a failure the caller's list stays as it was and the importer's
 * messages go to a window, not to the caller.
 */
#include "exchange/mif/MifStandardsImportExportFormat.h"

#include "exchange/mif/MifFileImporter.h"

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextFenster.h"

MifStandardsImportExportFormat::MifStandardsImportExportFormat() : ImportExportFormat("ShadeVault standards", "mif") {}

void MifStandardsImportExportFormat::Export(const std::string&, std::vector<boost::shared_ptr<objectId>>&,
                                            ExportSettings)
{
}

void MifStandardsImportExportFormat::Import(const std::string& rxPath,
                                            std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                            ClassIDTYPE axClassID, std::vector<std::string>&)
{
    MifFileImporter alImporter(axClassID);
    if (!alImporter.Import(rxPath))
    {
        // Also without a message (another class, a cancelled filter choice)
        // the window shows, empty.
        TextFenster alWindow(RegisterTopWindow::GetActiveTopWindow(), String(""), 600, 440);
        for (const String& rlMessage : alImporter.GetMessages())
            alWindow.AddLine(rlMessage);
        alWindow.AnzeigenUndWarten(false);
        return;
    }
    // Inserting at the end keeps entries the list already holds. Both iterators must belong to one
    // container, so GetObjects has to return a reference.
    rxObjects.insert(rxObjects.end(), alImporter.GetObjects().begin(), alImporter.GetObjects().end());
}
