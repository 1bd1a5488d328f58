#include "platform/instrument/ui/ColorDrop.h"

#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"

namespace
{
// What an item holds in the format; a dropped file's "FileName" is its
// path with a closing zero byte.
bool ItemData(uint16_t axItem, uint32_t axFormat, std::vector<uint8_t>& rxData)
{
    if (axFormat == FileDropHandler::FileNameFormat() && DragServer::HasFormat(axItem, FORMAT_FILE))
    {
        const std::string alPath = DragServer::PasteFile(axItem).ToStdString();
        if (alPath.empty())
            return false;
        rxData.assign(alPath.begin(), alPath.end());
        rxData.push_back(0);
        return true;
    }
    if (!DragServer::HasFormat(axItem, axFormat))
        return false;
    rxData = DragServer::PasteData(axItem, axFormat);
    return true;
}
} // namespace

void ColorDrop::RegisterCustomDropHandler(const boost::shared_ptr<CustomDropHandler>& rxHandler)
{
    if (rxHandler)
        amHandlers.push_back(rxHandler);
}

bool ColorDrop::Drop(const DropEvent&)
{
    amValues.clear();
    std::map<ValueFilterType, bool> alAnswers;
    const uint32_t alColour = ColorDrag::GetFormat();
    for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
    {
        std::vector<TPtMesswert> alRead;
        if (!HandItem(alItem, alRead) && DragServer::HasFormat(alItem, alColour))
        {
            TPtMesswert alValue;
            if (ColorDrag::FromData(DragServer::PasteData(alItem, alColour), alValue))
                alRead.push_back(alValue);
        }
        Take(alRead, alAnswers);
    }
    return !amValues.empty();
}

const TPtMesswert& ColorDrop::GetMeasurementValue() const
{
    static const TPtMesswert agNone;
    return amValues.empty() ? agNone : amValues.front();
}

bool ColorDrop::HandItem(uint16_t axItem, std::vector<TPtMesswert>& rxValues)
{
    for (const auto& rlHandler : amHandlers)
    {
        std::vector<uint8_t> alData;
        if (ItemData(axItem, rlHandler->GetFormat(), alData) && rlHandler->HandleDrop(rxValues, alData))
            return true;
        rxValues.clear();
    }
    return false;
}

void ColorDrop::Take(const std::vector<TPtMesswert>& rxValues, std::map<ValueFilterType, bool>& rxAnswers)
{
    for (const TPtMesswert& rlValue : rxValues)
    {
        const ValueFilterType alDropped = rlValue.GetPhysicalFilter();
        bool alFits = amFilter == ValueFilterTypeDummy || alDropped == amFilter;
        if (!alFits && pmWarning)
        {
            auto alAnswer = rxAnswers.find(alDropped);
            if (alAnswer == rxAnswers.end())
                alAnswer = rxAnswers.emplace(alDropped, pmWarning->QueryWrongFilter(ActualFilterClass(alDropped), ActualFilterClass(amFilter))).first;
            alFits = alAnswer->second;
        }
        if (alFits)
            amValues.push_back(rlValue);
    }
}
