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
// Overwrites the text before it is released.
void Wipe(std::string& rxSecret);
} // namespace PasswordHash
