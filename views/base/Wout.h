#pragma once
// The text writer: lays texts out on an output device from a current
// position, between a left and a right margin, with an indent, tab stops,
// a line-spacing factor and word wrapping. Coordinates are in the device's
// logical units; it draws nothing but text, in the device's current font.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Fraction.h"

#include <vector>

class OutputDevice;

class Wout
{
public:
    explicit Wout(OutputDevice* pxDevice);
    Wout(OutputDevice* pxDevice, double axFactor);
    virtual ~Wout();

    OutputDevice* GetOutputDevice() const { return pmDevice; }
    void SetWrap(bool axWrap) { amWrap = axWrap; }
    void SetPos(const Point& rxPos);
    Point GetPos() const { return Point(amX, amY); }
    void SetLeftMargin(long axLeft) { amLeftMargin = axLeft; }
    void SetRightMargin(long axRight) { amRightMargin = axRight; }
    void SetIndent(long axIndent) { amIndent = axIndent; }
    // The widths between successive stops, the first from the left margin.
    void SetTabs(int axCount, const int* pxWidths);

    // y grows by the line height of a blank times the factor; x returns to the left margin.
    void NewLine();
    void NewLine(const Fraction& rxFactor);
    long GetNextLineY() const;

    // Placement modes: 0 at x, 1 at the indent, 2 at the left margin (both
    // continuing at the indent), 3 at x continuing at the left margin, 4 right
    // aligned, 5 centred, 6 at a tab stop, 7 centred on it, 8 right aligned at
    // it, 9 with the decimal separator on it. Tab 0 takes the next stop.
    void Write(const String& rxText, unsigned axMode, unsigned axTab);
    void Write(const char* pxText, unsigned axMode, unsigned axTab);
    void Write(char axChar, unsigned axMode, unsigned axTab);
    void Write(int axValue, unsigned axMode, unsigned axTab);
    void Write(unsigned int axValue, unsigned axMode, unsigned axTab);
    void Write(short axValue, unsigned axMode, unsigned axTab);
    void Write(unsigned short axValue, unsigned axMode, unsigned axTab);
    void Write(long axValue, unsigned axMode, unsigned axTab);
    void Write(unsigned long axValue, unsigned axMode, unsigned axTab);

    // The stop after the first axTab tab widths.
    long TabPosition(unsigned axTab) const;
    // The first stop at or right of axPos.
    long NextTabStop(long axPos) const;

private:
    void DrawCurrent();
    void LineBreak();
    void WriteWordByWord();
    void DrawAt(const String& rxText);
    long Width(const String& rxText) const;
    long LineHeight(const String& rxText) const;
    long Advance(long axLineHeight) const;

    OutputDevice* pmDevice;
    bool amWrap = true;
    String amText;
    long amLeftMargin = 0;
    long amRightMargin = 0;
    long amX = 0;
    long amY = 0;
    long amIndent = 0;
    long amWrapStart = 0;
    long amWrapWidth = 0;
    long amDefaultTabWidth = 0;
    bool amWritten = false;
    std::vector<int> amTabWidths;
    String amWord;
    String amChar;
    double amFactor = 1.0;
};

// The placement modes of Wout::Write by name.
namespace WoutMode
{
constexpr unsigned AtX = 0;
constexpr unsigned AtIndent = 1;
constexpr unsigned AtLeftMargin = 2;
constexpr unsigned AtXThenLeftMargin = 3;
constexpr unsigned AtTab = 6;
constexpr unsigned CentredOnTab = 7;
constexpr unsigned OnDecimalTab = 9;
} // namespace WoutMode
