/*
 * Carries measurements from the back end's thread to the listener's callback. Report puts each one
 * into the queue of a shared State and posts a call; Deliver later empties the queue and calls
 * back. Handlers and posted calls hold the State only weakly, so one that comes after the listener
 * has gone finds nothing to do. The listener created last is marked as the handler owner under
 * agOwnerMutex, and only the owner changes the back end's handlers afterwards. The back end is
 * called without amMutex held, since it may report in the meantime and Report takes that mutex.
 */
#include "platform/instrument/MeasureAtSPM.h"

#include "platform/instrument/SpmBackend.h"
#include "platform/instrument/TPtMesswert.h"

#include <mutex>
#include <optional>
#include <vector>

// A measurement at the instrument, or its failure's reason.
struct Reported
{
    ReflectanceSpectrum amSpectrum;
    // Deliver tells the two cases apart by this text alone: when it is empty, amSpectrum is the
    // result.
    std::string amFailure;
};

struct MeasureAtSPM::State
{
    mutable std::mutex amMutex;
    std::shared_ptr<SpmBackend> pmBackend;
    Callback amCallback;
    FailureCallback amFailureCallback;
    MeasuringCondition amCondition;
    std::optional<InstrumentInfo> amInstrumentInfo;
    std::vector<Reported> amQueue;
    bool amSuspended = false;
    // Cleared by the destructor. The weak pointers are not enough, because a Report or Deliver
    // under way holds the State and keeps it in being.
    bool amAlive = true;
};

namespace
{
using Lock = std::lock_guard<std::mutex>;

std::mutex agPosterMutex;
MeasureAtSPM::GuiThreadPoster agPoster;

// The listener whose handler the back end holds: an older listener going
// away must not stop a newer one.
std::mutex agOwnerMutex;
const void* pgHandlerOwner = nullptr;
} // namespace

void MeasureAtSPM::SetGuiThreadPoster(const GuiThreadPoster& rxPoster)
{
    Lock alLock(agPosterMutex);
    agPoster = rxPoster;
}

MeasureAtSPM::MeasureAtSPM(const Callback& rxCallback, std::shared_ptr<SpmBackend> pxBackend)
    : pmState(std::make_shared<State>())
{
    pmState->pmBackend = pxBackend ? std::move(pxBackend) : GetSpmBackend();
    pmState->amCallback = rxCallback;
    // A strong pointer in the handlers would close a circle, State to back end to handler to
    // State, and none of them would be freed.
    std::weak_ptr<State> alWeak = pmState;
    Lock alLock(agOwnerMutex);
    pmState->pmBackend->SetMeasurementHandler([alWeak](const ReflectanceSpectrum& rxSpectrum) { Report(alWeak, rxSpectrum, {}); },
                                              pmState->amCondition);
    pmState->pmBackend->SetFailureHandler(
        [alWeak](const std::string& rxFailure) { Report(alWeak, ReflectanceSpectrum(), rxFailure); });
    pgHandlerOwner = pmState.get();
}

MeasureAtSPM::~MeasureAtSPM()
{
    {
        Lock alLock(pmState->amMutex);
        pmState->amAlive = false;
        pmState->amQueue.clear();
    }
    Lock alLock(agOwnerMutex);
    if (pgHandlerOwner == pmState.get())
    {
        pmState->pmBackend->SetMeasurementHandler(SpmBackend::MeasurementHandler(), MeasuringCondition());
        pmState->pmBackend->SetFailureHandler(SpmBackend::FailureHandler());
        // Ownership does not go back to an older listener: the handlers are empty now, and it
        // stays silent.
        pgHandlerOwner = nullptr;
    }
}

