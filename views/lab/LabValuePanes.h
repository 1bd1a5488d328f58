#pragma once
// The two text panes of the Lab diagram window: deltaWin, the differences
// of the series' current sample to its standard with the verdict and the
// colour difference, and absWin, the values of standard and current sample
// side by side with a colour patch of each. Value type 8 shows CIELAB, 21
// LABqv, 23 CIELAB with the sample first brought to the standard's strength.
// One drawing routine serves screen and printer.

#include "platform/gui/Window.h"
#include "platform/instrument/ui/Farbmuster.h"
#include "platform/util/TextSegment.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class MyMDIWindow;
class Serie;

class LabValuePane : public Window
{
public:
    LabValuePane(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType);
    ~LabValuePane() override;

    // Repaints nothing; the owner invalidates.
    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }
    const boost::shared_ptr<Serie>& GetSerie() const { return pmSerie; }
    int GetValueType() const { return amValueType; }

    void Paint(const Rectangle& rxRect) override;
    // The pane's text from the device's top left; the size is not used, the
    // right margin is the device's output width.
    virtual void DrawOn(OutputDevice& rxDevice, const Size& rxSize) = 0;
    // DrawOn with the device's map-mode origin moved by the point.
    void PrintTo(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize);

protected:
    TextSegment amTexts;
    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmOwner;
    int amValueType;
};

class deltaWin : public LabValuePane
{
public:
    deltaWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType);
    ~deltaWin() override;

    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;
};

class absWin : public LabValuePane
{
public:
    absWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType);
    ~absWin() override;

    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;
    // The sample patch at (pane x, 115), the standard's 100 further right,
    // in the owner's coordinates.
    void Resize() override;

    Farbmuster& GetSamplePatch() { return amSamplePatch; }
    Farbmuster& GetStandardPatch() { return amStandardPatch; }

private:
    // Declared so that the standard patch goes first.
    Farbmuster amSamplePatch;
    Farbmuster amStandardPatch;
};
