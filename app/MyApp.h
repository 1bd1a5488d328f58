#pragma once
// The program's application object: it prepares the folders, settings,
// texts and database, shows the main window with the display windows of
// the model, runs the event loop and saves and releases everything after.

#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "views/frame/MyMDIWindowList.h"

#include <memory>
#include <string>
#include <vector>

class AppWindow;

class MyApp : public MDIApplication
{
public:
    MyApp();
    ~MyApp() override;

    void Main(int axArgc, char* pxArgv[]) override;
    bool QueryExit() override;

    AppWindow* GetMainWindow() const { return pmAppWindow.get(); }
    TintWardenModel& GetModel() { return *pmModel; }
    // The lines of the About box's credits.
    virtual std::vector<String> GetCredits() const;

private:
    // Each throws std::runtime_error when the program cannot go on.
    void Startup(std::vector<std::string> axArguments, const std::string& rxProgram);
    void ReopenLastJob();
    void Shutdown();

    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<MyMDIWindowList> pmWindowList;
    std::unique_ptr<AppWindow> pmAppWindow;
};
