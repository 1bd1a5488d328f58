#pragma once
// While one lives, no file of the process grows beyond the limit: a write
// past it fails (EFBIG) as a write into a full disk fails (ENOSPC), where
// SIGXFSZ would otherwise end the process. Needs no rights, unlike a small
// file system mounted for the test.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t axBytes)
    {
        struct sigaction alIgnore = {};
        alIgnore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &alIgnore, &amSignal);
        ::getrlimit(RLIMIT_FSIZE, &amBefore);
        rlimit alLimit = amBefore;
        alLimit.rlim_cur = axBytes;
        ::setrlimit(RLIMIT_FSIZE, &alLimit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &amBefore);
        ::sigaction(SIGXFSZ, &amSignal, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit amBefore = {};
    struct sigaction amSignal = {};
};
