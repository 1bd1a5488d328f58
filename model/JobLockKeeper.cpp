/*
 * An AutoTimer drives Keep, which retakes the locks through DBServer, hands the result to the
 * model and then has the model close a taken-over job if the moment is quiet. The timer's timeout
 * and amFailing carry the outcome of one tick to the next, so a long outage is logged once.
 */
#include "model/JobLockKeeper.h"

#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/gui/Timer.h"
#include "platform/objdb/DBServer.h"

#include <algorithm>

JobLockKeeper::JobLockKeeper(TintWardenModel& rxModel, unsigned long axIntervalMs)
    : rmModel(rxModel), pmTimer(std::make_unique<AutoTimer>()), amIntervalMs(axIntervalMs)
{
    pmTimer->SetTimeoutHdl(Link(this, &JobLockKeeper::Keep));
    pmTimer->SetTimeout(amIntervalMs);
    pmTimer->Start();
}

JobLockKeeper::~JobLockKeeper() = default;

bool JobLockKeeper::IsQuietMoment()
{
    return Application::IsOutermostCall() && !Application::IsWait() && DBServer::GetCurrentTransaction() == 0;
}

long JobLockKeeper::Keep(void*)
{
    // A box of the close runs the event loop, and the timer with it.
    if (amKeeping || !DBServer::IsOpen())
        return 0;
    amKeeping = true;
    try
    {
        rmModel.ForgetLostJobLock(DBServer::KeepLocks());
        if (amFailing)
            LogFile::Instance().Write("The database server is reached again; the locks are kept", "Database");
        amFailing = false;
        pmTimer->SetTimeout(amIntervalMs);
    }
    catch (const DBServerException& rlError)
    {
        if (!amFailing)
            LogFile::Instance().Write(std::string("The locks cannot be kept: ") + rlError.what(), "Database");
        amFailing = true;
        // Each failure doubles the wait: 5000 ms becomes 10000, 20000, then 40000 and stays there.
        // An interval above that limit is itself the cap, so a failure never shortens it.
        pmTimer->SetTimeout(std::min(pmTimer->GetTimeout() * 2, std::max(cgLongestIntervalMs, amIntervalMs)));
    }
    if (IsQuietMoment())
        rmModel.CloseTakenOverJob();
    amKeeping = false;
    return 0;
}
