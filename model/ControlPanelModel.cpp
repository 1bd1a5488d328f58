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

void ControlPanelModel::RefreshInstrumentStatus()
{
    const SPMLib* plLib = SPMLib::Instance();
    const bool alConnected = plLib && plLib->IsConnected();
    if (alConnected == amConnected)
        return;
    amConnected = alConnected;
    ModelChanged(cgHint);
}

int ControlPanelModel::HandleMessage44(MyMemoryBlock& rxData)
{
    char alUnused = 0;
    rxData.Get(&alUnused, 1);
    RefreshInstrumentStatus();
    ModelChanged(cgHint);
    return 0;
}
