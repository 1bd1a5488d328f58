#pragma once
// A named arrangement of display windows: the display kinds of job mode with
// the arrangement mode, and the display kinds of series mode with each
// window's position and size. The open-window records are made while the
// preset is active and never stored.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class OpenWindow;

class JobViewSetting
{
public:
    JobViewSetting() = default;
    JobViewSetting(uint32_t axDisplay, uint32_t axArrangement) : amDisplay(axDisplay), amArrangement(axArrangement) {}

    uint32_t GetDisplay() const { return amDisplay; }
    void SetDisplay(uint32_t axDisplay) { amDisplay = axDisplay; }
    uint32_t GetArrangement() const { return amArrangement; }
    void SetArrangement(uint32_t axArrangement) { amArrangement = axArrangement; }

private:
    uint32_t amDisplay = 0;
    uint32_t amArrangement = 0;
};

class SerieViewSetting
{
public:
    SerieViewSetting() = default;
    SerieViewSetting(uint32_t axDisplay, const Point& rxPosition, const Size& rxSize)
        : amDisplay(axDisplay), amPosition(Clip(rxPosition.X()), Clip(rxPosition.Y())),
          amSize(Clip(rxSize.Width()), Clip(rxSize.Height())) {}

    uint32_t GetDisplay() const { return amDisplay; }
    void SetDisplay(uint32_t axDisplay) { amDisplay = axDisplay; }
    // Coordinates and extents are signed 16-bit values.
    const Point& GetPosition() const { return amPosition; }
    void SetPosition(const Point& rxPosition) { amPosition = Point(Clip(rxPosition.X()), Clip(rxPosition.Y())); }
    const Size& GetSize() const { return amSize; }
    void SetSize(const Size& rxSize) { amSize = Size(Clip(rxSize.Width()), Clip(rxSize.Height())); }

private:
    static long Clip(long axValue) { return int16_t(axValue); }

    uint32_t amDisplay = 0;
    Point amPosition;
    Size amSize;
};

class Preset
{
public:
    using JobSettings = std::vector<JobViewSetting>;
    using SerieSettings = std::vector<SerieViewSetting>;
    using WindowList = std::vector<boost::shared_ptr<OpenWindow>>;

    Preset() = default;
    // A deep copy: the records are copied into new ones.
    Preset(const Preset& rxOther);
    Preset& operator=(const Preset& rxOther);

    String GetName() const { return amName; }
    // Every ';' of the name becomes a blank.
    void SetName(const String& rxName);

    JobSettings& GetJobViewSettings() { return amJobSettings; }
    const JobSettings& GetJobViewSettings() const { return amJobSettings; }
    SerieSettings& GetSerieViewSettings() { return amSerieSettings; }
    const SerieSettings& GetSerieViewSettings() const { return amSerieSettings; }
    void AddJobViewSetting(const JobViewSetting& rxSetting) { amJobSettings.push_back(rxSetting); }
    void AddSerieViewSetting(const SerieViewSetting& rxSetting) { amSerieSettings.push_back(rxSetting); }
    // The first setting of the display; null when none.
    JobViewSetting* FindJobViewSetting(uint32_t axDisplay);
    SerieViewSetting* FindSerieViewSetting(uint32_t axDisplay);
    // 0 empties the job-mode settings, any other value the series-mode ones.
    void ClearViewSettings(int axMode);

    WindowList& GetJobOpenWindows() { return amJobWindows; }
    WindowList& GetSerieOpenWindows() { return amSerieWindows; }

private:
    String amName;
    JobSettings amJobSettings;
    SerieSettings amSerieSettings;
    WindowList amJobWindows;
    WindowList amSerieWindows;
};
