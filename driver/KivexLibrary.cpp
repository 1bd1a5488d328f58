// Unloading libkivex.so disconnects and joins the status thread. This runs
// from the library's destructor list, before its C++ objects are destroyed;
// the start-up runs at the first export call.

#include "driver/MainApp.h"

namespace
{
__attribute__((destructor)) void UnloadDriver()
{
    try
    {
        Kivex::ExitInstance();
    }
    catch (...)
    {
    }
}
} // namespace
