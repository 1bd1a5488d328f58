/*
 * Copies, names and searches presets. Settings are plain values, but the open windows are shared
 * pointers, so copying clones each record and two presets never share one.
 */
#include "model/Preset.h"

#include "domain/OpenWindow.h"
#include "platform/util/StringHelpers.h"

#include <boost/make_shared.hpp>

namespace
{
Preset::WindowList Cloned(const Preset::WindowList& rxWindows)
{
    Preset::WindowList alCopy;
    alCopy.reserve(rxWindows.size());
    // An empty entry stays empty, so the copy keeps length and order.
    for (const boost::shared_ptr<OpenWindow>& plWindow : rxWindows)
        alCopy.push_back(plWindow ? boost::make_shared<OpenWindow>(*plWindow) : plWindow);
    return alCopy;
}
} // namespace

Preset::Preset(const Preset& rxOther)
    : amName(rxOther.amName), amJobSettings(rxOther.amJobSettings), amSerieSettings(rxOther.amSerieSettings),
      amJobWindows(Cloned(rxOther.amJobWindows)), amSerieWindows(Cloned(rxOther.amSerieWindows))
{
}

Preset& Preset::operator=(const Preset& rxOther)
{
    // Without this test a self-assignment would swap the preset's window records for clones, and
    // pointers held elsewhere would no longer match them.
    if (this != &rxOther)
    {
        amName = rxOther.amName;
        amJobSettings = rxOther.amJobSettings;
        amSerieSettings = rxOther.amSerieSettings;
        amJobWindows = Cloned(rxOther.amJobWindows);
        amSerieWindows = Cloned(rxOther.amSerieWindows);
    }
    return *this;
}

void Preset::SetName(const String& rxName)
{
    // The kept name can differ from the given one: "A;B" becomes "A B", and a later search for
    // "A;B" does not match it.
    amName = StringHelpers::ReplaceCharacter(rxName, u';', u' ');
}

// The result points into the vector, so it holds only until settings are added or cleared.
JobViewSetting* Preset::FindJobViewSetting(uint32_t axDisplay)
{
    for (JobViewSetting& rlSetting : amJobSettings)
        if (rlSetting.GetDisplay() == axDisplay)
            return &rlSetting;
    return nullptr;
}

SerieViewSetting* Preset::FindSerieViewSetting(uint32_t axDisplay)
{
    for (SerieViewSetting& rlSetting : amSerieSettings)
        if (rlSetting.GetDisplay() == axDisplay)
            return &rlSetting;
    return nullptr;
}

void Preset::ClearViewSettings(int axMode)
{
    if (axMode == 0)
        amJobSettings.clear();
    else
        amSerieSettings.clear();
}
