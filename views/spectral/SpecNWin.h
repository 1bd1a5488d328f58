#pragma once
// Display kind 31: the reflectance spectra of a series as numbers, 36 values
// in five rows of ten columns: the current sample's table above the
// standard's while the filter window holds samples, else the standard's
// alone. Prints the tables shown; copies the values as tab-separated text.

#include "platform/util/TextSegment.h"
#include "views/base/FramedPaneWindow.h"
#include "views/spectral/SpecNPanes.h"

class ReflectanceSpectrum;

class SpecNWin : public FramedPaneWindow
{
public:
    SpecNWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
             int axValueType, boost::shared_ptr<OpenWindow> rxRecord);
    ~SpecNWin() override;

    void Resize() override;
    // The plate's size, fixed at construction, and 20 more each way.
    Size GetMinSize() const override;
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    // 0 the standard's line, 1 the current sample's, 2 both; CR LF after each.
    void Copy(int axMode, int axOption) override;
    bool CanCopy(int) const override { return true; }
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    // Group 0 the current sample, 1 the standard.
    MyWindowHORIZ& GetColumnHeads(int axGroup) { return axGroup == 0 ? amHoriz0 : amHoriz1; }
    MyWindowVERT& GetRowHeads(int axGroup) { return axGroup == 0 ? amVert0 : amVert1; }
    MyWindowREMWERT& GetValues(int axGroup) { return axGroup == 0 ? amValues0 : amValues1; }
    // The table titles and units.
    void DrawLabels(OutputDevice& rxDevice, const Point& rxOffset) override;

private:
    String TitleText() const;
    bool HasSamples() const;
    void ArrangeTables();
    void AppendLine(String& rxText, const String& rxName, const ReflectanceSpectrum* pxSpectrum) const;

    static constexpr long amMargin = 5;
    static constexpr long amTitleGap = 3;
    TextSegment amTexts;
    MyWindowHORIZ amHoriz0;
    MyWindowVERT amVert0;
    MyWindowREMWERT amValues0;
    MyWindowHORIZ amHoriz1;
    MyWindowVERT amVert1;
    MyWindowREMWERT amValues1;
    int16_t amTitleWidth = 0;
    int16_t amSecondOffset = 0;
};

// Kind 31: the reflectance values.
class ReflectanceNumericalWindow : public SpecNWin
{
public:
    static constexpr uint32_t DisplayID = 31;

    ReflectanceNumericalWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~ReflectanceNumericalWindow() override;
};
