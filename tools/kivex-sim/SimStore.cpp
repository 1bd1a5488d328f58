/*
 * Answers the instrument's store commands from members in memory, which control lines can fill or
 * override. The constructor routes command words to the two reply methods, and these return the
 * word as sent, a status and any data. One mutex guards the members, so commands and control lines
 * may come from different threads. Measured values aren't kept but computed from sample, set and
 * wavelength index, so the same query gives the same numbers.
 */
#include "tools/kivex-sim/SimStore.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace
{
// The position here is the set index used in the value formula, so reordering the names would
// change the values reported for them.
const char* agSetNames[] = {"M0", "M2", "M3", "M1"};

std::string Upper(std::string axText)
{
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it doesn't
    // accept.
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}
} // namespace

SimStore::SimStore(SimEngine& rxEngine)
{
    // The handlers hold this, so the store must outlive the engine's use of them and can't be
    // moved.
    rxEngine.SetHandler("Sample", [this](const std::string& rxWord, const std::string& rxArgs,
                                         const std::string&) { return SampleReply(rxWord, rxArgs); });
    rxEngine.AddControl("addsample", [this](const std::string& rxRest) {
        std::istringstream alWords(rxRest);
        StoredSample alSample;
        std::string alAperture, alFlag;
        // Words left out keep what the strings held: the filter stays M0, while a missing aperture
        // is empty, just as "-" makes it.
        alWords >> alSample.amFilter >> alAperture >> alFlag;
        alSample.amAperture = alAperture == "-" ? "" : alAperture;
        alSample.amNoData = alFlag == "nodata";
        AddSample(alSample);
        return std::string("ok");
    });
    for (const char* plWord : {"Library", "Standard", "JobTemplate", "Patch", "File", "Menu"})
        rxEngine.SetHandler(plWord, [this](const std::string& rxWord, const std::string& rxArgs,
                                           const std::string&) { return StoreReply(rxWord, rxArgs); });
    // One setter serves three verbs through a member pointer, captured by value because the
    // handler outlives this constructor. An empty patchcount brings back the real count.
    const auto Setter = [&](const char* pxVerb, std::string SimStore::*pxField) {
        rxEngine.AddControl(pxVerb, [this, pxField](const std::string& rxRest) {
            std::lock_guard alLock(amMutex);
            this->*pxField = rxRest;
            return std::string("ok");
        });
    };
    Setter("summarize", &SimStore::amSummary);
    Setter("patchcount", &SimStore::amPatchCount);
    Setter("menu", &SimStore::amMenu);
    rxEngine.AddControl("samplecount", [this](const std::string& rxRest) {
        std::lock_guard alLock(amMutex);
        amCountReply = rxRest;
        return std::string("ok");
    });
}

void SimStore::AddSample(const StoredSample& rxSample)
{
    std::lock_guard alLock(amMutex);
    amSamples.push_back(rxSample);
}

int SimStore::SampleCount()
{
    std::lock_guard alLock(amMutex);
    return int(amSamples.size());
}

// Sample 1, set 2, index 3 gives 10 + 14.62 + 5.67 = 30.29.
std::string SimStore::StoredValueText(int axSample, int axSet, int axIndex)
{
    // In percent reflectance, as measurements are.
    return NumberText::Decimals(10.0 * axSample + 7.31 * axSet + 1.89 * axIndex, 2);
}

float SimStore::StoredValue(int axSample, int axSet, int axIndex)
{
    // Parsed back from the text, so that it carries the same rounding as the reply a driver reads.
    return float(NumberText::ToFloat(StoredValueText(axSample, axSet, axIndex)).value_or(0.0));
}

