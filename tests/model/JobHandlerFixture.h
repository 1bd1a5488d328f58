/*
 * Gives the job handler tests doubles for the main frame and the editor dialogs, and the fixture
 * that installs them. A test scripts the answers in the doubles' public fields, runs a handler
 * command and then reads from the same objects what the handler asked for. The fixture shares
 * ownership of the doubles with the installed services, so the recordings stay readable throughout
 * the test.
 */
#pragma once
// The job handler over the model fixture, the simulated instrument, a
// recording frame and editors that the tests script, and a Qt application
// for the handler's own dialog.

#include "ModelFixture.h"

#include "tests/platform/gui/GuiTest.h"

#include "domain/Editors.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "platform/colour/MeasuringCondition.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SimulatedSpmBackend;

class RecordingFrame : public FrameServices
{
public:
    // The block's bytes are copied, so they can be checked after the caller's block is gone. The
    // hook runs after the recording and so already finds the message in the lists.
    bool SendPartnerMessage(int axMessage, const MyMemoryBlock& rxBlock, int axWaitMode) override
    {
        amMessages.push_back(axMessage);
        amMessageBlocks.emplace_back(rxBlock.GetDatenZeiger(), rxBlock.GetDatenZeiger() + rxBlock.Len());
        amWaitModes.push_back(axWaitMode);
        if (amOnSend)
            amOnSend();
        return true;
    }
    Window* ControlPanelWindow() override { return pmPanel; }
    void SetStatusText(int axItem, const String& rxText) override
    {
        // The map keeps the last text of each item only; item 2 is also kept in amStatus.
        amStatusItems[axItem] = rxText;
        if (axItem == 2)
            amStatus = rxText;
    }
    void UpdateDisplayWindows() override
    {
        ++amUpdates;
        if (amOnUpdate)
            amOnUpdate();
    }
    // Succeeds only if a test has set colour data; otherwise rxValues is emptied as well.
    bool RequestColourData(std::vector<boost::shared_ptr<TPtMesswert>>& rxValues) override
    {
        rxValues = amColourData;
        return !amColourData.empty();
    }
    void DispatchJobMenuItem(int axItem) override { amDispatched.push_back(axItem); }
    void RemoveAllDisplayWindows() override { ++amWindowRemovals; }
    void PrintActiveWindow() override { amPrints.push_back("active"); }
    void PrintAllWindows() override { amPrints.push_back("all"); }
    void PrintScreenCopy() override { amPrints.push_back("screen"); }

    std::vector<int> amMessages;
    // Each message's block and wait mode.
    std::vector<std::vector<unsigned char>> amMessageBlocks;
    std::vector<int> amWaitModes;
    // Run while a message is sent, and at each refresh of the display windows.
    std::function<void()> amOnSend;
    std::function<void()> amOnUpdate;
    Window* pmPanel = nullptr;
    std::map<int, String> amStatusItems;
    String amStatus;
    int amUpdates = 0;
    std::vector<boost::shared_ptr<TPtMesswert>> amColourData;
    std::vector<int> amDispatched;
    int amWindowRemovals = 0;
    std::vector<std::string> amPrints;
};

class ScriptedEditors : public Editors
{
public:
    bool SelectJobs(Window* pxParent, const MeasuringCondition& rxCondition,
                    std::vector<boost::shared_ptr<objectId>>& rxJobs) override
    {
        pmSelectParent = pxParent;
        amSelectCondition = rxCondition;
        // The jobs are handed over even when amAccept is false, so the caller has to go by the
        // return value.
        rxJobs = amChosenJobs;
        return amAccept;
    }
    bool AskDeleteRange(Window*, const String& rxSerie, int& rxFirst, int& rxLast, bool& rxConfirm) override
    {
        amRangeSerie = rxSerie;
        // Taken before rxLast is overwritten below: this is the last number the caller offered.
        amOfferedLast = rxLast;
        rxFirst = amFirst;
        rxLast = amLast;
        rxConfirm = amConfirm;
        return amAccept;
    }

    // One answer for both dialogs, in force until a test changes it.
    bool amAccept = true;
    std::vector<boost::shared_ptr<objectId>> amChosenJobs;
    Window* pmSelectParent = nullptr;
    MeasuringCondition amSelectCondition;
    int amFirst = 1, amLast = 1;
    bool amConfirm = false;
    String amRangeSerie;
    int amOfferedLast = 0;
};

class JobHandlerTest : public ModelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stored job opened through the handler, its series' standards L*a*b*
    // 50/10i/0 and each series with the given number of samples.
    boost::shared_ptr<Auftrag> OpenJobWithSamples(const char* pxName, const std::vector<int>& rxSamples,
                                                  const char* pxOwnerGroup = nullptr);
    // Counts over the whole committed store, not just the open job.
    int StoredSamples() const;

    std::unique_ptr<TestApplication> pmApp;
    std::shared_ptr<SimulatedSpmBackend> pmBackend;
    boost::shared_ptr<RecordingFrame> pmFrame;
    boost::shared_ptr<ScriptedEditors> pmEditors;
    std::unique_ptr<JobHandler> pmHandler;
    int amBeeps = 0;
};
