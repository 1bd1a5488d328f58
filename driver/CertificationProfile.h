#pragma once
// The instrument's certification function: a profile file uploaded in two
// passes (conditions M0/M1, then M2/M3), and the position of the
// measurement-condition switch checked against a condition.

#include <string>
#include <vector>

namespace Kivex
{
class CInstrument;

constexpr std::size_t PROFILE_MIN_BYTES = 1656;
constexpr std::size_t PROFILE_MAX_BYTES = 3000;

// 0 on success, -1 when the session lock is not taken, else the error code.
int StoreProfile(CInstrument& rxSession, const std::string& rxPath);
// The commands that upload the profile at the path, both passes read and
// checked: 0, or 20503 with the error set and no commands.
int ProfileCommands(const std::string& rxPath, std::vector<std::string>& rxCommands);
// 0 on success, else the failing command's result.
int SetAuditrixMode(CInstrument& rxSession, const std::string& rxCondition);

// The file the second pass reads: the ".pr2" twin of a ".pro" path when it
// exists, else the path itself.
std::string SecondPassPath(const std::string& rxPath);
// "MM DD YY hh mm ss" of an OLE automation date (days since 30 December 1899);
// zeros for a value that names no date from the year 100 to 9999.
std::string OleDateText(double axDays);
} // namespace Kivex