std::string SimStore::SampleReply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    const std::string alArgs = Upper(rxArgs);
    const std::string alOk = rxWord + " 0x00";
    if (alArgs == "CLEAR ALL")
    {
        amSamples.clear();
        return alOk;
    }
    if (alArgs == "GET COUNT")
        return alOk + " " + (amCountReply.empty() ? std::to_string(amSamples.size()) : amCountReply);
    int alNumber = 0;
    char alSet[16] = {};
    // Looks up the number the latest sscanf stored. Numbers count from 1; zero, negative ones and
    // those past the end give null, which the queries answer with 0x01.
    const auto Sample = [&]() -> const StoredSample* {
        return alNumber >= 1 && alNumber <= int(amSamples.size()) ? &amSamples[std::size_t(alNumber - 1)] : nullptr;
    };
    if (std::sscanf(alArgs.c_str(), "GET CALSTATUS %d", &alNumber) == 1)
        return Sample() ? alOk + " OK" : rxWord + " 0x01";
    if (std::sscanf(alArgs.c_str(), "GET ILLUMFILTER %d", &alNumber) == 1)
        return Sample() ? alOk + " " + Sample()->amFilter : rxWord + " 0x01";
    if (std::sscanf(alArgs.c_str(), "GET APERTURE %d", &alNumber) == 1)
        return Sample() && !Sample()->amAperture.empty() ? alOk + " " + Sample()->amAperture : rxWord + " 0x01";
    // At most 15 characters and the terminating zero fit alSet.
    if (std::sscanf(alArgs.c_str(), "GET REFL %d %15s", &alNumber, alSet) == 2)
    {
        const StoredSample* plSample = Sample();
        if (!plSample)
            return rxWord + " 0x01";
        // Decided before the set name is looked at, so such a sample gives 0xB1 for an unknown set
        // too.
        if (plSample->amNoData)
            return rxWord + " 0xB1";
        for (int s = 0; s < 4; ++s)
            if (alSet == std::string(agSetNames[s]))
            {
                std::string alReply = alOk;
                // Indexes 0 to 30 cover 400 to 700 nm in steps of 10.
                for (int i = 0; i < 31; ++i)
                    alReply += " " + StoredValueText(alNumber, s, i);
                return alReply;
            }
        return rxWord + " 0x01";
    }
    return rxWord + " 0x01";
}

std::string SimStore::StoreReply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    const std::string alWord = Upper(rxWord), alArgs = Upper(rxArgs);
    const std::string alOk = rxWord + " 0x00";
    if (alWord == "MENU")
    {
        if (alArgs == "GET")
            return alOk + " " + amMenu;
        if (alArgs == "GO SYNC")
            amMenu = "SYNC_SCREEN";
        else if (alArgs == "CLOSE")
            amMenu = "MAIN";
        return alOk;
    }
    if (alWord == "FILE" && alArgs == "SUMMARIZE")
        return alOk + " " + amSummary;
    if (alWord == "PATCH")
    {
        if (alArgs == "GET COUNT")
            return alOk + " " + (amPatchCount.empty() ? std::to_string(amPatches) : amPatchCount);
        // compare stops at the end of shorter arguments, so a bare "STORE" just doesn't match.
        if (alArgs.compare(0, 6, "STORE ") == 0)
            ++amPatches;
        return alOk;
    }
    if (alWord == "STANDARD")
    {
        if (alArgs == "GET COUNT")
            return alOk + " " + std::to_string(amStandards);
        if (alArgs.compare(0, 6, "STORE ") == 0)
            ++amStandards;
        else if (alArgs == "CLEAR ALL")
            amStandards = 0;
        return alOk;
    }
    if (alWord == "JOBTEMPLATE")
    {
        // Cut from the original text to keep its case: "CLEAR Proof A" gives "Proof A". The size
        // test is needed because this runs for every JobTemplate command, and substr throws when
        // it starts past the end.
        const std::string alName = rxArgs.size() > 6 ? rxArgs.substr(6) : std::string();
        if (alArgs.compare(0, 6, "CLEAR ") == 0)
        {
            const auto plFound = std::find(amTemplates.begin(), amTemplates.end(), alName);
            if (plFound == amTemplates.end())
                return rxWord + " 0xA9"; // 169: no such template
            // Only the first match goes. STORE adds the name last set without looking for
            // duplicates, so a name stored twice takes two clears.
            amTemplates.erase(plFound);
        }
        else if (alArgs.compare(0, 9, "SET NAME ") == 0)
            amTemplateName = rxArgs.substr(9);
        else if (alArgs == "STORE")
            amTemplates.push_back(amTemplateName);
        return alOk;
    }
    if (alWord == "LIBRARY" && alArgs.compare(0, 5, "CLEAR") == 0)
        amStandards = 0;
    // Other Library and File commands are acknowledged and change nothing.
    return alOk;
}
