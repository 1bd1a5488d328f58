/*
 * Gathers text pieces in one process-wide buffer and logs them once a piece ends with a line
 * break.
 */
#include "model/ModelTrace.h"

#include "platform/base/LogFile.h"

namespace
{
std::string agPending;
}

void ModelTrace::Write(const std::string& rxText)
{
    agPending += rxText;
    if (agPending.empty() || agPending.back() != '\n')
        return;
    agPending.pop_back();
    LogFile::Instance().Write(agPending, "Trace");
    agPending.clear();
}
