#pragma once
// Reading INI files as the profile functions do. The file may be UTF-16
// with a byte-order mark (the wide form's files) or UTF-8; section and key
// names compare ignoring ASCII case; values are answered in UTF-8.

#include <cstdint>
#include <string>

// The largest file the profile functions read; a larger one, or a path that
// names no regular file (a FIFO, a device), reads as missing and is not
// written. A settings or language file is far below it.
constexpr std::uint64_t PROFILE_FILE_MAX_BYTES = std::uint64_t(16) << 20;

// The value of the key in the section, converted to UTF-8 and cut to
// axMaxUnits UTF-16 code units; rxDefault when the file, section or key is
// missing, or the file is unusable (see above).
std::string GetPrivateProfileStringW(const std::string& rxSection, const std::string& rxKey,
                                     const std::string& rxDefault, const std::string& rxPath,
                                     std::size_t axMaxUnits = 1999);

// The same reading of a file's bytes held already.
std::string ProfileStringOfBytes(const std::string& rxSection, const std::string& rxKey,
                                 const std::string& rxDefault, const std::string& rxBytes,
                                 std::size_t axMaxUnits = 1999);

// The narrow form: the same reading, cut to axMaxBytes bytes.
std::string GetPrivateProfileString(const std::string& rxSection, const std::string& rxKey,
                                    const std::string& rxDefault, const std::string& rxPath,
                                    std::size_t axMaxBytes = 255);

// The integer at the start of the value (C locale), rxDefault when the key is
// missing or holds no number.
int GetPrivateProfileInt(const std::string& rxSection, const std::string& rxKey, int axDefault,
                         const std::string& rxPath);

// Sets the key in the section, adding either where missing; the value is
// written as it stands. The file is replaced as a whole. A file that exists
// but cannot be read, or holds lines that are no INI syntax, is left as it
// is and the answer is false.
bool WritePrivateProfileString(const std::string& rxSection, const std::string& rxKey,
                               const std::string& rxValue, const std::string& rxPath);
