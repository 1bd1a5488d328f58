#include "platform/users/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace
{
void InitSodium()
{
    static const int cgInit = sodium_init();
    if (cgInit < 0)
        throw std::runtime_error("The password library cannot be started");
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
    return !rxHash.empty() && rxHash.size() < crypto_pwhash_STRBYTES
           && crypto_pwhash_str_verify(rxHash.c_str(), rxPassword.data(), rxPassword.size()) == 0;
}

void PasswordHash::Wipe(std::string& rxSecret)
{
    if (!rxSecret.empty())
        sodium_memzero(rxSecret.data(), rxSecret.size());
    rxSecret.clear();
}
