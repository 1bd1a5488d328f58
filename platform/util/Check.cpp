/*
 * Reports failed results and hands every result back unchanged, so a check can be wrapped around a
 * call whose result is still needed.
 */
#include "platform/util/Check.h"

#include "platform/base/Assertion.h"

#include <string>

namespace
{
// Logged and shown through the error report.
void Report(const std::string& rxResult, const char* pxFile, int axLine)
{
    ShowErrorDialog(("Result check failed: " + rxResult).c_str(), pxFile, axLine);
}
} // namespace

int Check::POET(int axCode, const char* pxFile, int axLine)
{
    // The cast picks the long overload; without it this method would call itself without end.
    return int(POET(long(axCode), pxFile, axLine));
}

long Check::POET(long axCode, const char* pxFile, int axLine)
{
    if (axCode != 0)
        Report(std::to_string(axCode), pxFile, axLine);
    return axCode;
}

bool Check::POET(bool axResult, const char* pxFile, int axLine)
{
    if (!axResult)
        Report("false", pxFile, axLine);
    return axResult;
}
