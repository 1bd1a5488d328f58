/*
 * Tells the program addressed as "Orvana" when this one takes over the scanning table and when it
 * gives it back. The constructor prepares the table, announces it and installs a message handler;
 * the destructor announces the end and restores the former handler. Without a table the object
 * stays inactive.
 */
#include "dialogs/OrvanaHandOver.h"

#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/SPMLib.h"

namespace
{
const char* const cgOrvana = "Orvana";
} // namespace

bool OrvanaHandOver::HasScanningTable()
{
    return SPMLib::Instance() && SPMLib::Instance()->IsScanningTable();
}

bool OrvanaHandOver::Send(unsigned short axMessage, int axWaitMode)
{
    PostOffice* plOffice = PostOffice::Instance();
    if (!plOffice || !HasScanningTable())
        return false;
    // The request is empty and the answer is dropped; callers learn only whether the exchange
    // worked.
    MyMemoryBlock alRequest;
    MyMemoryBlock alAnswer;
    return plOffice->SendAndReceive(cgOrvana, axMessage, alRequest, alAnswer, axWaitMode);
}

OrvanaHandOver::OrvanaHandOver(unsigned short axOpened, unsigned short axClosed, unsigned short axRequest,
                               const MessageLink& rxHandler)
    : amOpened(axOpened), amClosed(axClosed), amRequest(axRequest)
{
    if (!HasScanningTable())
        return;
    PrepareTable();
    Send(axOpened);
    if (PostOffice* plOffice = PostOffice::Instance())
    {
        amPrevious = plOffice->ChangeMessageHdl(amRequest, rxHandler, 0);
        amActive = true;
    }
}

void OrvanaHandOver::PrepareTable()
{
    MARWICKProtokoll alTable;
    alTable.SetDeviceOnline();
    alTable.SetDigitizingMode();
    alTable.ClearStatus(1);
}

void OrvanaHandOver::Reopen()
{
    if (!amActive || !HasScanningTable())
        return;
    // The handler is not installed again, as that would replace amPrevious with our own.
    PrepareTable();
    Send(amOpened);
}

OrvanaHandOver::~OrvanaHandOver()
{
    if (!amActive)
        return;
    Send(amClosed);
    MARWICKProtokoll().SetDeviceOnline();
    // The office may have gone meanwhile; the handler then went with it.
    if (PostOffice* plOffice = PostOffice::Instance())
        plOffice->ChangeMessageHdl(amRequest, amPrevious, 1);
}
