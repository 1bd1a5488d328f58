/*
 * Holds one root path for the whole process, empty until SetRootPath is called.
 */
#include "platform/util/RegistryHandler.h"

namespace
{
std::string& Root()
{
    static std::string agRoot;
    return agRoot;
}
} // namespace

void RegistryHandler::SetRootPath(const std::string& rxRoot)
{
    Root() = rxRoot;
}

const std::string& RegistryHandler::GetRootPath()
{
    return Root();
}
