#pragma once
// The listener for measurements triggered at the instrument. The back end
// reports them from any thread; each report is queued and handed to the
// callback on the GUI thread as a measured value under the listener's
// measuring condition, with the instrument's information and certification
// status; a failed measurement goes to the failure callback with its reason.
// While suspended, reports are dropped. A listener starts resumed.
//
// The GUI thread is reached through the poster that the GUI installs
// (SetGuiThreadPoster); without one, queued reports wait for DeliverPending.

#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <boost/function.hpp>

#include <memory>
#include <string>

class SpmBackend;
class TPtMesswert;

class MeasureAtSPM
{
public:
    using Callback = boost::function<void(const TPtMesswert&)>;
    using FailureCallback = boost::function<void(const std::string&)>;
    using GuiCall = boost::function<void()>;
    using GuiThreadPoster = boost::function<void(const GuiCall&)>;

    // On the installed back end, or the one given.
    explicit MeasureAtSPM(const Callback& rxCallback, std::shared_ptr<SpmBackend> pxBackend = nullptr);
    ~MeasureAtSPM();
    MeasureAtSPM(const MeasureAtSPM&) = delete;
    MeasureAtSPM& operator=(const MeasureAtSPM&) = delete;

    // Failed measurements at the instrument, with the reason, on the GUI thread.
    void SetFailureCallback(const FailureCallback& rxCallback);
    // Reads the instrument's information anew (always with axForce, else
    // only when it was not read yet).
    void ForceReloadInstrumentInfo(bool axForce);
    // The condition later measurements are taken and judged under.
    void SetMeasuringConditions(const MeasuringCondition& rxCondition);
    const MeasuringCondition& GetMeasuringConditions() const;
    void ResumeMeasureAtSPM();
    void SuspendMeasureAtSPM();
    bool IsSuspended() const;

    // Hands the queued reports to the callback; on the GUI thread.
    void DeliverPending();

    // Installed by the GUI: runs a call on the GUI thread later; callable
    // from any thread.
    static void SetGuiThreadPoster(const GuiThreadPoster& rxPoster);

private:
    struct State;
    static void Deliver(const std::shared_ptr<State>& rxState);
    static void Report(const std::weak_ptr<State>& rxState, const ReflectanceSpectrum& rxSpectrum,
                       const std::string& rxFailure);

    std::shared_ptr<State> pmState;
};
