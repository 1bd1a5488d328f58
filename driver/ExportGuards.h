#pragma once
// What every export does around its body: the start-up, no exception out,
// the session lock, and the driver-owned buffers of text results.

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/MainApp.h"
#include "driver/ThreadResults.h"

#include <mutex>
#include <string>

namespace KivexGuards
{
// One text export's result, kept for each calling thread apart. It holds
// nothing itself, so that no destructor of it runs while a host thread may
// still read a result.
struct TextResult
{
    const char* Keep(std::string axText) { return KeepThreadText(this, std::move(axText)); }
};

// Counts an export as running while it lives; once the driver ends, none
// is let in.
struct ExportCall
{
    ExportCall() : amAdmitted(Kivex::EnterExport()) {}
    ~ExportCall()
    {
        if (amAdmitted)
            Kivex::LeaveExport();
    }
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;
    bool amAdmitted;
};

inline void InternalError()
{
    Kivex::SetDriverError(KIVEX_ERR_UNKNOWN, "FAILED: UNKNOWN Error");
}

// No exception leaves an export.
template <typename R, typename F> R Guarded(R axFailure, F&& rxBody)
{
    ExportCall alCall;
    if (!alCall.amAdmitted)
        return axFailure;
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
