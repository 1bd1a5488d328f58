#pragma once
// The control panel's data: whether an instrument is connected and the audit
// status of the last measurement. The panel itself lies above, as a view.

#include "platform/instrument/AuditrixStatus.h"
#include "platform/util/AbstractModel.h"

class MyMemoryBlock;

class ControlPanelModel : public AbstractModel
{
public:
    ControlPanelModel() = default;

    bool IsInstrumentConnected() const { return amConnected; }
    AuditrixStatus GetAuditrixStatus() const { return amAuditrixStatus; }
    // Announces a change when the status differs from the one held.
    void SetAuditrixStatus(AuditrixStatus axStatus);
    // A disconnect sets the audit status to 3; announces when it changed.
    void SetInstrumentConnected(bool axConnected);
    // Reads the instrument's connection and, while connected, its audit
    // status anew; announces when either changed.
    void RefreshInstrumentStatus();
    // Post-office message 44: one character of data (not used), the
    // instrument status read anew, then a change announced. Answers 0.
    int HandleMessage44(MyMemoryBlock& rxData);

private:
    bool amConnected = false;
    AuditrixStatus amAuditrixStatus = AuditrixStatus0;
    // Kept for the panel; unused so far.
    int amReserved = 0;
};
