#pragma once
// What a shell command prints on its standard output.

#include <cstdio>
#include <memory>
#include <string>

inline std::string ShellOutput(const std::string& rxCommand)
{
    std::string alOutput;
    std::unique_ptr<FILE, int (*)(FILE*)> plPipe(::popen(rxCommand.c_str(), "r"), ::pclose);
    char alBuffer[512];
    while (plPipe && std::fgets(alBuffer, sizeof alBuffer, plPipe.get()))
        alOutput += alBuffer;
    return alOutput;
}
