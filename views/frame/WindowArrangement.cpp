/*
 * Lays out the open display windows through the MDI application and tells the application model
 * which layout was chosen. The two automatic entry points first decide whether to act, one from
 * the job's editing mode and the user settings, the other from the model's preset state. They then
 * pick a layout by the number of windows or repeat the stored one.
 */
#include "views/frame/WindowArrangement.h"

#include "domain/Auftrag.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/util/UserSettingAccessors.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

namespace
{
void Arranged(int axMode) { ApplicationModel::Get().SetArrangeMode(axMode); }

// One window fills the area, four or more are tiled, others stacked.
void ArrangeByCount()
{
    const MyMDIWindowList::WindowVector& rlWindows = GetWindowList().GetWindows();
    // None, two and three windows all end in the last branch. Maximizing a single window hands the
    // model no mode here.
    if (rlWindows.size() == 1)
        rlWindows.front()->Maximize();
    else if (rlWindows.size() > 3)
        ArrangeTile();
    else
        ArrangeHorizontal();
}
} // namespace

void ArrangeCascade()
{
    MDIApplication::Cascade();
    Arranged(0);
}

void ArrangeTile()
{
    MDIApplication::Tile();
    Arranged(1);
}

void ArrangeHorizontal()
{
    MDIApplication::Horizontal();
    Arranged(2);
}

void ArrangeVertical()
{
    MDIApplication::Vertical();
    Arranged(3);
}

void ArrangeOpenWindows()
{
    const boost::shared_ptr<Auftrag> plJob = ApplicationModel::Get().GetCurrentJob();
    if (!plJob)
        return;
    const bool alJobMode = plJob->GetEditingMode() == AuftragModus;
    const bool alWanted = alJobMode ? ReadArrangeWin() != 0
                                    : plJob->GetEditingMode() == SerieModus && ReadArrangeWinSerie() != 0;
    if (alWanted)
        ArrangeByCount();
}

void ArrangeDisplayWindows()
{
    AutoLog alLog("Arrange windows", "View");
    TintWardenModel& rlModel = ApplicationModel::Get();
    if (!rlModel.IsPresetActive())
    {
        ArrangeByCount();
        return;
    }
    // With a preset active, a view mode other than 0 leaves the windows as they stand.
    if (rlModel.GetViewMode() != 0)
        return;
    AutoLog::Log("Presets", "View");
    switch (rlModel.GetArrangeMode())
    {
    case 0: ArrangeCascade(); break;
    case 1: ArrangeTile(); break;
    case 2: ArrangeHorizontal(); break;
    case 3: ArrangeVertical(); break;
    // An unknown stored mode moves nothing.
    default: break;
    }
}
