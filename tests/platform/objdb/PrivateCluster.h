#pragma once
// A PostgreSQL cluster of the test's own in a temporary folder, reached
// through a Unix socket only, that a test may restart without disturbing
// the cluster the other tests share.

#include "TempDatabase.h"

#include <memory>
#include <string>
#include <vector>

class PrivateCluster
{
public:
    // Makes and starts the cluster; throws std::runtime_error naming the
    // program that failed and its log.
    PrivateCluster();
    // A started cluster, or none when none can be made here: the test is
    // skipped then, with the reason.
    static std::unique_ptr<PrivateCluster> StartOrSkip();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    // The libpq connection text of its database "postgres".
    const std::string& Server() const { return amServer; }
    // Ends every session and starts the server again, as
    // "pg_ctl restart -m fast"; returns once it takes connections.
    void Restart();
    // Kills one server process as a crash would: the server ends every
    // session and starts its processes anew. Returns once it takes
    // connections again.
    void CrashOneProcess();
    // Whether the lock row of the job names a session that lives.
    bool IsJobLockedByALiveSession(int axJobID) const;
    // Stops the server as "pg_ctl stop -m fast", and starts it again.
    void Stop();
    void Start();

private:
    // Why no cluster can be made here (no server programs, no user to run
    // them as root); empty when one can.
    static std::string Unavailable();
    // Runs a server program with its arguments, as the server's user when
    // the test runs as root; throws when it fails.
    void Run(const std::string& rxProgram, const std::vector<std::string>& rxArguments) const;

    TempFolder amFolder;
    std::string amData;
    std::string amServer;
};
