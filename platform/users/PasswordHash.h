#pragma once
// Passwords are kept only as salted Argon2id hashes (libsodium's
// crypto_pwhash_str at the interactive limits).

#include <string>

namespace PasswordHash
{
// Throws std::runtime_error when the hash cannot be made (out of memory).
std::string Create(const std::string& rxPassword);
// False for a wrong password and for a hash that is no Argon2 hash.
bool Verify(const std::string& rxHash, const std::string& rxPassword);
// The slow check of Verify against a hash that no password is known for, so
// that a login of an unknown name takes as long as a wrong password. Always false.
bool VerifyNone(const std::string& rxPassword);
// The hash VerifyNone checks against: made as Create makes one.
const char* NoneHash();
// How many slow checks ran in this process.
unsigned long SlowChecks();
// Overwrites the text before it is released.
void Wipe(std::string& rxSecret);
// From now on the process writes no core dump, which could hold a password:
// it is no longer dumpable and its core size is 0. False when the system refused.
bool ForbidCoreDumps();
} // namespace PasswordHash