void MeasureAtSPM::Report(const std::weak_ptr<State>& rxState, const ReflectanceSpectrum& rxSpectrum,
                          const std::string& rxFailure)
{
    std::shared_ptr<State> plState = rxState.lock();
    if (!plState)
        return;
    {
        Lock alLock(plState->amMutex);
        if (plState->amSuspended || !plState->amAlive)
            return;
        plState->amQueue.push_back(Reported{rxSpectrum, rxFailure});
    }
    GuiThreadPoster alPoster;
    {
        Lock alLock(agPosterMutex);
        // Copied so that the poster runs without agPosterMutex held.
        alPoster = agPoster;
    }
    // Each report posts its own call. If three are queued before the GUI thread gets to them, the
    // first call delivers all three and the other two find the queue empty.
    if (alPoster)
        alPoster([rxState]
                 {
                     if (std::shared_ptr<State> plLater = rxState.lock())
                         Deliver(plLater);
                 });
}

void MeasureAtSPM::DeliverPending()
{
    Deliver(pmState);
}

void MeasureAtSPM::Deliver(const std::shared_ptr<State>& rxState)
{
    std::vector<Reported> alTaken;
    {
        Lock alLock(rxState->amMutex);
        alTaken.swap(rxState->amQueue);
    }
    for (const Reported& rlReported : alTaken)
    {
        TPtMesswert alValue;
        Callback alCallback;
        FailureCallback alFailed;
        {
            // Held just for the copying: the callbacks run unlocked, so they may suspend or
            // destroy the listener, both of which take this mutex.
            Lock alLock(rxState->amMutex);
            // Suspended or destroyed meanwhile, maybe by the previous callback.
            if (rxState->amSuspended || !rxState->amAlive)
                return;
            alFailed = rxState->amFailureCallback;
            alCallback = rxState->amCallback;
            if (rlReported.amFailure.empty())
            {
                alValue.SetSpectrum(rlReported.amSpectrum);
                alValue.SetMeasuringCondition(rxState->amCondition);
                if (rxState->amInstrumentInfo)
                    alValue.SetInstrumentInfo(*rxState->amInstrumentInfo);
            }
        }
        if (!rlReported.amFailure.empty())
        {
            if (alFailed)
                alFailed(rlReported.amFailure);
            continue;
        }
        alValue.SetAuditrixStatus(rxState->pmBackend->GetAuditrixStatus());
        if (alCallback)
            alCallback(alValue);
    }
}

void MeasureAtSPM::SetFailureCallback(const FailureCallback& rxCallback)
{
    Lock alLock(pmState->amMutex);
    pmState->amFailureCallback = rxCallback;
}

void MeasureAtSPM::ForceReloadInstrumentInfo(bool axForce)
{
    {
        Lock alLock(pmState->amMutex);
        if (pmState->amInstrumentInfo && !axForce)
            return;
    }
    const InstrumentInfo alInfo = pmState->pmBackend->GetInstrumentInfo();
    Lock alLock(pmState->amMutex);
    pmState->amInstrumentInfo = alInfo;
}

void MeasureAtSPM::SetMeasuringConditions(const MeasuringCondition& rxCondition)
{
    {
        Lock alLock(pmState->amMutex);
        pmState->amCondition = rxCondition;
    }
    Lock alLock(agOwnerMutex);
    // An older listener keeps its condition to itself, or it would replace the handler of the
    // newer one.
    if (pgHandlerOwner == pmState.get())
    {
        std::weak_ptr<State> alWeak = pmState;
        pmState->pmBackend->SetMeasurementHandler(
            [alWeak](const ReflectanceSpectrum& rxSpectrum) { Report(alWeak, rxSpectrum, {}); }, rxCondition);
    }
}

const MeasuringCondition& MeasureAtSPM::GetMeasuringConditions() const
{
    return pmState->amCondition;
}

void MeasureAtSPM::ResumeMeasureAtSPM()
{
    Lock alLock(pmState->amMutex);
    pmState->amSuspended = false;
}

void MeasureAtSPM::SuspendMeasureAtSPM()
{
    Lock alLock(pmState->amMutex);
    pmState->amSuspended = true;
    // Calls already posted for these reports find an empty queue.
    pmState->amQueue.clear();
}

bool MeasureAtSPM::IsSuspended() const
{
    Lock alLock(pmState->amMutex);
    return pmState->amSuspended;
}
