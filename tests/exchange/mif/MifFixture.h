#pragma once
// Mif files written by the tests, a database, an application for the filter
// dialog, recorded text and progress windows, and a scripted filter choice.

#include "tests/exchange/ExchangeFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/StoredEnums.h"
#include "platform/util/RecordingVisualizerDisplays.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ScriptedBoxRunner;

namespace MifText
{
// n values "v v v ", v counting up from axFirst by axStep, each followed by
// a blank unless axTrailingBlank is false for the last.
std::string Values(int axCount, double axFirst = 10.0, double axStep = 1.0, bool axTrailingBlank = true);
// "[MEASUREMENT]" with one "ANGL=" line of 31 values per geometry token.
std::string Measurement(const std::vector<std::string>& rxTokens, double axFirst = 10.0);
// A standard with the customer number, a measurement and samples named so.
std::string StandardSection(const std::string& rxName, int axCustomer, const std::vector<std::string>& rxSamples = {},
                     const std::string& rxExtraKeys = "");
std::string CustomerSection(int axId, const std::string& rxCompany);
} // namespace MifText

class MifTest : public ExchangeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string WriteMif(const std::string& rxName, const std::string& rxText) const { return WriteFile(rxName, rxText); }
    // The log lines written since the test began (the reader's have no category).
    static std::vector<std::string> LoggedTexts();
    static bool Logged(const std::string& rxText);

    // The filter chosen from the next dialogs, by place; -1 cancels.
    int amFilterChoice = 0;
    // What each dialog offered: its title and its choices' texts.
    std::vector<std::vector<std::string>> amOffered;
    std::vector<int> amChecked; // the place marked when the dialog was run
    std::string amGrabName;      // not empty: a picture of the next dialog
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;

private:
    TestApplication* pmApp = nullptr;
};
