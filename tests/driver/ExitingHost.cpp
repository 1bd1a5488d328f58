// A host that loads the driver, optionally connects, and ends by returning
// from main without unloading it.

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    void* plLibrary = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plLibrary)
    {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    auto SetConfiguration = reinterpret_cast<int (*)(const char*)>(::dlsym(plLibrary, "SetConfiguration"));
    auto Connect = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Connect"));
    if (!SetConfiguration || !Connect)
        return 2;
    if (argc > 2 && std::strcmp(argv[2], "connect") == 0)
        return Connect() == 1 ? 0 : 3;
    return SetConfiguration("STOP_POLL") == 1 ? 0 : 3;
}
