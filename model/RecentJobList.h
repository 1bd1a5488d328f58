#pragma once
// The jobs that were open last, per database, most recent first: the job
// identities' ids under "Recent Projects" of the user settings, keyed by
// the database's id string, "-" and the position. Built on the stack; the
// constructor loads it.

#include <boost/shared_ptr.hpp>

#include <deque>
#include <vector>

class AuftragId;

class RecentJobList
{
public:
    static constexpr size_t MaxEntries = 10;

    RecentJobList();

    // Reads the connected database's entries, up to the first missing key
    // or value that is no positive number; a repeated id is taken once.
    void Load();
    // Puts the job at the front; it appears only once.
    void Add(const boost::shared_ptr<AuftragId>& rxJob);
    // Writes the first MaxEntries entries back; other databases' entries stay.
    void Store();
    std::vector<int> GetJobIds() const { return std::vector<int>(amIds.begin(), amIds.end()); }

private:
    std::deque<int> amIds;
};
