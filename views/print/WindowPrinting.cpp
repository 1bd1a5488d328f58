/*
 * Runs the print jobs of the display windows on the shared printer instance. The commands for
 * windows first settle what there is to print, so that a job is begun only for real pages, while
 * the screen copy takes its picture first. StartJob and EndJob bracket the pages, and a command
 * returns without EndJob when StartJob reports false. PrintIntoHeader fills one page by drawing
 * the header, clipping to its content area and letting the window print itself there. The screen
 * copy goes through a virtual device and a titled frame instead.
 */
#include "views/print/WindowPrinting.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Application.h"
#include "platform/gui/OutputDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/TextSegment.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PrintFrame.h"
#include "views/base/WinHeader.h"
#include "views/frame/MyMDIWindowList.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace
{
OutputDevice& DeviceOf(MyPrinter& rxPrinter)
{
    // The reference form of the cast throws std::bad_cast if the printer object is no
    // OutputDevice, so callers get a usable reference and need no null test.
    return dynamic_cast<OutputDevice&>(rxPrinter);
}

void NoActiveWindow()
{
    InfoBox(RegisterTopWindow::GetActiveTopWindow(), String("No active Window")).Execute();
}

void MainWindowToTop()
{
    if (WorkWindow* plMain = Application::GetAppWindow())
        plMain->ToTop(TOTOP_NOGRABFOCUS);
}
} // namespace

Fraction WindowPrinting::AspectOfKind(uint32_t axDisplayKind)
{
    // Both bounds belong to the range: 16 and 30 give 11/12, while 15, 31 and the reflectance
    // curves' 39 give 11/6.
    return axDisplayKind >= 16 && axDisplayKind <= 30 ? Fraction(11, 12) : Fraction(11, 6);
}

bool WindowPrinting::StartJob(MyPrinter& rxPrinter)
{
    // Head line and foot note are switched on before Start, so that they are in force when the job
    // begins.
    rxPrinter.DefHeadLine(true);
    rxPrinter.DefFootNote(true);
    if (!rxPrinter.Start(true))
    {
        LogFile::Instance().Write("Printing: the print job could not begin");
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, TextSegment(String("WindowPrinting"))[0]).Execute();
        return false;
    }
    DeviceOf(rxPrinter).ChangeClipRegion();
    return true;
}

void WindowPrinting::EndJob(MyPrinter& rxPrinter)
{
    // Texts 1 and 2 stand before the file name and before its directory; 3 is the message of the
    // error box and 4 the failure line of the status bar.
    const TextSegment alTexts(String("WindowPrinting"));
    // End runs once, inside the condition. After a success with an empty document name the status
    // line stays as it was.
    if (!rxPrinter.End())
    {
        LogFile::Instance().Write("Printing: the print job could not be written");
        FrameServices::Get().SetStatusText(PrintedStatusItem, alTexts[4]);
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, alTexts[3]).Execute();
    }
    // The status line names the file the pages went to, its name first.
    else if (const std::filesystem::path alDocument(rxPrinter.GetDocumentName()); !alDocument.empty())
        FrameServices::Get().SetStatusText(PrintedStatusItem, alTexts[1] + " " + String(alDocument.filename().string()) +
                                                                  " " + alTexts[2] + " " +
                                                                  String(alDocument.parent_path().string()));
    MainWindowToTop();
}

void WindowPrinting::PrintIntoHeader(MyPrinter& rxPrinter, MyMDIWindow& rxWindow, const boost::shared_ptr<Serie>& rxSerie)
{
    OutputDevice& rlDevice = DeviceOf(rxPrinter);
    WinHeader alHeader(&rlDevice, JobHandler::GetCurrentJobId(), JobHandler::GetCurrentJob(), rxSerie);
    alHeader.SetTitle(rxWindow.GetText());
    // The ratio has to be set before Show, and the content area is read after it, because the
    // layout depends on both the ratio and the display kind.
    alHeader.SetAspectRatio(AspectOfKind(rxWindow.GetDisplayID()));
    alHeader.Show(rxWindow.GetDisplayID());
    // The windows print into device pixels; what they draw stays inside the frame.
    const Rectangle alContent = alHeader.GetContentRect();
    // With no room left inside the header the page keeps the header alone.
    if (alContent.IsEmpty())
        return;
    // The content area is in device pixels but the clip region is given in logical units, hence
    // the conversion. The former region is kept to be put back below.
    const Region alClip = rlDevice.ChangeClipRegion(Region(rlDevice.PixelToLogic(alContent)));
    // The count is capped because the parameter has 16 bits: 16777216 colours would otherwise wrap
    // to 0.
    rxWindow.SetPrinterColors(uint16_t(rxPrinter.GetColorCount() > 0xFFFF ? 0xFFFF : rxPrinter.GetColorCount()));
    rxWindow.Print(rlDevice, alContent.TopLeft(), alContent.GetSize());
    // The window goes on living on the screen, so the printer colours must not outlast the page.
    rxWindow.SetScreenColors();
    rlDevice.ChangeClipRegion(alClip);
}

