#pragma once
// A display window that counts its refreshes and shows, a frame that drops
// the windows of a forgotten record from the list, as the program's does, and
// a fixture of both over the installed model with a main window for them.

#include "JobHandlerFixture.h"

#include "domain/AppServices.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "platform/gui/WorkWindow.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>

#include <vector>

class RecordWindow : public MyMDIWindow
{
public:
    RecordWindow(WorkWindow* pxParent, const boost::shared_ptr<OpenWindow>& rxRecord)
        : MyMDIWindow(pxParent, nullptr, uint32_t(rxRecord->GetDisplay()), String("W"), rxRecord)
    {
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override { ++amUpdates; }
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}
    void Show() override
    {
        ++amShown;
        MyMDIWindow::Show();
    }
    int amShown = 0;
    int amUpdates = 0;
};

// Forgetting a record drops its windows from the list, as the program's frame does.
class ForgettingFrame : public RecordingFrame
{
public:
    void ForgetWindowsOfRecord(const boost::shared_ptr<OpenWindow>& rxRecord) override
    {
        std::erase_if(GetWindowList().Windows(),
                      [&rxRecord](const auto& rxWindow) { return rxWindow && rxWindow->GetOpenWindow() == rxRecord; });
    }
};


class DisplayWindowsTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        FrameServices::Install(boost::make_shared<ForgettingFrame>());
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        // The dialogs reach the model through the job handler.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        pmMain = std::make_unique<WorkWindow>(nullptr);
        pmMain->SetOutputSizePixel(Size(800, 600));
    }
    void TearDown() override
    {
        GetWindowList().Windows().clear();
        pmMain.reset();
        ApplicationModel::Install({});
        AppServices::Install({});
        JobHandlerTest::TearDown();
    }

    std::unique_ptr<WorkWindow> pmMain;
};
