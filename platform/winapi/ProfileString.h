#pragma once
// Reading INI files as the profile functions do. The file may be UTF-16
// with a byte-order mark (the wide form's files) or UTF-8; section and key
// names compare ignoring ASCII case; values are answered in UTF-8.

#include <string>

// The value of the key in the section, converted to UTF-8 and cut to
// axMaxUnits UTF-16 code units; rxDefault when the file, section or key is
// missing.
std::string GetPrivateProfileStringW(const std::string& rxSection, const std::string& rxKey,
                                     const std::string& rxDefault, const std::string& rxPath,
                                     std::size_t axMaxUnits = 1999);

// The narrow form: the same reading, cut to axMaxBytes bytes.
std::string GetPrivateProfileString(const std::string& rxSection, const std::string& rxKey,
                                    const std::string& rxDefault, const std::string& rxPath,
                                    std::size_t axMaxBytes = 255);
