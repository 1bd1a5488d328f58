/*
 * Exchanges framed messages between programs of one user over Unix stream sockets, one connection
 * per message. Serve polls the listening socket and the open connections, collects bytes in a
 * FrameReader for each, and passes complete frames to Dispatch, which calls the handler for the
 * number and sees that a request is answered. SendAndReceive keeps calling Serve while it waits,
 * so two programs asking each other both make progress. Handlers can therefore run nested, and
 * they all share amIncoming. Nothing here takes a lock, so an office must not be used from several
 * threads at once.
 */
#include "platform/util/PostOffice.h"

#include "platform/util/PostOfficeWire.h"
#include "platform/base/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace postoffice;

namespace
{
// Longest idle wait of one round in SendAndReceive; the deadline, rxContinue and the reschedule
// handler get their turn between rounds.
constexpr int cgSliceMs = 20;
constexpr uint64_t cgIncomingLimitMs = 5000;
constexpr int cgAnswerWriteMs = 2000;

std::unique_ptr<PostOffice> pgOffice;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write("PostOffice: " + rxText, "PostOffice");
}

// A text from outside, fit for one log line.
std::string Printable(const std::string& rxText)
{
    std::string alText;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and turn into
    // '?' as well. A line feed does become '?', so "a\nb" is logged as "a?b".
    for (char alChar : rxText.substr(0, 80))
        alText += (static_cast<unsigned char>(alChar) < 0x20 || alChar == 0x7F) ? '?' : alChar;
    return alText;
}

// The steady clock keeps deadlines right when the wall clock is set; the values have meaning only
// as differences.
uint64_t NowMs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Owns one file descriptor, with -1 for none. It can be moved but not copied, so each descriptor
// is closed once; erasing an Incoming closes its connection this way.
class Descriptor
{
public:
    explicit Descriptor(int axFd = -1) : amFd(axFd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& rxOther) noexcept : amFd(rxOther.amFd) { rxOther.amFd = -1; }
    Descriptor& operator=(Descriptor&& rxOther) noexcept
    {
        // Without this test a self-move would close the descriptor and leave -1.
        if (this != &rxOther)
        {
            Reset(rxOther.amFd);
            rxOther.amFd = -1;
        }
        return *this;
    }
    int Get() const { return amFd; }
    void Reset(int axFd = -1)
    {
        if (amFd >= 0)
            ::close(amFd);
        amFd = axFd;
    }

private:
    int amFd;
};

