#pragma once
// The root under which the maker's libraries keep the program's registry
// values ("Software\Pellucor\TintWarden").

#include <string>

class RegistryHandler
{
public:
    static void SetRootPath(const std::string& rxRoot);
    static const std::string& GetRootPath();
};
