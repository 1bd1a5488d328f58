#pragma once
// The drawing pane of every graph display: one value type of one series as
// an a*b* plane, a lightness bar or a trend over the samples. It lays out
// its plot rectangle, draws background, axes, tolerance areas and values on
// any device (screen or printer), makes the sample the user clicks the
// current sample of the whole job, and drags the current sample out as a
// measured colour.

#include "platform/gui/Window.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <utility>

class LABVector;
class MyMDIWindow;
class Serie;

class GraphicsWindow : public Window
{
public:
    // The owner is the parent, whose palette the canvas draws in.
    GraphicsWindow(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axLayout, int axValueType);
    ~GraphicsWindow() override;

    void MouseButtonDown(const MouseEvent& rxEvent) override;
    void Paint(const Rectangle& rxRect) override;
    bool StartDragAction(const MouseEvent* pxPress, const MouseEvent* pxMove, uint16_t& rxOptions,
                         Region& rxRegion) override;
    void EndDragAction(DropAction axAction) override;

    // The whole canvas for that output size.
    void Draw(OutputDevice& rxDevice, const Size& rxSize);
    // Draw with the device's map-mode origin moved by the offset.
    void DrawOn(OutputDevice& rxDevice, const Point& rxOffset, const Size& rxSize);
    // The plane's odd square side within the output size less the origin
    // text; kept as the plot size.
    Size ComputePlotSize(const Size& rxOutput, const OutputDevice& rxDevice);

    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }
    void SetOwner(MyMDIWindow* pxOwner) { pmOwner = pxOwner; }
    void SetPlotSize(int16_t axSize) { amPlotSize = axSize; }
    void SetPlotRect(const Rectangle& rxRect) { amPlotRect = rxRect; }
    void SetValueType(int axValueType) { amValueType = axValueType; }
    void SetLayout(int axLayout) { amLayout = axLayout; }
    void SetOriginText(const String& rxText) { amOriginText = rxText; }
    void SetXLabel(const String& rxText) { amXLabel = rxText; }
    void SetYLabel(const String& rxText) { amYLabel = rxText; }
    void SetXMax(float axValue) { amXMax = axValue; }
    void SetXMin(float axValue) { amXMin = axValue; }
    void SetYMax(float axValue) { amYMax = axValue; }
    void SetYMin(float axValue) { amYMin = axValue; }
    void SetXDivisions(int axDivisions) { amXDivisions = axDivisions; }
    void SetYDivisions(int16_t axDivisions) { amYDivisions = axDivisions; }

    const boost::shared_ptr<Serie>& GetSerie() const { return pmSerie; }
    const Rectangle& GetPlotRect() const { return amPlotRect; }
    int16_t GetPlotSize() const { return amPlotSize; }
    int GetValueType() const { return amValueType; }
    int GetLayout() const { return amLayout; }
    int GetXDivisions() const { return amXDivisions; }
    float GetYMax() const { return amYMax; }
    float GetYMin() const { return amYMin; }
    const String& GetXLabel() const { return amXLabel; }
    const String& GetYLabel() const { return amYLabel; }

    // The filtered position a click at that point of the canvas picks; -1
    // when the click picks nothing (equal strength without a standard's spectrum).
    int PickAt(const Point& rxPos) const;

private:
    int PickInPlane(const Point& rxClick) const;
    int PickInBar(const Point& rxClick) const;
    int PickInTrend(const Point& rxClick) const;
    // The first filtered sample of the smallest distance below the farthest pick; 0 for none.
    int NearestSample(bool axEqualStrength, const std::function<double(const LABVector&)>& rxDistance) const;
    void DrawStrips(OutputDevice& rxDevice) const;

    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmOwner;
    int16_t amPlotSize = 0;
    Rectangle amPlotRect;
    int amValueType;
    int amLayout;
    String amOriginText;
    String amXLabel;
    String amYLabel;
    // An int: a trend of more than 32,767 samples still ends at the right edge.
    int amXDivisions = 5;
    int16_t amYDivisions = 5;
    float amXMax = 0.0f;
    float amXMin = 0.0f;
    float amYMax = 0.0f;
    float amYMin = 0.0f;
};
