/*
 * Cuts a path out of the dropped bytes and passes it to the virtual LoadFile, whose answer becomes
 * that of HandleDrop.
 */
#include "platform/instrument/ui/CustomDropHandler.h"

#include "platform/gui/DragServer.h"

#include <algorithm>

bool FileDropHandler::HandleDrop(std::vector<TPtMesswert>& rxValues, const std::vector<uint8_t>& rxData)
{
    const auto alEnd = std::find(rxData.begin(), rxData.end(), uint8_t(0));
    return LoadFile(rxValues, std::string(rxData.begin(), alEnd));
}

uint32_t FileDropHandler::GetFormat() { return FileNameFormat(); }

// False with an untouched list tells the caller that nothing was read.
bool FileDropHandler::LoadFile(std::vector<TPtMesswert>&, const std::string&) { return false; }

uint32_t FileDropHandler::FileNameFormat() { return Exchange::RegisterFormatName(String("FileName")); }
