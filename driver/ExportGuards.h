#pragma once
// What every export does around its body: the start-up, no exception out,
// the session lock, and the driver-owned buffers of text results.

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/MainApp.h"

#include <mutex>
#include <string>

namespace KivexGuards
{
// One result buffer of a text export.
struct TextResult
{
    const char* Keep(std::string axText)
    {
        std::lock_guard alLock(amMutex);
        amText = std::move(axText);
        return amText.c_str();
    }
    std::mutex amMutex;
    std::string amText;
};

inline void InternalError()
{
    Kivex::SetDriverError(KIVEX_ERR_UNKNOWN, "FAILED: UNKNOWN Error");
}

// No exception leaves an export.
template <typename R, typename F> R Guarded(R axFailure, F&& rxBody)
{
    try
    {
        Kivex::StartOnce();
        return rxBody();
    }
    catch (...)
    {
        try
        {
            InternalError();
        }
        catch (...)
        {
        }
        return axFailure;
    }
}

struct Unlock
{
    ~Unlock() { Kivex::TheInstrument().Unlock(); }
};

// The session lock first; its failure gives axFailure untouched.
template <typename R, typename F> R Locked(R axFailure, F&& rxBody)
{
    return Guarded(axFailure, [&]() -> R {
        if (!Kivex::TheInstrument().LockSession())
            return axFailure;
        Unlock alUnlock;
        return rxBody(Kivex::TheInstrument());
    });
}

template <typename F> const char* LockedText(TextResult& rxResult, F&& rxBody)
{
    return Locked<const char*>("", [&](Kivex::CInstrument& rxSession) { return rxResult.Keep(rxBody(rxSession)); });
}

template <typename F> const char* PlainText(TextResult& rxResult, F&& rxBody)
{
    return Guarded<const char*>("", [&] { return rxResult.Keep(rxBody(Kivex::TheInstrument())); });
}

inline std::string Text(const char* pxText)
{
    return pxText ? pxText : "";
}
} // namespace KivexGuards
