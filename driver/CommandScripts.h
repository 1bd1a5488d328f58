#pragma once
// The built-in command lists of the "test" text command: each line goes
// through the interpreter and into a report with its reply, the errors and
// the time taken.

#include <string>
#include <vector>

namespace Kivex
{
// The names of the groups in the order they run.
const std::vector<std::string>& TestGroupNames();
// The lines of one group ("sample" with " 0" for the sample number).
std::vector<std::string> TestGroupLines(const std::string& rxGroup);

// The report of one list; the sample list's " 0" become the sample suffix.
std::string RunScript(const std::vector<std::string>& rxLines, bool axSampleList);
// The "test" keyword: group (word 1) and sample number (word 2). Empty on
// failure; rxMenuOpened tells the interpreter to close the menu after it.
std::string RunTestKeyword(const std::string& rxGroup, const std::string& rxSample, bool& rxMenuOpened);
} // namespace Kivex
