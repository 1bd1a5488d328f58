#pragma once
// Shared by the display-window tests: an application model with an open
// (unstored) job of two series, a DisplayServices that records what the
// windows ask of it, and a main window on the offscreen platform.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/gui/WorkWindow.h"
#include "tests/support/KeptColorimetry.h"
#include "views/base/DisplayServices.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class Auftrag;
class RecordingReportSink;
class ScriptedBoxRunner;
class OpenWindow;
class Serie;
class TintWardenModel;
class TPtMesswert;

class RecordingDisplayServices : public DisplayServices
{
public:
    WindowVector GetWindows() override { return amWindows; }
    void SetActiveIndex(size_t axIndex) override { amActiveIndices.push_back(axIndex); }
    void CurrentSampleChanged(int axPos) override { amSampleChanges.push_back(axPos); }
    void UpdateAll() override { ++amUpdateAll; }
    void UpdateSampleInfo() override { ++amSampleInfoUpdates; }
    void RefreshInformationWindow() override { ++amInfoRefreshes; }

    WindowVector amWindows;
    std::vector<size_t> amActiveIndices;
    std::vector<int> amSampleChanges;
    int amUpdateAll = 0;
    int amSampleInfoUpdates = 0;
    int amInfoRefreshes = 0;
};

// L*a*b* values under one condition, named.
TPtMesswert ViewLabValue(float axL, float axA, float axB, const char* pxName = "m");

class ViewFixture : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The colour data files read, CMetry at its default condition without a
    // paper white, the dye-strength and density settings at their defaults.
    static void StartColourScience();

    // A record of the open job for the display and series.
    boost::shared_ptr<OpenWindow> NewRecord(int axDisplay, int axSeriePos);
    boost::shared_ptr<Serie> SerieAt(int axPos) const;

    // Declared first, so that it gives the colorimetry back last.
    KeptColorimetry amColorimetry;
    boost::shared_ptr<RecordingReportSink> pmReports;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<TintWardenModel> pmModel;
    boost::shared_ptr<RecordingDisplayServices> pmServices;
    boost::shared_ptr<Auftrag> pmJob;
    std::unique_ptr<WorkWindow> pmMain;
};
