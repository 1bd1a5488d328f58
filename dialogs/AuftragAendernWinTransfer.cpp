// The job editor's transfer of its references to the instrument.

#include "dialogs/AuftragAendernWin.h"

#include "dialogs/ReferenceTransfer.h"
#include "domain/ExchangeServices.h"
#include "platform/instrument/SPMLib.h"

namespace
{
constexpr uint32_t cgTransferHelpId = 32;
constexpr int cgSendText = 14;
constexpr int cgSendToJobFileText = 28;
} // namespace

int AuftragAendernWin::ReferenceButtonText()
{
    const SPMLib* plLib = SPMLib::Instance();
    if (!plLib)
        return 0;
    if (plLib->IsConnected() && plLib->CanReceiveReferences() && !plLib->UsesJobFiles())
        return cgSendText;
    if (plLib->UsesJobFiles() && ExchangeServices::Get().IsReferencesDownloadImplemented())
        return cgSendToJobFileText;
    return 0;
}

long AuftragAendernWin::SendReferencesHdl(void*)
{
    // The page goes back with the id, so that help still shows the editor's.
    const uint32_t alPreviousHelpId = GetHelpId();
    const String alPreviousPage = GetHelpPage();
    ChangeHelpId(cgTransferHelpId, String());
    ReferenceTransfer(this, *pmJob).Run();
    ChangeHelpId(alPreviousHelpId, alPreviousPage);
    SetScanningTableHandOver(true);
    return 0;
}
