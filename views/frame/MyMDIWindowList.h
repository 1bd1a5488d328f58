#pragma once
// The one list of display windows open in the main window, in the order the
// main window built it, with the position of the active one. It passes
// refreshes and sample changes on to its windows and, as a view of the
// application model, gives the focus to the window of the model's active
// display. It neither creates nor closes windows.

#include "platform/util/AbstractModel.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class MyMDIWindow;

class MyMDIWindowList : public AbstractView
{
public:
    using WindowVector = std::vector<boost::shared_ptr<MyMDIWindow>>;

    explicit MyMDIWindowList(AbstractModel& rxModel);
    // A copy shares the windows and copies the active index.
    MyMDIWindowList(const MyMDIWindowList& rxOther);
    ~MyMDIWindowList() override;

    void ModelChanged(const std::string& rxHint) override;

    const WindowVector& GetWindows() const { return amWindows; }
    WindowVector& Windows() { return amWindows; }

    // An index at or past the end means no window is active.
    void SetActiveIndex(uint16_t axIndex) { amActiveIndex = axIndex; }
    uint16_t GetActiveIndex() const { return amActiveIndex; }
    boost::shared_ptr<MyMDIWindow> GetActiveWindow() const;

    // Each ends with the information window's refresh.
    void UpdateAll();
    void CurrentSampleChanged(int axSamplePos);
    void UpdateActive();
    void ActiveSampleChanged(int axSamplePos);
    void RebindAll(int axSeriePos);

private:
    WindowVector amWindows;
    uint16_t amActiveIndex = 0;
};

// The program's list; before one is installed (and in tests) a list on the
// installed application model answers.
MyMDIWindowList& GetWindowList();
// Null goes back to the default list. The caller keeps the list alive.
void InstallWindowList(MyMDIWindowList* pxList);
