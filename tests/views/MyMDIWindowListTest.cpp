/*
 * Checks how the list of display windows passes calls on, which window it takes as active and how
 * it follows the model. Small journal windows are put straight into the list's vector, and each
 * writes the calls it receives into one journal that the fixture owns, so the order across windows
 * can be compared as text. Refreshes of the information window are counted separately in the
 * fixture's services. The last two tests drive ModelChanged, once with real display windows and
 * real activation, once with a model of another kind.
 */
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "platform/base/Assertion.h"
#include "platform/util/AbstractModel.h"
#include "domain/OpenWindow.h"
#include "model/TintWardenModel.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/DisplayWindowFactory.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/frame/WindowListServices.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes every broadcast it receives into a shared journal.
class JournalWindow : public MyMDIWindow
{
public:
    // Without a record the kind falls back to 2, because there is no GetDisplay() to ask. The
    // journal is held by reference and must outlive the window.
    JournalWindow(WorkWindow* pxParent, const boost::shared_ptr<OpenWindow>& rxRecord, std::vector<std::string>& rxJournal,
                  std::string axName)
        : MyMDIWindow(pxParent, nullptr, uint32_t(rxRecord ? rxRecord->GetDisplay() : 2), String("Journal"), rxRecord),
          rmJournal(rxJournal), amName(std::move(axName))
    {
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override { rmJournal.push_back(amName + " update"); }
    void CurrentSampleChanged(int axPos) override { rmJournal.push_back(amName + " sample " + std::to_string(axPos)); }
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}

private:
    std::vector<std::string>& rmJournal;
    std::string amName;
};

class WindowListTest : public ViewFixture
{
protected:
    // The base goes first, since pmJob and pmModel come from it.
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The fixture's series brought records of no display kind.
        pmJob->ClearJobModeWindows();
        pmList = std::make_unique<MyMDIWindowList>(*pmModel);
    }
    // The list goes before the base, as it was built on the fixture's model and its windows have
    // pmMain as their parent.
    void TearDown() override
    {
        pmList.reset();
        ViewFixture::TearDown();
    }

    // The list and the caller share the window. Showing it writes nothing into the journal, which
    // the test with the index past the end relies on.
    boost::shared_ptr<JournalWindow> AddWindow(int axDisplay, int axSeriePos, const std::string& rxName)
    {
        const auto plWindow = boost::make_shared<JournalWindow>(pmMain.get(), NewRecord(axDisplay, axSeriePos), amJournal, rxName);
        plWindow->Show();
        pmList->Windows().push_back(plWindow);
        return plWindow;
    }

    std::unique_ptr<MyMDIWindowList> pmList;
    std::vector<std::string> amJournal;
};
} // namespace

TEST_F(WindowListTest, AnEmptyListOnlyRefreshesTheInformationWindow)
{
    pmList->UpdateAll();
    pmList->CurrentSampleChanged(2);
    pmList->UpdateActive();
    pmList->ActiveSampleChanged(1);
    pmList->RebindAll(0);
    // Five calls, five refreshes: the information window is served even when there is no window to
    // pass the call to.
    EXPECT_EQ(pmServices->amInfoRefreshes, 5);
    EXPECT_FALSE(pmList->GetActiveWindow());
    EXPECT_EQ(pmList->GetActiveIndex(), 0);
}

TEST_F(WindowListTest, BroadcastsReachEveryWindowInListOrderThenTheInformationWindow)
{
    AddWindow(0, 0, "a");
    AddWindow(1, 1, "b");
    pmList->UpdateAll();
    pmList->CurrentSampleChanged(2);
    EXPECT_EQ(amJournal, (std::vector<std::string>{"a update", "b update", "a sample 2", "b sample 2"}));
    EXPECT_EQ(pmServices->amInfoRefreshes, 2);

    amJournal.clear();
    // From here the calls go to "b" alone, so a broadcast by mistake would show up as an extra "a"
    // entry.
    pmList->SetActiveIndex(1);
    pmList->UpdateActive();
    pmList->ActiveSampleChanged(0);
    EXPECT_EQ(amJournal, (std::vector<std::string>{"b update", "b sample 0"}));
}

