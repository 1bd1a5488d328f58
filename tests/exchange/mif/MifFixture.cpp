/*
 * Writes the text of small Mif files and prepares the surroundings in which the tests import them.
 * SetUp creates the application first, then the base fixture, the texts and the recording or
 * scripted replacements for windows, boxes and the filter dialog. An import then reaches the
 * chooser installed here, which notes what was offered and answers from amFilterChoice. TearDown
 * takes the replacements out again before the application is deleted.
 */
#include "MifFixture.h"

#include "exchange/mif/MifFileImporter.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/util/VisualizerDisplays.h"
#include "sql/ObjectImportCheck.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <locale>
#include <sstream>

std::string MifText::Values(int axCount, double axFirst, double axStep, bool axTrailingBlank)
{
    std::ostringstream alOut;
    alOut.imbue(std::locale::classic()); // a file's numbers, whatever the program's locale
    for (int i = 0; i < axCount; ++i)
    {
        // Computed from the index, not by repeated adding, so rounding errors do not pile up over
        // a row.
        alOut << axFirst + i * axStep;
        if (axTrailingBlank || i + 1 < axCount)
            alOut << ' ';
    }
    return alOut.str();
}

std::string MifText::Measurement(const std::vector<std::string>& rxTokens, double axFirst)
{
    std::string alText = "[MEASUREMENT]\nINST=SP64\n";
    // Each row gets the same values: with the default start, token "In" gives "ANGL=In 10 11 ...
    // 40 ".
    for (const std::string& rlToken : rxTokens)
        alText += "ANGL=" + rlToken + " " + Values(31, axFirst) + "\n";
    return alText;
}

std::string MifText::StandardSection(const std::string& rxName, int axCustomer, const std::vector<std::string>& rxSamples,
                              const std::string& rxExtraKeys)
{
    // The extra keys must stand before the measurement; after its header they would no longer be
    // in the standard's own section.
    std::string alText = "[STANDARD]\nCUST=" + std::to_string(axCustomer) + "\nNAME=" + rxName + "\n" + rxExtraKeys +
                         Measurement({"In"}, 20.0);
    for (const std::string& rlSample : rxSamples)
        alText += "[SAMPLE]\nNAME=" + rlSample + "\n" + Measurement({"In"}, 21.0);
    return alText;
}

std::string MifText::CustomerSection(int axId, const std::string& rxCompany)
{
    return "[CUSTOMER]\nIDNT=" + std::to_string(axId) + "\nCOMP=" + rxCompany + "\n";
}

void MifTest::SetUp()
{
    guiqt::EnsureQtApplication();
    pmApp = new TestApplication;
    ExchangeTest::SetUp();
    RegisterImportChecks();
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    // Cleared after the set-up steps above, so that Logged does not find their lines.
    LogFile::Instance().ClearRecent();
    pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    VisualizerDisplays::Install(pmDisplays);
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    MifFileImporter::SetFilterChooser([this](RadioSelectionDialog<ValueFilterType>& rxDialog) {
        std::vector<std::string> alOffered{rxDialog.GetText().ToStdString()};
        int alChecked = -1;
        for (std::size_t i = 0; i < rxDialog.GetChoiceCount(); ++i)
        {
            alOffered.push_back(rxDialog.GetChoice(i).GetText().ToStdString());
            // Keeps the first marked place; -1 stays if no choice is marked.
            if (alChecked < 0 && rxDialog.GetChoice(i).IsChecked())
                alChecked = int(i);
        }
        amOffered.push_back(alOffered);
        if (!amGrabName.empty())
        {
            rxDialog.Layout();
            EXPECT_FALSE(GrabPicture(rxDialog, amGrabName).empty());
            // The name serves one dialog only; a test sets it again for the next picture.
            amGrabName.clear();
        }
        amChecked.push_back(alChecked);
        if (amFilterChoice < 0)
            return false;
        rxDialog.GetChoice(std::size_t(amFilterChoice)).Check(true);
        return true;
    });
}

void MifTest::TearDown()
{
    // The chooser holds this fixture's pointer, so it must not outlive the test.
    MifFileImporter::SetFilterChooser({});
    BoxRunner::Install({});
    VisualizerDisplays::Install({});
    ExchangeTest::TearDown();
    delete pmApp;
}

std::vector<std::string> MifTest::LoggedTexts()
{
    return LogFile::Instance().RecentLines();
}

bool MifTest::Logged(const std::string& rxText)
{
    // Searches for a part of a line, so a message is also found inside a longer log line.
    const auto alTexts = LogFile::Instance().RecentLines();
    return std::any_of(alTexts.begin(), alTexts.end(),
                       [&](const std::string& rxLine) { return rxLine.find(rxText) != std::string::npos; });
}
