/*
 * Opens a serial line for a single user and moves bytes over it with bounded waits. Open leaves
 * the descriptor non-blocking, so that a write which cannot go on returns at once and poll() does
 * the waiting. The descriptor belongs to the caller, who hands it to Close in the end.
 */
#include "platform/winapi/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace SerialPort
{
int Open(const std::string& rxPath)
{
    // O_NOCTTY keeps the line from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier.
    int alFd = ::open(rxPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (alFd < 0)
        return -1;
    termios alMode{};
    // TIOCEXCL does not bind root; the lock binds every other opener.
    if (::flock(alFd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(alFd, TIOCEXCL) != 0 ||
        ::tcgetattr(alFd, &alMode) != 0)
    {
        // close() may change errno, and the caller is to see the first failure.
        int alError = errno;
        ::close(alFd);
        errno = alError;
        return -1;
    }
    ::cfmakeraw(&alMode);
    // CLOCAL ignores the modem control lines; CREAD switches the receiver on.
    alMode.c_cflag |= CLOCAL | CREAD;
    alMode.c_cc[VMIN] = 0;
    alMode.c_cc[VTIME] = 0;
    if (::tcsetattr(alFd, TCSANOW, &alMode) != 0)
    {
        int alError = errno;
        ::close(alFd);
        errno = alError;
        return -1;
    }
    // Nothing stale from an earlier session is read. What that session
    // wrote last (a reset, say) is still on its way out and must not go.
    ::tcflush(alFd, TCIFLUSH);
    return alFd;
}

std::size_t Write(int axFd, const void* pxData, std::size_t axCount, unsigned axTimeoutMs)
{
    using namespace std::chrono;
    // One deadline for the whole write, on a clock that setting the system time does not move.
    auto alEnd = steady_clock::now() + milliseconds(axTimeoutMs);
    const char* plData = static_cast<const char*>(pxData);
    std::size_t alDone = 0;
    while (alDone < axCount)
    {
        ssize_t alWritten = ::write(axFd, plData + alDone, axCount - alDone);
        if (alWritten > 0)
        {
            alDone += std::size_t(alWritten);
            continue;
        }
        if (alWritten < 0 && errno != EAGAIN && errno != EINTR)
            break;
        // Rounded down, so less than a millisecond counts as over. Even with a time-out of 0 one
        // write has been tried by then.
        auto alLeft = duration_cast<milliseconds>(alEnd - steady_clock::now()).count();
        if (alLeft <= 0)
            break;
        pollfd alPoll{axFd, POLLOUT, 0};
        if (::poll(&alPoll, 1, int(alLeft)) < 0 && errno != EINTR)
            break;
    }
    // Less than axCount means that the time ran out or the line failed.
    return alDone;
}

void Close(int axFd)
{
    if (axFd >= 0)
        ::close(axFd);
}
} // namespace SerialPort

long ReadAvailable(int axFd, void* pxBuffer, std::size_t axCapacity, unsigned axTimeoutMs)
{
    pollfd alPoll{axFd, POLLIN, 0};
    int alReady = ::poll(&alPoll, 1, int(axTimeoutMs));
    // A signal ends the wait early and looks like a time-out to the caller.
    if (alReady < 0)
        return errno == EINTR ? 0 : -1;
    if (alReady == 0)
        return 0;
    // Reading zero bytes would answer 0, which is taken for a lost line further down.
    if (axCapacity == 0)
        return 0;
    ssize_t alRead = ::read(axFd, pxBuffer, axCapacity);
    if (alRead > 0)
        return long(alRead);
    if (alRead < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    // Ready but without data means the other side is gone; read() sets no errno for that.
    if (alRead == 0)
        errno = ECONNRESET;
    return -1;
}
