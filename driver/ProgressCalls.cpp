/*
 * Turns progress calls with text or number arguments into updates of the driver's progress dialog
 * and reports whether the user lets the work go on. The number forms are written as text and pass
 * through UpdateProgress, where an argument left out is handed on as a null pointer. Most answers
 * are 1 to go on and 0 to stop; IsProgressCancelled turns this round.
 */
#include "driver/ProgressCalls.h"

#include "driver/DriverLog.h"
#include "platform/mfc/DriverUi.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace Kivex
{
namespace
{
// The word "null" counts as left out, just like a null pointer, so it cannot be shown as a title
// or text.
bool Given(const char* pxValue)
{
    return pxValue && std::strcmp(pxValue, "null") != 0;
}

std::optional<int> Number(const char* pxValue)
{
    if (!Given(pxValue))
        return std::nullopt;
    int alValue = 0;
    const char* plEnd = pxValue + std::strlen(pxValue);
    // Only the start must be a number: "12abc" gives 12, while "", " 12" and a value too large for
    // int give nothing.
    if (std::from_chars(pxValue, plEnd, alValue).ec != std::errc())
        return std::nullopt;
    return alValue;
}

int Answer(bool axGoOn)
{
    if (axGoOn)
        return 1;
    if (GetDriverLogConfig().amDebug)
        WriteLog("User Abort");
    return 0;
}
} // namespace

int UpdateProgress(const char* pxTitle, const char* pxText, const char* pxPosition, const char* pxMaximum,
                   const char* pxMode)
{
    // These locals own the values alUpdate points to, so the pointers hold only until this
    // function returns.
    std::optional<std::string> alTitle, alText;
    if (Given(pxTitle))
        alTitle = pxTitle;
    if (Given(pxText))
        alText = pxText;
    const std::optional<int> alPosition = Number(pxPosition), alMaximum = Number(pxMaximum), alMode = Number(pxMode);
    ProgressUpdate alUpdate;
    alUpdate.pmTitle = alTitle ? &*alTitle : nullptr;
    alUpdate.pmText = alText ? &*alText : nullptr;
    alUpdate.pmPosition = alPosition ? &*alPosition : nullptr;
    alUpdate.pmMaximum = alMaximum ? &*alMaximum : nullptr;
    alUpdate.pmMode = alMode ? &*alMode : nullptr;
    return Answer(DriverUi::Get().UpdateProgress(alUpdate));
}

int UpdateProgressNumbers(const std::string& rxTitle, const std::string& rxText, int axPosition, int axMaximum,
                          int axMode)
{
    const std::string alPosition = std::to_string(axPosition), alMaximum = std::to_string(axMaximum),
                      alMode = std::to_string(axMode);
    return UpdateProgress(rxTitle.c_str(), rxText.c_str(), alPosition.c_str(), alMaximum.c_str(), alMode.c_str());
}

int SetProgressPosition(int axPosition)
{
    const std::string alPosition = std::to_string(axPosition);
    return UpdateProgress(nullptr, nullptr, alPosition.c_str(), nullptr, nullptr);
}

int IsProgressCancelled()
{
    // An update with nothing given serves as the question; when cancelled, it also logs the abort
    // in debug mode.
    return UpdateProgress(nullptr, nullptr, nullptr, nullptr, nullptr) == 0 ? 1 : 0;
}

int CheckUserAbort()
{
    // Read before StopProgress, so that closing the dialog cannot affect the answer.
    const bool alCancelled = DriverUi::Get().IsProgressCancelled();
    DriverUi::Get().StopProgress();
    return Answer(!alCancelled);
}

void StopProgressDialog()
{
    DriverUi::Get().StopProgress();
}
} // namespace Kivex
