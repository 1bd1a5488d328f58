#include "platform/users/PasswordHash.h"

#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <atomic>
#include <stdexcept>

namespace
{
// The hash of a random password that was thrown away.
const char* const cgNoneHash =
    "$argon2id$v=19$m=65536,t=2,p=1$OXQnvhk/8770mQKoeHxhYA$71KIcrdz6/GKHqpe4D8PONKYB3cV84gO61hT1UTtrKg";

std::atomic<unsigned long> agSlowChecks{0};

void InitSodium()
{
    static const int cgInit = sodium_init();
    if (cgInit < 0)
        throw std::runtime_error("The password library cannot be started");
}

bool SlowCheck(const std::string& rxHash, const std::string& rxPassword)
{
    ++agSlowChecks;
    return crypto_pwhash_str_verify(rxHash.c_str(), rxPassword.data(), rxPassword.size()) == 0;
}
} // namespace

std::string PasswordHash::Create(const std::string& rxPassword)
{
    InitSodium();
    char alHash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(alHash, rxPassword.data(), rxPassword.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("The password cannot be hashed");
    return alHash;
}

bool PasswordHash::Verify(const std::string& rxHash, const std::string& rxPassword)
{
    InitSodium();
    return !rxHash.empty() && rxHash.size() < crypto_pwhash_STRBYTES && SlowCheck(rxHash, rxPassword);
}

bool PasswordHash::VerifyNone(const std::string& rxPassword)
{
    InitSodium();
    SlowCheck(cgNoneHash, rxPassword);
    return false;
}

const char* PasswordHash::NoneHash()
{
    return cgNoneHash;
}

unsigned long PasswordHash::SlowChecks()
{
    return agSlowChecks.load();
}

void PasswordHash::Wipe(std::string& rxSecret)
{
    if (!rxSecret.empty())
        sodium_memzero(rxSecret.data(), rxSecret.size());
    rxSecret.clear();
}

bool PasswordHash::ForbidCoreDumps()
{
    // Both: a system that dumps even processes that are not dumpable still
    // keeps to the core size, and a core handler that ignores the size does
    // not get the process that is not dumpable.
    rlimit alCore{};
    bool alSize = getrlimit(RLIMIT_CORE, &alCore) == 0;
    alCore.rlim_cur = 0;
    alSize = alSize && setrlimit(RLIMIT_CORE, &alCore) == 0;
    const bool alDumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return alSize && alDumpable;
}
