/*
 * Counts nested scopes per thread, so ending an inner one leaves IsActive true.
 */
#include "platform/instrument/ReadOnlyIgnorer.h"

namespace
{
thread_local int glDepth = 0;
}

ReadOnlyIgnorer::ReadOnlyIgnorer()
{
    ++glDepth;
}

ReadOnlyIgnorer::~ReadOnlyIgnorer()
{
    --glDepth;
}

bool ReadOnlyIgnorer::IsActive()
{
    return glDepth > 0;
}
