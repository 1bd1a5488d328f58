// Loading libkivex.so makes its Qt windows the driver's while the host runs
// a QApplication. Unloading it disconnects and joins the status thread.
// This runs from the library's destructor list, before its C++ objects are
// destroyed; the start-up runs at the first export call.

#include "driver/MainApp.h"
#include "driver/ui/KivexUi.h"

namespace
{
__attribute__((constructor)) void LoadDriver()
{
    RegisterQtDriverUi();
}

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
