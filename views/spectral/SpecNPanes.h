#pragma once
// The three panes of a numeric spectrum table: the column heads 0 … 90, the
// row heads 300 … 700, and the 36 values of one spectrum with the value of
// 380 nm in row 300 under 80. Each draws on the screen or on a printer.

#include "platform/gui/Window.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class MyMDIWindow;
class Serie;

// What the printer-moved drawing of the three panes shares.
class SpecNPane : public Window
{
public:
    explicit SpecNPane(Window* pxParent);
    ~SpecNPane() override;

    void Paint(const Rectangle& rxRect) override;
    // Draws with the printer's map-mode origin moved by the position; the size is not used.
    void PrintTo(OutputDevice& rxPrinter, const Point& rxPos, const Size& rxSize);

protected:
    virtual void DrawOn(OutputDevice& rxDevice) = 0;
    bool IsScreen(const OutputDevice& rxDevice) const { return &rxDevice == static_cast<const OutputDevice*>(this); }
};

class MyWindowHORIZ : public SpecNPane
{
public:
    explicit MyWindowHORIZ(Window* pxParent);

protected:
    void DrawOn(OutputDevice& rxDevice) override;
};

class MyWindowVERT : public SpecNPane
{
public:
    explicit MyWindowVERT(Window* pxParent);

protected:
    void DrawOn(OutputDevice& rxDevice) override;
};

class MyWindowREMWERT : public SpecNPane
{
public:
    // Table 0 shows the current sample, table 1 the standard.
    MyWindowREMWERT(MyMDIWindow* pxOwner, int axTable, boost::shared_ptr<Serie> axSerie, int axValueType);
    ~MyWindowREMWERT() override;

    // Repaints nothing.
    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }

protected:
    void DrawOn(OutputDevice& rxDevice) override;

private:
    int amTable;
    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmOwner;
    int amValueType;
};
