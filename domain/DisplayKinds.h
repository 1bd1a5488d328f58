#pragma once
// The display kinds: the small numbers that name a kind of display window.
// Job settings, open-window records, the tab bar and the presets keep them;
// the window factory turns one into a window of the class listed here.

#include <cstdint>
#include <span>

// The family base a display window's class is built on.
enum class DisplayFamily
{
    MDIWindow,   // MyMDIWindow with code of its own
    SingleTrend, // SingleTrendWindow
    TripleTrend, // TrippleTrendWindow
    Table,       // TableWin
    Spectrum     // SpecNWin
};

struct DisplayKind
{
    uint16_t amID;
    const char* pmClassName;
    DisplayFamily amFamily;
    // The value types the kind hands to its family base (or, for the Lab
    // diagrams, the factory to the window), in their order; -1 ends the list.
    short amValueTypes[3];

    int GetNrOfValueTypes() const;
};

// Every display id above this has no kind.
constexpr uint16_t cgMaxDisplayID = 39;
// Number of display ids a series keeps a zoom scale for (0 to 46).
constexpr int cgNrOfScaleIDs = 47;

// The 23 kinds, by ascending id.
std::span<const DisplayKind> GetDisplayKinds();
// The kind of a display id; null for an id that names no window.
const DisplayKind* FindDisplayKind(int axID);
// Whether a window exists for the display id.
bool IsValidDisplayID(uint16_t axID);
