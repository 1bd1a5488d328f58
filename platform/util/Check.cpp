#include "platform/util/Check.h"

#include "platform/base/LogFile.h"

#include <string>

namespace
{
void Report(const std::string& rxResult, const char* pxFile, int axLine)
{
    LogFile::Instance().Write("Result check failed: " + rxResult + ", file: " + (pxFile ? pxFile : "") +
                                  ", line: " + std::to_string(axLine),
                              "Check");
}
} // namespace

int Check::POET(int axCode, const char* pxFile, int axLine)
{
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
