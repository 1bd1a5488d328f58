#pragma once
// The storage behind the exports' text results: each calling thread has its
// own, so that a result stays valid until the same thread calls the same
// export again. A thread's storage goes when the thread ends or the driver
// is unloaded.

#include <array>
#include <string>

namespace KivexGuards
{
// The calling thread's text of the slot (any address naming one export's
// result), replaced by axText.
const char* KeepThreadText(const void* pxSlot, std::string axText);
// The calling thread's date and time result, replaced by the values.
int* KeepThreadDateTime(const std::array<int, 6>& rxValues);
} // namespace KivexGuards
