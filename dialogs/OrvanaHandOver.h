#pragma once
// What the editors hand to the measurement server "Orvana" and the scanning
// table. Every call does nothing without a scanning table (or without the
// post office); Orvana's answers are not read.
//
// While a hand-over object lives it owns one of Orvana's requests: the
// table is switched online and into digitizing mode, Orvana hears the
// opening message, and the request goes to the handler given; at its end
// Orvana hears the closing message and the earlier handler is back.

#include "platform/util/PostOffice.h"

class OrvanaHandOver
{
public:
    OrvanaHandOver(unsigned short axOpened, unsigned short axClosed, unsigned short axRequest,
                   const MessageLink& rxHandler);
    ~OrvanaHandOver();
    OrvanaHandOver(const OrvanaHandOver&) = delete;
    OrvanaHandOver& operator=(const OrvanaHandOver&) = delete;

    // Whether the hand-over took place (a scanning table is attached).
    bool IsActive() const { return amActive; }
    // Switches the table online and into digitizing mode again and repeats
    // the opening message; the handlers stay as they are.
    void Reopen();

    static bool HasScanningTable();
    // Sends the message to Orvana with the wait mode; false when it was not delivered.
    static bool Send(unsigned short axMessage, int axWaitMode = PO_WAIT_SERVE);

private:
    static void PrepareTable();

    unsigned short amOpened;
    unsigned short amClosed;
    unsigned short amRequest;
    MessageLink amPrevious;
    bool amActive = false;
};
