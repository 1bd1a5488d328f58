/*
 * Ties a display window to its placement record and to one series of the open job. The constructor
 * finds the series by the record's position and then places the window from the record; from then
 * on moves and resizes write the placement back into it. Zoom travels likewise: binding a series
 * reads its scale for this display id, and stepping the zoom writes it back. Activation makes the
 * window's series and display the job's current ones.
 */
#include "views/base/MyMDIWindow.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "platform/gui/Application.h"
#include "views/base/DisplayServices.h"

#include <algorithm>

namespace
{
const char* const cgFile = ".\\Source\\mymdiwin";

boost::shared_ptr<Auftrag> OpenJob() { return ApplicationModel::Get().GetCurrentJob(); }
} // namespace

// The record must be set before anything here moves or sizes the window, since Move and Resize
// write to it. Virtual calls made during construction reach this class's versions, not a derived
// window's.
MyMDIWindow::MyMDIWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                         const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord, WinBits axStyle)
    : MDIWindow(pxParent, axStyle), pmApplication(pxApplication), amDisplayID(axDisplayID),
      amKindTitle(String("    ") + rxTitle), pmRecord(std::move(rxRecord))
{
    SetText(rxTitle);
    if (pmRecord)
    {
        const int32_t alSeriePos = pmRecord->GetSeriePos();
        if (const boost::shared_ptr<Auftrag> plJob = OpenJob())
        {
            const Auftrag::SerieList& alSeries = plJob->GetSeries();
            // A position outside the list leaves the window without a series.
            if (alSeriePos < 0 || size_t(alSeriePos) >= alSeries.size())
                ShowAssertionDialog("alSeriePos < alSeries.size()", cgFile, 105);
            else
                BindSerie(alSeries[size_t(alSeriePos)]);
        }
    }
    SetScreenColors();
    amDragSource = false;
    EnableDrop(true);
    if (pmRecord)
        PlaceFromRecord();
}

MyMDIWindow::~MyMDIWindow() { Hide(); }

// The zoom restarts from the scale the series holds for this display id; an empty series leaves
// the old zoom standing.
void MyMDIWindow::BindSerie(const boost::shared_ptr<Serie>& rxSerie)
{
    pmSerie = rxSerie;
    if (pmSerie)
        amZoom = ZoomSteps(pmSerie->GetScale(int(amDisplayID)));
}

Point MyMDIWindow::AreaOrigin() const
{
    const WorkWindow* plParent = dynamic_cast<const WorkWindow*>(GetParent());
    if (!plParent)
        return Point(0, 0);
    const Rectangle alArea = plParent->GetMDIArea();
    return Point(alArea.Left(), alArea.Top());
}

void MyMDIWindow::PlaceFromRecord()
{
    switch (pmRecord->GetWindowState())
    {
    case Maximized:
        Maximize();
        break;
    case Minimized:
        Minimize();
        break;
    default:
    {
        // Stored positions count from the MDI area's corner: stored (20, 30) with the area at (0,
        // 50) is set as (20, 80), and StorePlacement subtracts the same origin again.
        const Point alOrigin = AreaOrigin();
        const Point alStored = pmRecord->GetPosition();
        SetPosSize(Point(alStored.X() + alOrigin.X(), alStored.Y() + alOrigin.Y()), pmRecord->GetSize());
        break;
    }
    }
}

void MyMDIWindow::SizeWhenUnplaced()
{
    // A maximized or minimized state counts as placed, as does a size positive in both directions;
    // without a record the window is sized below.
    if (pmRecord && (pmRecord->GetWindowState() != Normal ||
                     (pmRecord->GetSize().Width() > 0 && pmRecord->GetSize().Height() > 0)))
        return;
    const Size alFrame(std::max(0L, GetSizePixel().Width() - GetOutputSizePixel().Width()),
                       std::max(0L, GetSizePixel().Height() - GetOutputSizePixel().Height()));
    // What the content needs, and at least half of the area it opens in.
    const Size alContent = GetMinSize();
    Size alArea(640, 480);
    if (const WorkWindow* plParent = dynamic_cast<const WorkWindow*>(GetParent()))
        if (!plParent->GetMDIArea().IsEmpty())
            alArea = plParent->GetMDIArea().GetSize();
    // Content of 300 by 200 in an area of 1000 by 800 with a frame of 8 by 30 gives 508 by 430.
    // The frame is added because the content size does not include it.
    SetSizePixel(Size(std::max(alContent.Width(), alArea.Width() / 2) + alFrame.Width(),
                      std::max(alContent.Height(), alArea.Height() / 2) + alFrame.Height()));
}

void MyMDIWindow::StorePlacement()
{
    if (!pmRecord)
        return;
    // In these two states only the state is written, so the record keeps the last normal position
    // for a later restore.
    if (IsMaximized())
        pmRecord->SetWindowState(Maximized);
    else if (IsMinimized())
        pmRecord->SetWindowState(Minimized);
    else
    {
        const Point alPos = GetPosPixel();
        const Point alOrigin = AreaOrigin();
        pmRecord->SetPosition(Point(int16_t(alPos.X() - alOrigin.X()), int16_t(alPos.Y() - alOrigin.Y())));
        pmRecord->SetWindowState(Normal);
    }
}

