#pragma once
// Keeps the open job's lock on a database server: now and then this
// workstation's locks are taken again by its session after a lost connection
// (a restart of the server), and a job whose lock another workstation took
// over meanwhile is closed with a box, at a moment when no dialog, busy state
// or transaction runs. On an SQLite file nothing is done: its locks live as
// long as their process.

#include <memory>

class AutoTimer;
class TintWardenModel;

class JobLockKeeper
{
public:
    static constexpr unsigned long cgIntervalMs = 5000;
    // While the server cannot be reached the tries come ever further apart,
    // up to this, as a server out of reach may keep each try waiting; it
    // stays below the time a restarted server keeps the locks for their
    // holders (RowLocks::cgRestartGraceSeconds).
    static constexpr unsigned long cgLongestIntervalMs = 40000;

    explicit JobLockKeeper(TintWardenModel& rxModel, unsigned long axIntervalMs = cgIntervalMs);
    ~JobLockKeeper();
    JobLockKeeper(const JobLockKeeper&) = delete;
    JobLockKeeper& operator=(const JobLockKeeper&) = delete;

private:
    long Keep(void*);
    // No dialog, busy state or transaction that a closed job could upset.
    static bool IsQuietMoment();

    TintWardenModel& rmModel;
    std::unique_ptr<AutoTimer> pmTimer;
    unsigned long amIntervalMs;
    bool amFailing = false;
    bool amKeeping = false;
};