TEST_F(WindowListTest, AnIndexPastTheEndMeansNoActiveWindow)
{
    AddWindow(0, 0, "a");
    AddWindow(1, 0, "b");
    const auto plThird = AddWindow(1, 1, "c");
    pmList->SetActiveIndex(2);
    EXPECT_EQ(pmList->GetActiveWindow(), plThird);
    const MyMDIWindowList::WindowVector alHeld = pmList->GetWindows();
    // Two windows remain and the index is still 2, one past the end. plThird keeps the window
    // alive, so the null result comes from the index and not from a destroyed window.
    pmList->Windows().pop_back();
    EXPECT_FALSE(pmList->GetActiveWindow()) << "the index is not adjusted when a window leaves";
    pmList->UpdateActive();
    EXPECT_TRUE(amJournal.empty());
}

TEST_F(WindowListTest, ACopySharesTheWindowsAndTheIndex)
{
    const auto plWindow = AddWindow(0, 0, "a");
    pmList->SetActiveIndex(0);
    const MyMDIWindowList alCopy(*pmList);
    ASSERT_EQ(alCopy.GetWindows().size(), 1u);
    EXPECT_EQ(alCopy.GetWindows().front(), plWindow);
    EXPECT_EQ(alCopy.GetActiveWindow(), plWindow);
}

TEST_F(WindowListTest, RebindAllBindsEveryWindowToTheSeriesAtThatPosition)
{
    const auto plFirst = AddWindow(0, 0, "a");
    const auto plSecond = AddWindow(1, 0, "b");
    // Both windows start on series 0, so finding series 1 in both proves the rebinding.
    pmList->RebindAll(1);
    EXPECT_EQ(plFirst->GetSerie(), SerieAt(1));
    EXPECT_EQ(plSecond->GetSerie(), SerieAt(1));
}

// Two windows of one kind on different series: the focus goes to the one
// whose record object the model names, by identity, not by contents.
TEST_F(WindowListTest, AModelChangeFocusesTheWindowOfTheActiveRecord)
{
    DisplayServices::Install(boost::make_shared<WindowListServices>());
    // The fixture owns the list, and only its plain pointer is handed over here. It is taken back
    // with nullptr at the end, before TearDown destroys the list.
    InstallWindowList(pmList.get());
    NewRecord(0, 0);
    NewRecord(0, 1);
    const auto plFirst = CreateDisplayWindow(0, SerieAt(0));
    const auto plSecond = CreateDisplayWindow(0, SerieAt(1));
    pmList->Windows() = {plFirst, plSecond};
    // The activation arrives with the events, so Process() has to run before the index can be
    // read.
    plFirst->GrabFocus();
    Process();
    ASSERT_EQ(pmList->GetActiveIndex(), 0);
    pmJob->SetCurrentDisplay(0);
    pmJob->SetCurrentSeriePos(1);
    pmList->ModelChanged("");
    Process();
    EXPECT_EQ(pmMain->GetActiveMDIWindow(), plSecond.get());
    EXPECT_EQ(pmList->GetActiveIndex(), 1) << "set by the activation";

    // A record equal in contents but another object is no match.
    plSecond->SetOpenWindow(boost::make_shared<OpenWindow>(0, 1));
    // 7 is a marker: with two windows in the list, activating one would set 0 or 1, so a 7 that
    // survives shows that no activation took place.
    pmList->SetActiveIndex(7);
    pmList->ModelChanged("");
    Process();
    EXPECT_EQ(pmList->GetActiveIndex(), 7) << "no window of the active record: focus and index unchanged";
    InstallWindowList(nullptr);
}

// The list serves the program's model only; another is reported with the
// list's source place and changes nothing.
TEST_F(WindowListTest, AModelOfAnotherKindIsReportedWithItsSourcePlace)
{
    AbstractModel alOther;
    MyMDIWindowList alList(alOther);
    // Cleared after the list is built, so the single report counted below belongs to ModelChanged.
    pmReports->Clear();
    alList.ModelChanged("any");
    ASSERT_EQ(pmReports->Reports().size(), 1u);
    const std::string& rlReport = pmReports->Reports()[0];
    // Path and number are looked for as plain text, so both are a fixed part of the message and
    // have to stay when the list's own code moves.
    EXPECT_NE(rlReport.find(".\\Source\\winpoint"), std::string::npos) << rlReport;
    EXPECT_NE(rlReport.find("157"), std::string::npos) << rlReport;
}