// Non-blocking, so that waiting happens in poll, where a time limit applies; close-on-exec keeps
// the socket out of programs started from here.
Descriptor NewSocket()
{
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// The path and its terminating 0 must fit into sun_path, as the copy does not check. Callers pass
// a SocketPath result and stop earlier when it is empty.
sockaddr_un Address(const std::string& rxPath)
{
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    std::memcpy(alAddress.sun_path, rxPath.c_str(), rxPath.size() + 1);
    return alAddress;
}

int ConnectSocket(int axFd, const std::string& rxPath)
{
    sockaddr_un alAddress = Address(rxPath);
    return ::connect(axFd, reinterpret_cast<const sockaddr*>(&alAddress), sizeof alAddress);
}

// The kernel supplies the peer's user, not the peer itself. A failed query counts as another user.
bool PeerIsThisUser(int axFd)
{
    ucred alPeer{};
    socklen_t alLength = sizeof alPeer;
    return ::getsockopt(axFd, SOL_SOCKET, SO_PEERCRED, &alPeer, &alLength) == 0 && alPeer.uid == ::geteuid();
}

uid_t PeerUser(int axFd)
{
    ucred alPeer{};
    socklen_t alLength = sizeof alPeer;
    return ::getsockopt(axFd, SOL_SOCKET, SO_PEERCRED, &alPeer, &alLength) == 0 ? alPeer.uid : uid_t(-1);
}

// Continues after partial writes and waits for room while the socket is full, up to the deadline.
// False can mean that some of the bytes have already gone out.
bool WriteAll(int axFd, const std::vector<unsigned char>& rxBytes, int axTimeoutMs)
{
    const uint64_t alDeadline = NowMs() + axTimeoutMs;
    size_t alDone = 0;
    while (alDone < rxBytes.size())
    {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by
        // default end the program.
        ssize_t alWritten = ::send(axFd, rxBytes.data() + alDone, rxBytes.size() - alDone, MSG_NOSIGNAL);
        if (alWritten > 0)
            alDone += size_t(alWritten);
        else if (alWritten < 0 && errno == EINTR)
            continue;
        else if (alWritten < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && NowMs() < alDeadline)
        {
            pollfd alWait{axFd, POLLOUT, 0};
            ::poll(&alWait, 1, int(alDeadline - NowMs()));
        }
        else
            return false;
    }
    return true;
}

// Reads what has arrived into the reader; false when the peer closed or failed
// before the frame was complete.
bool ReadAvailable(int axFd, FrameReader& rxReader)
{
    unsigned char alBuffer[4096];
    while (rxReader.GetState() == FrameReader::INCOMPLETE)
    {
        // Zero bytes mean that the peer closed, which ends in the last branch like an error. An
        // empty queue returns true instead, and a later call goes on with the same reader.
        ssize_t alRead = ::recv(axFd, alBuffer, sizeof alBuffer, 0);
        if (alRead > 0)
            rxReader.Feed(alBuffer, size_t(alRead));
        else if (alRead < 0 && errno == EINTR)
            continue;
        else if (alRead < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        else
            return false;
    }
    return true;
}
} // namespace

struct PostOffice::Impl
{
    // One accepted connection, kept from the accept until its message is answered or dropped.
    struct Incoming
    {
        Descriptor amFd;
        FrameReader amReader;
        // Time of the accept. Later bytes do not renew it, so the limit covers the whole message
        // and not the pause between two pieces.
        uint64_t amSince = 0;
        // Set while the message is being dispatched; nested rounds of Serve then neither poll,
        // read nor expire this connection.
        bool amBusy = false;
    };

    std::string amName;
    std::string amPath;
    Descriptor amListen;
    // Process that bound the socket. With the device and inode below it tells Unregister whether
    // the file at amPath is still this office's own.
    pid_t amOwner = 0;
    dev_t amDevice = 0;
    ino_t amInode = 0;
    bool amNameTaken = false;
    std::map<unsigned long, Incoming> amIncoming;
    // Ids are handed out in ascending order, so an id kept across a nested Serve does not hit a
    // later connection.
    unsigned long amNextId = 1;
    std::map<unsigned short, MessageLink> amHandlers;
    unsigned amTimeout = 10000;
    boost::function<void()> amReschedule;

    void Register();
    void Unregister();
    int Serve(PostOffice& rxOffice, int axTimeoutMs, pollfd* pxExtra);
    void AcceptAll();
    void Dispatch(PostOffice& rxOffice, unsigned long axId);
    void ExpireIncoming();
    Descriptor Connect(PostOffice& rxOffice, const std::string& rxAppId, uint64_t axDeadline);
};

// Binds and listens under the office's name. amListen is set only after every step has succeeded,
// so a failure leaves the office unregistered, yet still able to send, since Connect does not need
// amListen.
void PostOffice::Impl::Register()
{
    if (!IsValidName(amName))
    {
        Log("cannot register \"" + Printable(amName) + "\": not a valid name");
        return;
    }
    std::string alError;
    std::string alFolder = PrivateFolder(alError);
    std::string alPath = alFolder.empty() ? std::string() : SocketPath(alFolder, amName);
    if (alPath.empty())
    {
        Log("cannot register \"" + amName + "\": " + (alFolder.empty() ? alError : "socket path too long"));
        return;
    }
    Descriptor alSocket = NewSocket();
    sockaddr_un alAddress = Address(alPath);
    auto plAddress = reinterpret_cast<const sockaddr*>(&alAddress);
    int alBound = alSocket.Get() >= 0 ? ::bind(alSocket.Get(), plAddress, sizeof alAddress) : -1;
    // bind reports this for any existing file at the path, whether or not a program still listens
    // behind it.
    if (alBound != 0 && errno == EADDRINUSE)
    {
        // A running program keeps its socket; one left behind by a program that ended goes.
        Descriptor alProbe = NewSocket();
        // Both results prove a listener: the connection was made, or its queue is full, which a
        // non-blocking connect reports as EAGAIN.
        if (ConnectSocket(alProbe.Get(), alPath) == 0 || errno == EAGAIN)
        {
            Log("cannot register \"" + amName + "\": the name is in use by a running program");
            amNameTaken = true;
            return;
        }
        ::unlink(alPath.c_str());
        alBound = ::bind(alSocket.Get(), plAddress, sizeof alAddress);
    }
    struct stat alInfo;
    // The order counts: until listen runs, connections are refused, so the file mode is already
    // narrowed to the owner when the first one can arrive. stat then records the identity that
    // Unregister compares.
    if (alBound != 0 || ::chmod(alPath.c_str(), 0600) != 0 || ::listen(alSocket.Get(), 16) != 0
        || ::stat(alPath.c_str(), &alInfo) != 0)
    {
        Log("cannot register \"" + amName + "\": " + std::strerror(errno));
        return;
    }
    amListen = std::move(alSocket);
    amPath = alPath;
    amOwner = ::getpid();
    amDevice = alInfo.st_dev;
    amInode = alInfo.st_ino;
    Log("registered as \"" + amName + "\"");
}

void PostOffice::Impl::Unregister()
{
    // Only the socket this office made: a forked child or a newer program may own the name now.
    struct stat alInfo;
    if (amListen.Get() >= 0 && amOwner == ::getpid() && ::stat(amPath.c_str(), &alInfo) == 0
        && alInfo.st_dev == amDevice && alInfo.st_ino == amInode)
        ::unlink(amPath.c_str());
    // Done even when the file stays. Clearing the map closes the waiting connections, so their
    // senders need not sit out the timeout.
    amListen.Reset();
    amIncoming.clear();
}

// Empties the whole accept queue; the listening socket is non-blocking, so accept4 fails once
// nothing is left and ends the loop. The flags are given again because Linux does not pass them on
// from the listening socket.
void PostOffice::Impl::AcceptAll()
{
    while (true)
    {
        Descriptor alConnection(::accept4(amListen.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (alConnection.Get() < 0)
            return;
        if (!PeerIsThisUser(alConnection.Get()))
        {
            Log("dropped a message from user " + std::to_string(PeerUser(alConnection.Get())));
            // Going on lets alConnection close the refused connection; it never enters amIncoming.
            continue;
        }
        Incoming& rlIncoming = amIncoming[amNextId++];
        rlIncoming.amFd = std::move(alConnection);
        rlIncoming.amSince = NowMs();
    }
}

void PostOffice::Impl::ExpireIncoming()
{
    const uint64_t alNow = NowMs();
    for (auto alAt = amIncoming.begin(); alAt != amIncoming.end();)
    {
        // With a limit of 5000, a connection accepted at 1000 stays at 6000 and goes at 6001. Busy
        // ones are exempt: a handler may take longer, and its answer still needs the connection.
        if (!alAt->second.amBusy && alNow - alAt->second.amSince > cgIncomingLimitMs)
        {
            Log("dropped an incomplete message");
            alAt = amIncoming.erase(alAt);
        }
        else
            ++alAt;
    }
}

// One round of work: waits, accepts, reads, dispatches and expires. Returns the number of complete
// messages dispatched, so 0 may also mean that only part of a message came. pxExtra is a
// descriptor the caller waits for as well; its events are reported back, but it is not read here.
int PostOffice::Impl::Serve(PostOffice& rxOffice, int axTimeoutMs, pollfd* pxExtra)
{
    std::vector<pollfd> alWatch;
    if (amListen.Get() >= 0)
        alWatch.push_back({amListen.Get(), POLLIN, 0});
    for (auto& [alId, rlIncoming] : amIncoming)
        if (!rlIncoming.amBusy)
            alWatch.push_back({rlIncoming.amFd.Get(), POLLIN, 0});
    const size_t alExtraAt = alWatch.size();
    if (pxExtra)
        alWatch.push_back(*pxExtra);
    // With nothing to watch this returns at once instead of sleeping for the timeout.
    int alReady = alWatch.empty() ? 0 : ::poll(alWatch.data(), alWatch.size(), axTimeoutMs);
    // Set to 0 on timeout or error too, so the caller does not act on old events.
    if (pxExtra)
        pxExtra->revents = alReady > 0 ? alWatch[alExtraAt].revents : 0;
    if (alReady <= 0)
    {
        ExpireIncoming();
        return 0;
    }
    // Index 0 belongs to the listening socket because it was pushed first.
    if (amListen.Get() >= 0 && (alWatch[0].revents & POLLIN))
        AcceptAll();

    // Handlers may wait for answers and so serve again: work from a list of ids, never from iterators.
    std::vector<unsigned long> alIds;
    // Takes in connections accepted just now, whose data may already be there. Those without news
    // do no harm: their read finds nothing and they stay.
    for (auto& [alId, rlIncoming] : amIncoming)
        if (!rlIncoming.amBusy)
            alIds.push_back(alId);
    int alDispatched = 0;
    for (unsigned long alId : alIds)
    {
        // A handler called earlier in this loop may have served in its turn and finished this
        // connection.
        auto alAt = amIncoming.find(alId);
        if (alAt == amIncoming.end() || alAt->second.amBusy)
            continue;
        bool alOpen = ReadAvailable(alAt->second.amFd.Get(), alAt->second.amReader);
        FrameReader::State alState = alAt->second.amReader.GetState();
        if (alState == FrameReader::COMPLETE)
        {
            // The entry is erased by the time this returns, so alAt must not be used afterwards.
            Dispatch(rxOffice, alId);
            ++alDispatched;
        }
        else if (alState == FrameReader::BROKEN || !alOpen)
        {
            Log(alState == FrameReader::BROKEN ? "dropped a broken message" : "dropped an incomplete message");
            amIncoming.erase(alAt);
        }
    }
    ExpireIncoming();
    return alDispatched;
}

void PostOffice::Impl::Dispatch(PostOffice& rxOffice, unsigned long axId)
{
    Incoming& rlIncoming = amIncoming.at(axId);
    // Must come before the handler runs, or a nested Serve would read from or expire the
    // connection whose answer is still due.
    rlIncoming.amBusy = true;
    Frame alFrame = rlIncoming.amReader.TakeFrame();
    if (alFrame.amKind == FRAME_TEXT)
    {
        Log("text message \"" + Printable(alFrame.amText) + "\" received");
        // A text gets no answer; its sender does not wait for one. rlIncoming is invalid from here
        // on.
        amIncoming.erase(axId);
        return;
    }
    if (alFrame.amKind != FRAME_REQUEST)
    {
        Log("dropped a message that is no request");
        amIncoming.erase(axId);
        return;
    }
    // The event carries the connection's id, not a reference, so Answer can notice that the
    // connection has gone.
    TORVELEvent alEvent(alFrame.amNumber, axId, MyMemoryBlock(alFrame.amData.data(), alFrame.amData.size()));
    // A copy: the handler may replace itself.
    auto alHandler = amHandlers.find(alFrame.amNumber);
    MessageLink alLink = alHandler == amHandlers.end() ? MessageLink() : alHandler->second;
    if (alLink)
    {
        // A failing handler must not stop the round: the other connections still get their turn,
        // and the requester gets the empty answer below.
        try
        {
            alLink(&alEvent);
        }
        catch (const std::exception& rxError)
        {
            Log("the handler of message " + std::to_string(alFrame.amNumber) + " failed: " + rxError.what());
        }
    }
    // Covers a missing, failed or silent handler, so the sender does not wait until its timeout.
    // The event ends with this method, so a handler has to answer before it returns.
    if (!alEvent.IsAnswered())
        rxOffice.Answer(&alEvent, MyMemoryBlock());
}

// Gives a connected socket, or an empty Descriptor once the reason has been logged. Because it may
// serve while waiting, handlers can run inside this call.
Descriptor PostOffice::Impl::Connect(PostOffice& rxOffice, const std::string& rxAppId, uint64_t axDeadline)
{
    if (!IsValidName(rxAppId))
    {
        Log("no program can be named \"" + Printable(rxAppId) + "\"");
        return Descriptor();
    }
    std::string alError;
    std::string alFolder = PrivateFolder(alError);
    std::string alPath = alFolder.empty() ? std::string() : SocketPath(alFolder, rxAppId);
    if (alPath.empty())
    {
        Log("cannot reach \"" + rxAppId + "\": " + (alFolder.empty() ? alError : "socket path too long"));
        return Descriptor();
    }
    while (true)
    {
        Descriptor alSocket = NewSocket();
        if (alSocket.Get() >= 0 && ConnectSocket(alSocket.Get(), alPath) == 0)
        {
            // Checked before the first byte is sent, so a message does not reach a program of
            // another user.
            if (PeerIsThisUser(alSocket.Get()))
                return alSocket;
            Log("\"" + rxAppId + "\" belongs to another user");
            return Descriptor();
        }
        // A full queue empties as its program serves, perhaps this very office.
        if (alSocket.Get() >= 0 && errno == EAGAIN && NowMs() < axDeadline)
        {
            // Serves for up to 5 ms before the next try with a new socket. If the target is this
            // office, nothing else would empty the queue.
            Serve(rxOffice, 5, nullptr);
            continue;
        }
        Log("\"" + rxAppId + "\" is not there");
        return Descriptor();
    }
}

// A failed registration does not throw; callers learn of it from IsRegistered and IsNameTaken.
PostOffice::PostOffice(const std::string& rxName) : pmImpl(new Impl)
{
    pmImpl->amName = rxName;
    pmImpl->Register();
}

PostOffice::~PostOffice()
{
    pmImpl->Unregister();
}

PostOffice* PostOffice::CreatePostOffice(const std::string& rxName)
{
    // The old office has to go first. Otherwise the new one would be built while the old still
    // listens, and with the same name it would find that name taken. Pointers to the old office
    // become invalid here.
    pgOffice.reset();
    pgOffice.reset(new PostOffice(rxName));
    return pgOffice.get();
}

// Null before the first CreatePostOffice and after DestroyPostOffice.
PostOffice* PostOffice::Instance()
{
    return pgOffice.get();
}

void PostOffice::DestroyPostOffice()
{
    pgOffice.reset();
}

const std::string& PostOffice::GetName() const
{
    return pmImpl->amName;
}

bool PostOffice::IsRegistered() const
{
    return pmImpl->amListen.Get() >= 0;
}

bool PostOffice::IsNameTaken() const
{
    return pmImpl->amNameTaken;
}

// Returns the link that was set before, or an empty one, so a caller can put it back later. An
// empty rxLink just removes the handler.
MessageLink PostOffice::ChangeMessageHdl(unsigned short axNumber, const MessageLink& rxLink, int)
{
    MessageLink alPrevious;
    auto alAt = pmImpl->amHandlers.find(axNumber);
    if (alAt != pmImpl->amHandlers.end())
    {
        alPrevious = alAt->second;
        pmImpl->amHandlers.erase(alAt);
    }
    if (rxLink)
        pmImpl->amHandlers[axNumber] = rxLink;
    return alPrevious;
}

// Sends the answer and closes the connection, whether or not delivery worked. Each event can be
// answered once; a null event, a second answer or a vanished connection gives false.
bool PostOffice::Answer(TORVELEvent* pxEvent, const MyMemoryBlock& rxAnswer)
{
    if (!pxEvent || pxEvent->amAnswered)
        return false;
    // Set before sending, so that after a failed delivery Dispatch does not try an empty answer on
    // top.
    pxEvent->amAnswered = true;
    auto alAt = pmImpl->amIncoming.find(pxEvent->amConnection);
    if (alAt == pmImpl->amIncoming.end())
        return false;
    Frame alFrame;
    alFrame.amKind = FRAME_ANSWER;
    alFrame.amNumber = pxEvent->amNumber;
    alFrame.amData.assign(rxAnswer.GetDatenZeiger(), rxAnswer.GetDatenZeiger() + rxAnswer.Len());
    // The size is tested first, so an answer that is too long is not encoded; the requester then
    // sees the connection close without an answer.
    bool alSent = alFrame.amData.size() <= cgMaxData
                  && WriteAll(alAt->second.amFd.Get(), EncodeFrame(alFrame), cgAnswerWriteMs);
    if (!alSent)
        Log("the answer to message " + std::to_string(pxEvent->amNumber) + " was not delivered");
    pmImpl->amIncoming.erase(alAt);
    return alSent;
}

bool PostOffice::SendAndReceive(const std::string& rxAppId, unsigned short axNumber, const MyMemoryBlock& rxRequest,
                                MyMemoryBlock& rxAnswer, int axWaitMode)
{
    // An empty function stands for no condition, so only the timeout limits the wait.
    return SendAndReceive(rxAppId, axNumber, rxRequest, rxAnswer, boost::function<bool()>(), axWaitMode);
}

// Sends one request on its own connection and waits for the matching answer. Sending, receiving
// and serving others alternate in one loop, so the target may even be this office. rxAnswer
// changes only on success.
bool PostOffice::SendAndReceive(const std::string& rxAppId, unsigned short axNumber, const MyMemoryBlock& rxRequest,
                                MyMemoryBlock& rxAnswer, const boost::function<bool()>& rxContinue, int axWaitMode)
{
    Frame alFrame;
    alFrame.amKind = FRAME_REQUEST;
    alFrame.amNumber = axNumber;
    alFrame.amData.assign(rxRequest.GetDatenZeiger(), rxRequest.GetDatenZeiger() + rxRequest.Len());
    if (alFrame.amData.size() > cgMaxData)
    {
        Log("message " + std::to_string(axNumber) + " is too long");
        return false;
    }
    const std::vector<unsigned char> alBytes = EncodeFrame(alFrame);
    const std::string alWhat = "message " + std::to_string(axNumber) + " to \"" + Printable(rxAppId) + "\"";
    // One deadline for connecting, sending and waiting together: with 10000 ms, 3000 spent in
    // Connect leave 7000 for the rest.
    const uint64_t alDeadline = NowMs() + pmImpl->amTimeout;
    Descriptor alSocket = pmImpl->Connect(*this, rxAppId, alDeadline);
    if (alSocket.Get() < 0)
        return false;

    FrameReader alReader;
    size_t alWritten = 0;
    while (true)
    {
        // One attempt per round. A full socket is no failure: the rest waits until the receiver
        // has read, which for this very office happens in the Serve below.
        if (alWritten < alBytes.size())
        {
            ssize_t alSent = ::send(alSocket.Get(), alBytes.data() + alWritten, alBytes.size() - alWritten,
                                    MSG_NOSIGNAL);
            if (alSent > 0)
                alWritten += size_t(alSent);
            else if (alSent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            {
                Log(alWhat + " could not be sent");
                return false;
            }
        }
        // POLLOUT is asked for only while bytes remain; a writable socket would otherwise wake
        // poll at once in every round. POLLIN is watched from the start, so an early close is
        // noticed.
        pollfd alOwn{alSocket.Get(), short(alWritten < alBytes.size() ? POLLIN | POLLOUT : POLLIN), 0};
        pmImpl->Serve(*this, cgSliceMs, &alOwn);
        // POLLHUP and POLLERR arrive unasked. The peer closes right after answering, so the data
        // is read before the close is judged.
        if (alOwn.revents & (POLLIN | POLLHUP | POLLERR))
        {
            bool alOpen = ReadAvailable(alSocket.Get(), alReader);
            if (alReader.GetState() == FrameReader::COMPLETE)
            {
                Frame alAnswer = alReader.TakeFrame();
                if (alAnswer.amKind != FRAME_ANSWER || alAnswer.amNumber != axNumber)
                {
                    Log(alWhat + ": the answer does not belong to it");
                    return false;
                }
                rxAnswer.Assign(alAnswer.amData.data(), alAnswer.amData.size());
                return true;
            }
            if (alReader.GetState() == FrameReader::BROKEN || !alOpen)
            {
                Log(alWhat + ": no answer");
                return false;
            }
        }
        // Tested after reading, so an answer that came in the last round still counts.
        if (NowMs() >= alDeadline)
        {
            Log(alWhat + ": no answer in time");
            return false;
        }
        // Giving up closes the connection but does not call back a request already sent; its
        // handler may still run.
        if (rxContinue && !rxContinue())
        {
            Log(alWhat + ": waiting given up");
            return false;
        }
        if (axWaitMode == PO_WAIT_RESCHEDULE && pmImpl->amReschedule)
            pmImpl->amReschedule();
    }
}

// One-way: true means that the bytes were handed to the connection, not that the other program has
// read them.
bool PostOffice::Send(const std::string& rxAppId, const std::string& rxText, const MyMemoryBlock& rxBlock)
{
    Frame alFrame;
    alFrame.amKind = FRAME_TEXT;
    alFrame.amText = rxText;
    alFrame.amData.assign(rxBlock.GetDatenZeiger(), rxBlock.GetDatenZeiger() + rxBlock.Len());
    if (alFrame.amText.size() > cgMaxText || alFrame.amData.size() > cgMaxData)
    {
        Log("a text message is too long");
        return false;
    }
    // Connecting and writing each get the full timeout, so with 10000 ms the two limits add up to
    // 20 seconds.
    Descriptor alSocket = pmImpl->Connect(*this, rxAppId, NowMs() + pmImpl->amTimeout);
    return alSocket.Get() >= 0 && WriteAll(alSocket.Get(), EncodeFrame(alFrame), int(pmImpl->amTimeout));
}

// The timeout goes to poll unchanged: 0 looks without waiting, a negative value waits without
// limit.
int PostOffice::Poll(int axTimeoutMs)
{
    return pmImpl->Serve(*this, axTimeoutMs, nullptr);
}

// For an outer event loop that waits until one is readable and then calls Poll. The list must be
// fetched again after serving, as connections come and go; the descriptors stay the office's own.
std::vector<int> PostOffice::GetDescriptors() const
{
    std::vector<int> alDescriptors;
    if (pmImpl->amListen.Get() >= 0)
        alDescriptors.push_back(pmImpl->amListen.Get());
    for (auto& [alId, rlIncoming] : pmImpl->amIncoming)
        if (!rlIncoming.amBusy)
            alDescriptors.push_back(rlIncoming.amFd.Get());
    return alDescriptors;
}

// A SendAndReceive already waiting keeps the deadline it worked out at its start.
void PostOffice::SetTimeout(unsigned axMilliseconds)
{
    pmImpl->amTimeout = axMilliseconds;
}

unsigned PostOffice::GetTimeout() const
{
    return pmImpl->amTimeout;
}

// Called once per round of waiting, and only in mode PO_WAIT_RESCHEDULE; an empty function
// switches it off.
void PostOffice::SetRescheduleHdl(const boost::function<void()>& rxReschedule)
{
    pmImpl->amReschedule = rxReschedule;
}