void MyMDIWindow::StoreSize()
{
    if (pmRecord && !IsMaximized() && !IsMinimized())
        pmRecord->SetSize(GetSizePixel());
}

void MyMDIWindow::SetOpenWindow(const boost::shared_ptr<OpenWindow>& rxRecord)
{
    // The window's present placement overwrites what the new record held; an empty record is
    // accepted, as both calls then do nothing.
    pmRecord = rxRecord;
    StorePlacement();
    StoreSize();
}

void MyMDIWindow::Resize()
{
    StoreSize();
    MDIWindow::Resize();
}

void MyMDIWindow::Move()
{
    StorePlacement();
    MDIWindow::Move();
}

void MyMDIWindow::Activate()
{
    DisplayServices& rlServices = DisplayServices::Get();
    const DisplayServices::WindowVector alWindows = rlServices.GetWindows();
    const auto alIt = std::find_if(alWindows.begin(), alWindows.end(),
                                   [this](const boost::shared_ptr<MyMDIWindow>& rxWindow) { return rxWindow.get() == this; });
    rlServices.SetActiveIndex(size_t(alIt - alWindows.begin()));
    const boost::shared_ptr<Auftrag> plJob = OpenJob();
    if (plJob && pmSerie)
    {
        plJob->SelectSerie(pmSerie);
        plJob->SetCurrentDisplay(short(amDisplayID));
        rlServices.UpdateSampleInfo();
    }
}

bool MyMDIWindow::Close()
{
    Hide();
    // The local copy keeps the record alive through the call, and no member is touched afterwards,
    // even if the window is destroyed meanwhile.
    const boost::shared_ptr<OpenWindow> plRecord = pmRecord;
    ApplicationModel::Get().CloseOpenWindow(plRecord);
    return true;
}

void MyMDIWindow::CurrentSampleChanged(int) {}
void MyMDIWindow::Print(OutputDevice&, const Point&, const Size&) {}
void MyMDIWindow::Copy(int, int) {}
bool MyMDIWindow::CanCopy(int) const { return false; }

void MyMDIWindow::SetScale(float axValue) { amZoom.SetAtLeast(axValue); }

void MyMDIWindow::ScaleDown()
{
    const float alValue = amZoom.Previous();
    if (pmSerie)
        pmSerie->SetScale(int(amDisplayID), alValue);
}

void MyMDIWindow::ScaleUp()
{
    const float alValue = amZoom.Next();
    if (pmSerie)
        pmSerie->SetScale(int(amDisplayID), alValue);
}

void MyMDIWindow::SetScreenColors()
{
    // The order is that of the colour getters, from background at index 0 to marginal text at
    // index 8.
    amPalette = {Color(0xB8B8, 0xB8B8, 0xB8B8), Color(COL_LIGHTGREEN), Color(COL_LIGHTRED),
                 Color(COL_YELLOW),               Color(COL_WHITE),      Color(COL_GRAY),
                 Color(COL_GREEN),                Color(COL_LIGHTRED),   Color(COL_BLACK)};
}

void MyMDIWindow::SetPrinterColors(uint16_t axColorCount)
{
    // Below three colours, entries 0 to 3 turn white and 4 to 8 black. The choice holds until
    // SetScreenColors is called.
    if (axColorCount >= 3)
        amPalette = {Color(COL_LIGHTGRAY), Color(COL_LIGHTGREEN), Color(COL_LIGHTRED),
                     Color(COL_YELLOW),    Color(COL_GRAY),       Color(COL_GRAY),
                     Color(COL_LIGHTGREEN), Color(COL_LIGHTRED),  Color(COL_BLACK)};
    else
        amPalette = {Color(COL_WHITE), Color(COL_WHITE), Color(COL_WHITE), Color(COL_WHITE), Color(COL_BLACK),
                     Color(COL_BLACK), Color(COL_BLACK), Color(COL_BLACK), Color(COL_BLACK)};
}

int32_t MyMDIWindow::GetSeriePos() const { return pmRecord ? pmRecord->GetSeriePos() : 0; }

void MyMDIWindow::SetSeriePos(int32_t axPos)
{
    // Clearing first means that a missing job or a failed lookup leaves the window without a
    // series; the title is then updated with an empty one.
    pmSerie.reset();
    if (const boost::shared_ptr<Auftrag> plJob = OpenJob())
    {
        boost::shared_ptr<Serie> plSerie;
        if (plJob->GetSerie(plSerie, axPos) == 0)
            BindSerie(plSerie);
    }
    UpdateTitle(pmSerie);
}

void MyMDIWindow::SetSerie(const boost::shared_ptr<Serie>& rxSerie)
{
    int32_t alPos = 0;
    if (const boost::shared_ptr<Auftrag> plJob = OpenJob())
    {
        const Auftrag::SerieList& alSeries = plJob->GetSeries();
        alPos = int32_t(std::find(alSeries.begin(), alSeries.end(), rxSerie) - alSeries.begin());
    }
    SetSeriePos(alPos);
    // Binding again keeps the given series even when no job is open, where SetSeriePos has just
    // cleared it.
    BindSerie(rxSerie);
}
