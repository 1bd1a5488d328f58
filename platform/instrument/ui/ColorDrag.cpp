/*
 * Carries one measured value through a drag as the text that its own write method produces, and
 * rebuilds a value from such bytes. Drag fails until SetMeasurementValue has supplied a value.
 */
#include "platform/instrument/ui/ColorDrag.h"

#include "platform/gui/DragServer.h"
#include "platform/util/ASCIIFile.h"

#include <sstream>

void ColorDrag::SetMeasurementValue(const TPtMesswert& rxValue)
{
    amValue = rxValue;
    amHasValue = true;
}

bool ColorDrag::Drag()
{
    std::vector<uint8_t> alData;
    if (!amHasValue || !ToData(amValue, alData))
        return false;
    // Cleared only after the conversion succeeded, so a value that cannot be written leaves the
    // drag server's content alone.
    DragServer::Clear();
    return DragServer::CopyData(alData, GetFormat());
}

uint32_t ColorDrag::GetFormat() { return Exchange::RegisterFormatName(String("CXF")); }

bool ColorDrag::ToData(TPtMesswert& rxValue, std::vector<uint8_t>& rxData)
{
    std::stringstream alStream;
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
    if (!plFile || !rxValue.write(*plFile) || !plFile->Close())
        return false;
    const std::string alText = alStream.str();
    rxData.assign(alText.begin(), alText.end());
    return true;
}

bool ColorDrag::FromData(const std::vector<uint8_t>& rxData, TPtMesswert& rxValue)
{
    std::stringstream alStream(std::string(rxData.begin(), rxData.end()));
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    if (!plFile || !plFile->IsReady())
        return false;
    // Read into a local value first, so rxValue stays unchanged when the data cannot be read.
    TPtMesswert alValue;
    if (!alValue.read(*plFile))
        return false;
    rxValue = alValue;
    return true;
}
