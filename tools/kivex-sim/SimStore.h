#pragma once
// The instrument's stores: the samples measured on it (illumination
// filter, sets and aperture per sample), libraries with their standards,
// job templates with their patches, and the menu state.

#include "tools/kivex-sim/SimEngine.h"

#include <mutex>
#include <string>
#include <vector>

class SimStore
{
public:
    // Installs the "Sample" commands and the control verbs
    // "addsample <M0|M1> <aperture|-> [nodata]" and "samplecount <text>",
    // the "Library", "Standard", "JobTemplate", "Patch", "File" and "Menu"
    // commands with the control verbs "summarize <text>" (the "File Summarize"
    // reply data), "patchcount <text>" and "menu <state>".
    explicit SimStore(SimEngine& rxEngine);

    struct StoredSample
    {
        std::string amFilter = "M0";
        std::string amAperture = "4"; // empty: the query fails
        bool amNoData = false;
    };
    void AddSample(const StoredSample& rxSample);
    int SampleCount();
    // The value of sample n (1-based), set index (M0, M2, M3, M1) and
    // wavelength index, in percent reflectance.
    static std::string StoredValueText(int axSample, int axSet, int axIndex);
    static float StoredValue(int axSample, int axSet, int axIndex);

private:
    std::string SampleReply(const std::string& rxWord, const std::string& rxArgs);
    std::string StoreReply(const std::string& rxWord, const std::string& rxArgs);

    std::mutex amMutex;
    std::vector<StoredSample> amSamples;
    std::string amCountReply; // empty: the count
    std::string amSummary = "standards: 0";
    std::string amPatchCount; // empty: the patches stored
    std::string amMenu = "MAIN";
    int amPatches = 0, amStandards = 0;
    std::vector<std::string> amTemplates; // names stored
    std::string amTemplateName;
};
