#pragma once
// The inter-application post office. A program registers under a name and
// answers numbered requests; it sends requests to other programs by their name
// and waits for the answer. Everything runs on the GUI thread: the event loop
// calls Poll when a descriptor of GetDescriptors is readable (or on a timer),
// and every wait for an answer serves the requests that arrive meanwhile, this
// program's own included.
//
// The sockets live in a folder of this user only (see PostOfficeWire.h); a
// message from another user is dropped.

#include "platform/util/MyMemoryBlock.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class PostOffice;

// A request as its handler sees it.
class TORVELEvent
{
public:
    unsigned short GetMessageNumber() const { return amNumber; }
    MyMemoryBlock& GetData() { return amData; }
    bool IsAnswered() const { return amAnswered; }

private:
    friend class PostOffice;
    TORVELEvent(unsigned short axNumber, unsigned long axConnection, MyMemoryBlock axData)
        : amNumber(axNumber), amConnection(axConnection), amData(std::move(axData)) {}

    unsigned short amNumber;
    unsigned long amConnection;
    MyMemoryBlock amData;
    bool amAnswered = false;
};

// A request handler; the result is not used. A request that its handler does
// not answer, or that has no handler, is answered with an empty block.
using MessageLink = boost::function<long(TORVELEvent*)>;

// Another program, by its registered name.
class PostOfficeApplication
{
public:
    explicit PostOfficeApplication(std::string axId) : amId(std::move(axId)) {}
    const std::string& GetId() const { return amId; }

private:
    std::string amId;
};

// How SendAndReceive waits: serving only post-office requests, or also
// running the reschedule handler so that the user interface stays alive.
enum DisEnable { PO_WAIT_SERVE = 0, PO_WAIT_RESCHEDULE = 2 };

class PostOffice
{
public:
    // Registers under the name, replacing an office of this process. When the
    // name cannot be registered (bad name, folder not private, the name in use
    // by a running program) the office still sends, and IsRegistered is false.
    static PostOffice* CreatePostOffice(const std::string& rxName);
    // Null before CreatePostOffice.
    static PostOffice* Instance();
    static void DestroyPostOffice();

    ~PostOffice();
    PostOffice(const PostOffice&) = delete;
    PostOffice& operator=(const PostOffice&) = delete;

    const std::string& GetName() const;
    bool IsRegistered() const;
    // The name was not registered because a running program holds it.
    bool IsNameTaken() const;

    // Installs the handler of a request number and gives back the one it
    // replaces; an empty link removes the handler. The flag is kept for the callers.
    MessageLink ChangeMessageHdl(unsigned short axNumber, const MessageLink& rxLink, int axFlag);
    // Sends the answer of a request; false when it was answered already or its sender is gone.
    bool Answer(TORVELEvent* pxEvent, const MyMemoryBlock& rxAnswer);

    // Sends a request and waits for its answer, which replaces the contents of
    // rxAnswer (which may be rxRequest itself). False when the program is not
    // there, the wait times out, rxContinue answers false, or the answer is broken.
    bool SendAndReceive(const std::string& rxAppId, unsigned short axNumber, const MyMemoryBlock& rxRequest,
                        MyMemoryBlock& rxAnswer, int axWaitMode);
    bool SendAndReceive(const std::string& rxAppId, unsigned short axNumber, const MyMemoryBlock& rxRequest,
                        MyMemoryBlock& rxAnswer, const boost::function<bool()>& rxContinue, int axWaitMode);
    // A one-way text message; true once it was handed to the program.
    bool Send(const std::string& rxAppId, const std::string& rxText, const MyMemoryBlock& rxBlock);

    // Serves what has arrived, waiting up to axTimeoutMs for something;
    // answers the number of messages dispatched.
    int Poll(int axTimeoutMs = 0);
    // The descriptors the event loop watches for reading.
    std::vector<int> GetDescriptors() const;

    // The longest wait for an answer, 10 seconds unless set.
    void SetTimeout(unsigned axMilliseconds);
    unsigned GetTimeout() const;
    // Run on every turn of a wait with PO_WAIT_RESCHEDULE (the GUI's Reschedule).
    void SetRescheduleHdl(const boost::function<void()>& rxReschedule);

private:
    explicit PostOffice(const std::string& rxName);

    struct Impl;
    std::unique_ptr<Impl> pmImpl;
};
