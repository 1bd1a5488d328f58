// A host that loads the driver, optionally connects and starts an operation
// ("backup <file>", "restore <file>" on the text-command worker, "measure"
// or "execute <line>" on a thread of its own), waits for a line on its
// input, and ends by returning from main without unloading the driver, or
// after dlclose with "unload" as last argument.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // As a host program does: the user's locale, numbers included.
    std::setlocale(LC_ALL, "");
    void* plLibrary = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plLibrary)
    {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    auto SetConfiguration = reinterpret_cast<int (*)(const char*)>(::dlsym(plLibrary, "SetConfiguration"));
    auto Connect = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Connect"));
    auto Execute = reinterpret_cast<const char* (*)(const char*)>(::dlsym(plLibrary, "Execute"));
    auto Measure = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Measure"));
    if (!SetConfiguration || !Connect || !Execute || !Measure)
        return 2;
    const std::string alMode = argc > 2 ? argv[2] : "idle";
    const bool alUnload = std::strcmp(argv[argc - 1], "unload") == 0;
    if (alMode == "idle")
        return SetConfiguration("STOP_POLL") == 1 ? 0 : 3;
    if (SetConfiguration("STOP_POLL") != 1 || Connect() != 1)
        return 3;
    if (alMode == "connect")
        return 0;
    std::thread alMeasure;
    if (alMode == "measure")
        alMeasure = std::thread([Measure] { Measure(); });
    else if (alMode == "execute" && argc > 3)
        alMeasure = std::thread([Execute, alLine = std::string(argv[3])] { Execute(alLine.c_str()); });
    else if (argc < 4 || std::string(Execute(("start " + alMode + " " + argv[3]).c_str())) != "<00>")
        return 4;
    // The test says when the operation is under way.
    char alLine[16];
    if (!std::fgets(alLine, sizeof alLine, stdin))
        return 5;
    if (alMeasure.joinable())
        alMeasure.detach();
    if (alUnload && ::dlclose(plLibrary) != 0)
        return 6;
    return 0;
}
