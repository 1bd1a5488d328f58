/*
 * Works out the geometry the table panes have in common: the rows to show, shortened names, column
 * stops and the row width. Text sizes are measured on the device passed in, and nothing is stored
 * between calls. The series overload turns a height into a number of rows and leaves the choice of
 * samples to the overload with plain numbers, which needs no device.
 */
#include "views/table/TableLayout.h"

#include "domain/Serie.h"
#include "views/base/DisplayValueType.h"
#include "platform/gui/OutputDevice.h"

#include <algorithm>

VisibleRange ComputeVisibleRange(int axMin, int axCurrent, int axCount, int axRows)
{
    if (axCount <= 0 || axRows <= 0)
        return {axMin, axMin};
    if (axCount <= axRows)
        return {axMin, axMin + axCount};
    // With 20 samples from 0 and 7 rows alHalf is 3: current sample 10 gives the indexes 7 to 13
    // and stands in the fourth row, 2 gives 0 to 6 and 18 gives 13 to 19.
    const int alHalf = (axRows - 1) / 2;
    const int alCur = std::clamp(axCurrent - axMin, 0, axCount - 1);
    if (alCur < alHalf)
        return {axMin, axMin + axRows};
    if (axCount - alCur < axRows - alHalf)
        return {axMin + axCount - axRows, axMin + axCount};
    return {axMin + alCur - alHalf, axMin + alCur + axRows - alHalf};
}

VisibleRange ComputeVisibleRange(const Serie& rxSerie, const OutputDevice& rxDevice, long axHeight,
                                 double axLineFactor)
{
    const double alPitch = double(rxDevice.GetTextSize(String("X")).Height()) * axLineFactor;
    // Only whole rows count: a height of 335 at 13 x 1.55 = 20.15 per row gives 16.6, so 16 rows.
    const int alRows = alPitch > 0.0 ? int(double(axHeight) / alPitch) : 0;
    return ComputeVisibleRange(rxSerie.GetFirstFilterPos(), rxSerie.GetCurSamplePos(),
                               rxSerie.GetNrOfFilteredSamples(), alRows);
}

String FitTextToWidth(long axWidth, const String& rxText, const OutputDevice& rxDevice)
{
    const long alLimit = axWidth - rxDevice.GetTextWidth(String("88")) - 6;
    if (rxDevice.GetTextWidth(rxText) <= alLimit)
        return rxText;
    String alRest = rxText;
    // The loop ends at the latest with an empty rest, so in a very narrow column the result is
    // "..." alone, even if that is wider than the limit.
    while (alRest.Len() > 0)
    {
        alRest.Erase(uint16_t(alRest.Len() - 1), 1);
        if (rxDevice.GetTextWidth(alRest + "...") <= alLimit)
            break;
    }
    return alRest + "...";
}

std::vector<int> TableColumnWidths(const OutputDevice& rxDevice, int axValueType, TableGrid axGrid)
{
    const auto W = [&rxDevice](const char* pxTemplate) { return int(rxDevice.GetTextWidth(String(pxTemplate))); };
    const int alCount = axValueType == VT_LABCH ? 11 : 7;
    // The templates stop at the decimal point because the values are aligned there; each width
    // covers the decimals of the column before and the whole digits of the next.
    const int alNarrow = W("88_-188.");
    std::vector<int> alWidths(size_t(alCount), alNarrow);
    alWidths[0] = W(axGrid == TableGrid::Title ? "rXXXXXXXXXXXXXXX_-188." : "XXXXXXXXXXXXXXXX_-188.");
    const bool alStrengthGrid = axValueType == VT_DYE_STRENGTH || (axValueType == VT_DENSITY && axGrid != TableGrid::Reference) ||
                                (axValueType == VT_METAMERISM && axGrid != TableGrid::Reference);
    if (alStrengthGrid)
    {
        alWidths[1] = W("888888_-188.");
        alWidths[2] = W("888_-188.");
        if (axValueType == VT_METAMERISM)
        {
            const int alPair = W("M[F11 / TL84, F11 / TL84]");
            alWidths[1] = std::max(alWidths[1], alPair);
            alWidths[2] = std::max(alWidths[2], alPair);
        }
    }
    return alWidths;
}

long TableRowWidth(const OutputDevice& rxDevice, int axValueType)
{
    const auto W = [&rxDevice](const char* pxTemplate) { return rxDevice.GetTextWidth(String(pxTemplate)); };
    const long alStrength = W("XXXXXXXXXXXXXXXX_188.008888_-188.008_-188.00XXXXXXX") + 6;
    switch (axValueType)
    {
    case VT_DYE_STRENGTH:
    case VT_DENSITY: return alStrength;
    case VT_METAMERISM: return std::max(W("XXXXXXXXXXXXXXXX_188.M[F11 / TL84, F11 / TL84] M[F11 / TL84, F11 / TL84]00XXXXXXX") + 6,
                             alStrength);
    case VT_EQUAL_STRENGTH:
    case VT_LABCH: return W("XXXXXXXXXXXXXXXX_") + 11 * W("-188.88_") + 6;
    default: return W("XXXXXXXXXXXXXXXX_") + 7 * W("-188.88_") + 6;
    }
}