void WindowPrinting::PrintActiveWindow(MyMDIWindow* pxWindow)
{
    if (!pxWindow)
    {
        NoActiveWindow();
        return;
    }
    // The header names the series the window shows; without one there is
    // no page, and no empty print job either.
    const boost::shared_ptr<Serie> plSerie = pxWindow->GetSerie();
    if (!plSerie)
        return;
    MyPrinter& rlPrinter = *MyPrinter::Instance();
    if (!StartJob(rlPrinter))
        return;
    PrintIntoHeader(rlPrinter, *pxWindow, plSerie);
    EndJob(rlPrinter);
}

void WindowPrinting::PrintCurrentWindow()
{
    // An empty pointer needs no test here, since it arrives as null and PrintActiveWindow answers
    // that with the box.
    PrintActiveWindow(GetWindowList().GetActiveWindow().get());
}

void WindowPrinting::PrintAllWindows()
{
    // The active window serves as a test here; the pages come from the whole list.
    if (!GetWindowList().GetActiveWindow())
    {
        NoActiveWindow();
        return;
    }
    // Windows without a series take no page.
    std::vector<std::pair<boost::shared_ptr<MyMDIWindow>, boost::shared_ptr<Serie>>> alPages;
    // Collecting first shows whether a job is needed at all. The shared pointers also keep each
    // window and its series alive until the last page is done.
    for (const boost::shared_ptr<MyMDIWindow>& plWindow : GetWindowList().GetWindows())
        if (plWindow && plWindow->GetSerie())
            alPages.emplace_back(plWindow, plWindow->GetSerie());
    if (alPages.empty())
        return;
    MyPrinter& rlPrinter = *MyPrinter::Instance();
    if (!StartJob(rlPrinter))
        return;
    for (size_t alPage = 0; alPage < alPages.size(); ++alPage)
    {
        // The page change comes before every page but the first, so three windows take two changes
        // and no blank page follows the last.
        if (alPage > 0)
        {
            // Each further page starts without clipping, as StartJob leaves the first.
            DeviceOf(rlPrinter).ChangeClipRegion();
            rlPrinter.NewPage();
        }
        PrintIntoHeader(rlPrinter, *alPages[alPage].first, alPages[alPage].second);
    }
    EndJob(rlPrinter);
}

void WindowPrinting::PrintScreenCopy(Window& rxMainWindow)
{
    Application::Wait(true);
    const Size alSize = rxMainWindow.GetOutputSize();
    VirtualDevice alCopy(rxMainWindow);
    alCopy.SetOutputSize(alSize, true);
    rxMainWindow.ToTop(TOTOP_NOGRABFOCUS);
    // Handling pending events lets the raised window repaint the parts that were covered before
    // its pixels are copied. The copy is complete before StartJob, so an error box from there
    // cannot appear in the picture.
    for (int alTurn = 0; alTurn < 10; ++alTurn)
        Application::Reschedule();
    alCopy.DrawOutDev(Point(0, 0), alSize, Point(0, 0), alSize, rxMainWindow);
    Application::Wait(false);

    MyPrinter& rlPrinter = *MyPrinter::Instance();
    if (!StartJob(rlPrinter))
        return;
    OutputDevice& rlDevice = DeviceOf(rlPrinter);
    const Rectangle alArea(rlPrinter.curPos(), rlPrinter.maxCurPos());
    // A height of 0 is replaced by 1 to keep the denominator valid; a window of 1200 by 800 gives
    // 3:2.
    PrintFrame alFrame(&rlPrinter, alArea, Fraction(alSize.Width(), alSize.Height() > 0 ? alSize.Height() : 1),
                       rxMainWindow.GetText());
    alFrame.Draw();
    // The picture goes into the frame's pixels in the copy's map mode.
    const MapMode alMapMode = rlDevice.ChangeMapMode(alCopy.GetMapMode());
    // This conversion must follow the change of map mode, so that the target is measured in the
    // same units in which DrawOutDev then reads it.
    const Rectangle alTarget = rlDevice.PixelToLogic(alFrame.GetContentRect());
    rlDevice.DrawOutDev(alTarget.TopLeft(), alTarget.GetSize(), Point(0, 0), alSize, alCopy);
    rlDevice.ChangeMapMode(alMapMode);
    EndJob(rlPrinter);
}
