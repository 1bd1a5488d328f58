/*
 * Gives a window the position and inner size kept under its key and writes the current ones back
 * at the end of the keeper's life. Each stored text has to pass ParseGeometry before it reaches
 * the window. The destructor still asks the window for its geometry, so the window must outlive
 * the keeper.
 */
#include "dialogs/WindowSizeKeeper.h"

#include "platform/gui/System.h"
#include "platform/gui/Window.h"
#include "platform/util/UserConfig.h"

#include <limits>

namespace
{
const char* const cgGroup = "WindowSizes";

// A whole number of the 16-bit range with an optional minus sign.
bool ReadNumber(const String& rxToken, long& rxValue)
{
    std::string alText = rxToken.ToStdString();
    size_t alStart = alText.find_first_not_of(' ');
    size_t alEnd = alText.find_last_not_of(' ');
    if (alStart == std::string::npos)
        return false;
    alText = alText.substr(alStart, alEnd - alStart + 1);
    size_t alDigits = alText[0] == '-' ? 1 : 0;
    // Refuses a lone "-" and more than five digits. The length limit keeps std::stol from
    // overflowing; a five-digit number such as 40000 gets through here and fails the range check
    // at the end.
    if (alText.size() == alDigits || alText.size() - alDigits > 5)
        return false;
    for (size_t i = alDigits; i < alText.size(); ++i)
        if (alText[i] < '0' || alText[i] > '9')
            return false;
    rxValue = std::stol(alText);
    return rxValue >= std::numeric_limits<int16_t>::min() && rxValue <= std::numeric_limits<int16_t>::max();
}
} // namespace

// The numbers are written as they are read, so after false the array may be partly filled and must
// not be used.
bool WindowSizeKeeper::ParseGeometry(const String& rxValue, long (&rxValues)[4])
{
    if (rxValue.GetTokenCount(u',') != 4)
        return false;
    for (uint16_t i = 0; i < 4; ++i)
        if (!ReadNumber(rxValue.GetToken(i, u','), rxValues[i]))
            return false;
    if (rxValues[2] <= 0 || rxValues[3] <= 0)
        return false;
    // Some part of the window must lie on the screen.
    const Size alScreen = System::GetScreenSizePixel();
    // An x of -100 with a width of 300 passes, as -100 + 300 leaves 200 pixels visible; an x of
    // -300 gives 0 and is refused.
    return rxValues[0] < alScreen.Width() && rxValues[1] < alScreen.Height() && rxValues[0] + rxValues[2] > 0 &&
           rxValues[1] + rxValues[3] > 0;
}

WindowSizeKeeper::WindowSizeKeeper(Window* pxWindow, std::string axKey) : pmWindow(pxWindow), amKey(std::move(axKey))
{
    UserConfig* plConfig = UserConfig::Instance();
    if (!pmWindow || !plConfig)
        return;
    const String alValue = plConfig->ReadKey(String(cgGroup), String(amKey), String());
    long alValues[4];
    // An empty text is what the read returns by default when nothing is stored; the window then
    // keeps its own geometry and Restored() stays false.
    if (alValue.IsEmpty() || !ParseGeometry(alValue, alValues))
        return;
    pmWindow->SetPosPixel(Point(alValues[0], alValues[1]));
    pmWindow->SetOutputSizePixel(Size(alValues[2], alValues[3]));
    amRestored = true;
}

WindowSizeKeeper::~WindowSizeKeeper()
{
    UserConfig* plConfig = UserConfig::Instance();
    if (!pmWindow || !plConfig)
        return;
    // Stored whether or not a geometry was restored, so the first use of a key creates its entry.
    const Point alPos = pmWindow->GetPosPixel();
    // The size inside the frame, which is what the restoring sets: the
    // frame's own size is not known before the window is shown.
    const Size alSize = pmWindow->GetOutputSizePixel();
    const std::string alValue = std::to_string(alPos.X()) + "," + std::to_string(alPos.Y()) + "," +
                                std::to_string(alSize.Width()) + "," + std::to_string(alSize.Height());
    plConfig->WriteKey(String(cgGroup), String(amKey), String(alValue));
}
