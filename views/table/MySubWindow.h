#pragma once
// The panes of a table window: each draws its part of the table through
// DrawOn, on itself for the screen or on a printer at an offset. All share
// the window's series and value type and choose the same sample rows.

#include "platform/gui/ScrollBar.h"
#include "platform/gui/Window.h"
#include "platform/util/TextSegment.h"
#include "views/table/TableLayout.h"

#include <boost/shared_ptr.hpp>

class Serie;
class TableWin;

class MySubWindow : public Window
{
public:
    MySubWindow(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    ~MySubWindow() override;

    virtual void DrawOn(OutputDevice& rxDevice, const Size& rxSize) = 0;
    // DrawOn with the device's origin moved by rxPos.
    void DrawAt(OutputDevice& rxDevice, const Point& rxPos, const Size& rxSize);

    void BindSerie(boost::shared_ptr<Serie> rxSerie) { pmSerie = std::move(rxSerie); }
    const boost::shared_ptr<Serie>& GetSerie() const { return pmSerie; }
    OutputDevice* GetCurrentDevice() const { return pmDevice; }
    bool IsOnScreen() const { return pmDevice == static_cast<const OutputDevice*>(this); }

    // trunc(h x 1.3) on the screen, h on a printer, h the height of "X".
    long GetRowHeight() const;
    // 1.55 on the screen, 1.0 on a printer.
    double GetLineSpacing() const;
    // Where the first line of text stands in a row.
    long GetTextOffset() const;
    // The sample rows of the series that fit into that height on the
    // current device; none without a series.
    VisibleRange GetVisibleRange(const Size& rxSize) const;
    long GetTextHeight() const;

protected:
    void SetCurrentDevice(OutputDevice& rxDevice) { pmDevice = &rxDevice; }
    // The shaded band behind a row whose text stands at axY.
    void DrawRowBackground(long axY);
    bool StandardHasSpectrum() const;

    TableWin* pmTable;
    int amValueType;

private:
    boost::shared_ptr<Serie> pmSerie;
    OutputDevice* pmDevice = nullptr;
};

// The column heads.
class MyWindowTITEL : public MySubWindow
{
public:
    MyWindowTITEL(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;

private:
    TextSegment amTexts;
};

// The standard's row; drags the standard out.
class MyWindowREFERENZ : public MySubWindow
{
public:
    MyWindowREFERENZ(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;
    bool StartDragAction(const MouseEvent* pxPress, const MouseEvent* pxMove, uint16_t& rxOptions,
                         Region& rxRegion) override;
    void EndDragAction(DropAction axAction) override;
};

// A pane beside or of the sample rows: a click there selects a sample, a
// drag takes the current sample out.
class SampleRowPane : public MySubWindow
{
public:
    using MySubWindow::MySubWindow;
    void MouseButtonDown(const MouseEvent& rxEvent) override;
    bool StartDragAction(const MouseEvent* pxPress, const MouseEvent* pxMove, uint16_t& rxOptions,
                         Region& rxRegion) override;
    void EndDragAction(DropAction axAction) override;
};

// The sample rows around the current sample.
class MyWindowSAMPLES : public SampleRowPane
{
public:
    MyWindowSAMPLES(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;

    const ScrollBar& GetScrollBar() const { return amScrollBar; }

private:
    long ScrollEnded(void*);

    ScrollBar amScrollBar;
};

// Pass, marginal or fail per sample, bold in its colour on the screen.
class MyWindowOK : public SampleRowPane
{
public:
    MyWindowOK(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;

private:
    String amPassText;
    String amFailText;
    String amMarginalText;
};

// The sample numbers (position in the series + 1) and ">" at the current one.
class MyWindowSAMPLE_NR : public SampleRowPane
{
public:
    MyWindowSAMPLE_NR(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType);
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;

    // The first sample index of the rows drawn last.
    unsigned GetFirstShown() const { return amFirstShown; }

private:
    unsigned amFirstShown = 0;
};

// The audit status icon per sample, black and white on a printer.
class MyWindowAuditrix : public MySubWindow
{
public:
    using MySubWindow::MySubWindow;
    void Paint(const Rectangle& rxRect) override;
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize) override;
};

// Black where red + green + blue (16-bit channels) is below 0x17FFD, else white.
Bitmap ToBlackAndWhite(const Bitmap& rxBitmap);
