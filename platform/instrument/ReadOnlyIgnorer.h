#pragma once
// While one lives, the loads of the current thread are known to take place
// under it (IsActive). No measured value of this program is read-only, so
// the scope changes nothing that is loaded; the job-identity loads hold it.

class ReadOnlyIgnorer
{
public:
    ReadOnlyIgnorer();
    ~ReadOnlyIgnorer();
    ReadOnlyIgnorer(const ReadOnlyIgnorer&) = delete;
    ReadOnlyIgnorer& operator=(const ReadOnlyIgnorer&) = delete;

    static bool IsActive();
};
