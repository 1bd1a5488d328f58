#pragma once
// A serial device opened as the driver needs it: exclusive (TIOCEXCL and an
// advisory lock that other processes, root included, meet), raw (no echo, no
// line editing, no character translation), the line speed kept as found.
// Every wait is a poll() with a bound.

#include <cstddef>
#include <string>

namespace SerialPort
{
// The descriptor, or -1 with errno set.
int Open(const std::string& rxPath);
// Writes all bytes within axTimeoutMs; the bytes written.
std::size_t Write(int axFd, const void* pxData, std::size_t axCount, unsigned axTimeoutMs);
void Close(int axFd);
} // namespace SerialPort

// Waits up to axTimeoutMs for bytes on a descriptor and reads what is there,
// at most axCapacity. Answers the bytes read, 0 on a time-out, -1 when the
// other side is gone or the read failed (errno set).
long ReadAvailable(int axFd, void* pxBuffer, std::size_t axCapacity, unsigned axTimeoutMs);
