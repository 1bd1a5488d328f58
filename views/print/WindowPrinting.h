#pragma once
// The print commands of the display windows: one window below the print
// header, every window one page each, or a picture of the main window in a
// titled frame. Each print job goes to the printer instance.

#include "platform/base/Geometry.h"
#include "platform/gui/Fraction.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class MyMDIWindow;
class MyPrinter;
class Serie;
class Window;

class WindowPrinting
{
public:
    // The main window's status item that names the file of the last print job.
    static constexpr int PrintedStatusItem = 1;

    // 11:12 for the table kinds 16 to 30, 11:6 for every other kind.
    static Fraction AspectOfKind(uint32_t axDisplayKind);

    // The window on its own series below the header; a window without a
    // series prints nothing (no job). Null: the box "No active Window", no job.
    static void PrintActiveWindow(MyMDIWindow* pxWindow);
    // The active window of the window list.
    static void PrintCurrentWindow();
    // Each window with a series on a page of its own; no job when none has one.
    static void PrintAllWindows();
    // The main window as it stands, in a frame of its proportions.
    static void PrintScreenCopy(Window& rxMainWindow);

    // One window into the header on the printer.
    static void PrintIntoHeader(MyPrinter& rxPrinter, MyMDIWindow& rxWindow, const boost::shared_ptr<Serie>& rxSerie);

private:
    // Head line and foot note on, job begun, no clipping; false (after an
    // error box) when the job could not begin.
    static bool StartJob(MyPrinter& rxPrinter);
    // Names the file in the status line; a job that could not be written
    // is told there and in an error box.
    static void EndJob(MyPrinter& rxPrinter);
};
