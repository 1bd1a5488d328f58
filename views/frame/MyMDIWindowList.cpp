/*
 * Holds the display windows and passes updates, sample changes and series changes on to them, to
 * all or only to the active one, and then refreshes the information window. A model change instead
 * moves the focus to the window of the active record. GetWindowList hands out the installed list
 * if there is one, otherwise a default list tied to the current model.
 */
#include "views/frame/MyMDIWindowList.h"

#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "views/base/DisplayServices.h"
#include "views/base/MyMDIWindow.h"

#include <memory>

namespace
{
// Not owned: whoever installs a list must keep it alive until another one or null is installed.
MyMDIWindowList* pgInstalledList = nullptr;

void RefreshInformationWindow() { DisplayServices::Get().RefreshInformationWindow(); }
} // namespace

MyMDIWindowList::MyMDIWindowList(AbstractModel& rxModel) : AbstractView(rxModel) {}

// The copy shares the windows instead of duplicating them, so each lives at least as long as any
// list that holds it.
MyMDIWindowList::MyMDIWindowList(const MyMDIWindowList& rxOther)
    : AbstractView(rxOther.rmModel), amWindows(rxOther.amWindows), amActiveIndex(rxOther.amActiveIndex)
{
}

MyMDIWindowList::~MyMDIWindowList()
{
    // A closing window activates another, which looks at this list: it
    // finds it empty, not halfway destroyed.
    WindowVector alWindows;
    alWindows.swap(amWindows);
}

boost::shared_ptr<MyMDIWindow> MyMDIWindowList::GetActiveWindow() const
{
    // The index may lie past the end, for instance when the list has shrunk or is empty; the
    // result is then an empty pointer, which callers must check.
    if (amActiveIndex < amWindows.size())
        return amWindows[amActiveIndex];
    return {};
}

void MyMDIWindowList::UpdateAll()
{
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : amWindows)
        rlWindow->UpdateView();
    RefreshInformationWindow();
}

void MyMDIWindowList::CurrentSampleChanged(int axSamplePos)
{
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : amWindows)
        rlWindow->CurrentSampleChanged(axSamplePos);
    RefreshInformationWindow();
}

void MyMDIWindowList::UpdateActive()
{
    // The local pointer keeps the window alive during its update. Without an active window the
    // information window is still refreshed.
    if (const boost::shared_ptr<MyMDIWindow> plWindow = GetActiveWindow())
        plWindow->UpdateView();
    RefreshInformationWindow();
}

void MyMDIWindowList::ActiveSampleChanged(int axSamplePos)
{
    if (const boost::shared_ptr<MyMDIWindow> plWindow = GetActiveWindow())
        plWindow->CurrentSampleChanged(axSamplePos);
    RefreshInformationWindow();
}

void MyMDIWindowList::RebindAll(int axSeriePos)
{
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : amWindows)
        rlWindow->SetSeriePos(axSeriePos);
    RefreshInformationWindow();
}

void MyMDIWindowList::ModelChanged(const std::string&)
{
    // The pointer form of the cast gives null for another kind of model, which is reported instead
    // of throwing.
    auto* plModel = dynamic_cast<TintWardenModel*>(&rmModel);
    if (!plModel)
    {
        ShowErrorDialog("bad cast dynamic_cast<TintWardenModel>(rmModel)", ".\\Source\\winpoint", 157);
        return;
    }
    const boost::shared_ptr<OpenWindow> plActive = plModel->GetActiveOpenWindow();
    if (!plActive)
        return;
    // Matches by record identity, so a different record of the same kind and position does not
    // count. The loop ends right after the focus change and does not touch the list again.
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : amWindows)
        if (rlWindow->GetOpenWindow() == plActive)
        {
            rlWindow->GrabFocus();
            return;
        }
}

MyMDIWindowList& GetWindowList()
{
    if (pgInstalledList)
        return *pgInstalledList;
    static std::unique_ptr<MyMDIWindowList> pgDefault;
    static TintWardenModel* pgDefaultModel = nullptr;
    TintWardenModel& rlModel = ApplicationModel::Get();
    // The model is compared by address, so the default list is replaced, and its windows let go,
    // as soon as another model object is current. References from earlier calls are then no longer
    // valid.
    if (!pgDefault || pgDefaultModel != &rlModel)
    {
        // A list of an earlier model would point at a model that may be gone.
        pgDefault.reset(new MyMDIWindowList(rlModel));
        pgDefaultModel = &rlModel;
    }
    return *pgDefault;
}

// Passing null brings the default list back into use.
void InstallWindowList(MyMDIWindowList* pxList) { pgInstalledList = pxList; }
