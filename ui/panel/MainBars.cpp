/*
 * Creates the main window's panel and tabs, publishes them through SetMainBars and passes
 * instrument messages to the panel's model. Layout stacks the two bars, and the services at the
 * end forward sample updates to whichever panel is published. The tabs exist as long as this
 * object, whereas the panel can go earlier.
 */
#include "ui/panel/MainBars.h"

#include "dialogs/objectIdInfoModeless.h"

#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/tabs/TabControl.h"
#include "ui/tabs/TabControlModel.h"

#include "model/ControlPanelModel.h"
#include "model/TintWardenModel.h"
#include "platform/util/MyMemoryBlock.h"
#include "platform/util/PostOffice.h"

namespace
{
constexpr unsigned short InstrumentMessage = 44;
}

MainBars::MainBars(Window& rxParent, TintWardenModel& rxModel)
{
    const boost::shared_ptr<ControlPanelModel> plPanelModel = rxModel.GetControlPanelModel();
    pmPanel = std::make_unique<ControlPannel>(&rxParent, *plPanelModel);
    // The tabs refer to this model. Members are destroyed in reverse order of declaration, so the
    // tabs go first.
    pmTabModel = std::make_unique<TabControlModel>(rxModel);
    pmTabs = std::make_unique<TabControl>(&rxParent, *pmTabModel);
    SetMainBars(pmPanel.get(), pmTabs.get());
    if (PostOffice* plOffice = PostOffice::Instance())
        plOffice->ChangeMessageHdl(InstrumentMessage,
                                   [plPanelModel](TORVELEvent* pxEvent) -> long {
                                       MyMemoryBlock alEmpty;
                                       return plPanelModel->HandleMessage44(pxEvent ? pxEvent->GetData() : alEmpty);
                                   },
                                   1);
    Layout();
    pmTabs->Show();
}

MainBars::~MainBars()
{
    if (PostOffice* plOffice = PostOffice::Instance())
        plOffice->ChangeMessageHdl(InstrumentMessage, MessageLink(), 1);
    // The published pointers are cleared before the members they point to are destroyed.
    SetMainBars(nullptr, nullptr);
}

void MainBars::ReleaseControlPanel()
{
    // Withdrawn before it is deleted, so that GetControlPanel does not hand out a dead panel.
    SetMainBars(nullptr, pmTabs.get());
    pmPanel.reset();
}

long MainBars::Layout()
{
    long alPanelHeight = 0;
    if (pmPanel)
    {
        if (Window* plParent = pmPanel->GetParent())
            pmPanel->SetSizePixel(Size(plParent->GetOutputSizePixel().Width(), pmPanel->GetSizePixel().Height()));
        pmPanel->Resize();
        alPanelHeight = pmPanel->GetSizePixel().Height();
    }
    // The tabs start where the panel ends: a panel 127 high puts them at y = 127, and a released
    // one at 0.
    pmTabs->SetPosPixel(Point(0, alPanelHeight));
    pmTabs->Resize();
    return alPanelHeight + pmTabs->GetSizePixel().Height();
}

void MainBars::Refresh()
{
    if (pmPanel)
        pmPanel->Refresh();
    pmTabs->Refresh();
}

void PanelDisplayServices::UpdateSampleInfo()
{
    if (ControlPannel* plPanel = ::GetControlPanel())
        plPanel->UpdateSampleInfo();
}

void PanelDisplayServices::RefreshInformationWindow()
{
    if (MessWertInfoModeless* plWindow = GetMeasurementInfoWindow())
        plWindow->ShowCurrentSample();
}
