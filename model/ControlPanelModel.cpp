/*
 * Keeps two values for its views and announces a change when a setter finds a new one. A refresh
 * reads the connection first and then the status, through the same setters.
 */
#include "model/ControlPanelModel.h"

#include "platform/instrument/SPMLib.h"
#include "platform/util/MyMemoryBlock.h"

namespace
{
const std::string cgHint("GeneralUpdate");
}

void ControlPanelModel::SetAuditrixStatus(AuditrixStatus axStatus)
{
    if (axStatus == amAuditrixStatus)
        return;
    amAuditrixStatus = axStatus;
    ModelChanged(cgHint);
}

void ControlPanelModel::SetInstrumentConnected(bool axConnected)
{
    if (axConnected == amConnected)
        return;
    amConnected = axConnected;
    // Set directly rather than through the setter, so a disconnect is announced once, not twice.
    if (!axConnected)
        amAuditrixStatus = AuditrixStatus(3);
    ModelChanged(cgHint);
}

void ControlPanelModel::RefreshInstrumentStatus()
{
    const SPMLib* plLib = SPMLib::Instance();
    SetInstrumentConnected(plLib && plLib->IsConnected());
    if (plLib && amConnected)
        SetAuditrixStatus(plLib->GetAuditrixStatus());
}

int ControlPanelModel::HandleMessage44(MyMemoryBlock& rxData)
{
    char alUnused = 0;
    rxData.Get(&alUnused, 1);
    RefreshInstrumentStatus();
    // Announced even when the refresh found nothing new.
    ModelChanged(cgHint);
    return 0;
}
