#pragma once
// The references of a job's series sent to the connected instrument, framed
// by the instrument's control codes, after the user chose in a check-box
// dialog whether references are sent and which switches are set. Every path
// that ends early after the dialog sends control code 9 last; a cancelled
// dialog sends nothing. A reference or code the instrument refuses is shown
// in a box after that closing code.

#include "platform/base/String.h"

class Auftrag;
class Window;

class ReferenceTransfer
{
public:
    // The instrument type that holds at most nine references and is sent
    // neither the value number nor the framing codes.
    static constexpr int SmallInstrumentType = 65536;
    static constexpr int SmallInstrumentReferences = 9;

    // The job's current series is restored afterwards; nothing else of it
    // changes.
    ReferenceTransfer(Window* pxParent, Auftrag& rxJob);

    void Run();

private:
    // The steps after the settings dialog; false ends with code 9.
    bool Transfer(bool axReferences, bool axSwitch, bool axAutoAssign);
    bool SendReferences();
    // Control code n with the argument 2; the first refusal is kept.
    bool Code(int axType);
    void ShowRefusal() const;

    Window* pmParent;
    Auftrag& rmJob;
    bool amSmall = false;
    int amRefusedText = 0;
    String amRefused;
};
