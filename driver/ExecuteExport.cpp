#include "driver/ExportGuards.h"
#include "driver/KivexExports.h"
#include "driver/TextCommands.h"

using namespace KivexGuards;

// A reply buffer for each calling thread; a screen image is raw bytes in it.
const char* Execute(const char* pxLine)
{
    static TextResult agReply;
    return Guarded<const char*>("", [&] { return agReply.Keep(Kivex::RunTextCommand(Text(pxLine))); });
}
