#include "platform/winapi/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string SystemErrorText(int axCode)
{
    char alBuffer[1000] = {};
    // The GNU form answers a pointer that may or may not be our buffer; its
    // text is in the user's language, so whether the system knows the code
    // is asked apart from it.
    const char* plText = ::strerror_r(axCode, alBuffer, sizeof alBuffer);
    std::string alText = plText ? plText : "";
    if (alText.empty() || !::strerrordesc_np(axCode))
    {
        std::snprintf(alBuffer, sizeof alBuffer, "OS ERROR CODE 0x%X ", unsigned(axCode));
        alText = alBuffer;
    }
    return alText;
}

int WinsockErrorFromErrno(int axErrno)
{
    switch (axErrno)
    {
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EALREADY: return 10037;
    case EINPROGRESS: return 10036;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return axErrno;
    }
}
