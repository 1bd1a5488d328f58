// The object-selection step on a page, with a wizard that records its calls.

#include "platform/wizard/ObjectSelectionStep.h"

#include "platform/base/BitmapPixels.h"
#include "platform/gui/ControlQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/wizard/Wizard.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/support/TestPaths.h"

#include <QListWidget>
#include <QTest>

#include <boost/make_shared.hpp>

#include <filesystem>

namespace
{
// Takes the place of a real wizard: it counts the change reports and the calls of Next for the
// tests to read, and hands out the page as the dialog window. The other calls do nothing.
class RecordingWizard : public WizardInterface
{
public:
    explicit RecordingWizard(Window& rxPage) : rmPage(rxPage) {}
    void StepDataChanged() override { ++amChanges; }
    void Next() override { ++amNexts; }
    Window& GetDialogWindow() override { return rmPage; }
    void Back() override {}
    void Finish() override {}
    void Cancel() override {}
    int amChanges = 0;
    int amNexts = 0;

private:
    // Only a reference, so the page must outlive the wizard.
    Window& rmPage;
};

// A pane that shows the object's name and one line.
class NamePane : public DBObjectInfoDialog
{
public:
    using DBObjectInfoDialog::DBObjectInfoDialog;

protected:
    void ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject) override
    {
        SetName(rxObject->GetBezeichnung().ToStdString());
        SetObjectContent("Jobs:", {"one"});
    }
};

// Fixes the selection kind at compile time and counts how often the step asks for its info pane.
// Without a pane set by the test the answer is null, and the step has to work without one.
template <bool Multi>
class Step : public ObjectSelectionStep<objectId>
{
public:
    using ObjectSelectionStep::ObjectSelectionStep;
    bool IsMultiSelect() const override { return Multi; }
    boost::shared_ptr<DBObjectInfoDialog> GetInfoDialog() override
    {
        ++amPaneRequests;
        return pmPane;
    }
    boost::shared_ptr<DBObjectInfoDialog> pmPane;
    int amPaneRequests = 0;
};

// Makes a new instance on each call, so two objects with the same name are still different
// objects. The preset test relies on this.
boost::shared_ptr<objectId> Named(const char* pxName)
{
    auto alObject = boost::make_shared<objectId>();
    alObject->SetBezeichnung(String(pxName));
    return alObject;
}

// Sends real mouse events to the Qt list behind the ListBox. They go to the viewport because
// visualItemRect answers in its coordinates. The single click comes first, as it does when a user
// double clicks, so the entry is already selected when the double click arrives.
void DoubleClickEntry(ListBox& rxList, int axRow)
{
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&rxList));
    QRect alRect = plList->visualItemRect(plList->item(axRow));
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, alRect.center());
    QTest::mouseDClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, alRect.center());
}

// Gives each test a visible page, a recording wizard and a repository of three objects. Steps are
// made in the tests and shown through ShowStep.
class SelectionStepTest : public GuiTest
{
protected:
    SelectionStepTest() : amPage(nullptr), amWizard(amPage)
    {
        amPage.SetOutputSizePixel(Size(400, 300));
        amPage.Show();
        amRepository.amObjects = {Named("alpha"), Named("beta"), Named("gamma")};
    }
    template <class S>
    void ShowStep(S& rxStep)
    {
        // The wizard is set before showing, so the step already knows it when the first event
        // comes from the list.
        rxStep.SetWizard(&amWizard);
        rxStep.Show(amPage, amArea);
    }

    // Must stay above amWizard, which is given a reference to it in the constructor.
    WorkWindow amPage;
    RecordingWizard amWizard;
    ObjectRepository<objectId> amRepository;
    // Left, top, right and bottom, not a width and height.
    const Rectangle amArea{10, 20, 390, 280};
};
} // namespace

TEST_F(SelectionStepTest, ListsTheObjectsInOrderAndFillsThePageArea)
{
    Step<false> alStep(amRepository, "Choose one.");
    ShowStep(alStep);
    ListBox* plList = alStep.GetListBox();
    ASSERT_TRUE(plList);
    ASSERT_EQ(plList->GetEntryCount(), 3);
    EXPECT_EQ(plList->GetEntry(1), String("beta"));
    // Two pixels in from the area's corner at 10, 20.
    EXPECT_EQ(plList->GetPosPixel(), Point(12, 22));
    // That is 365 by 250.
    EXPECT_EQ(plList->GetSizePixel(), Size(390 - 10 - 15, 280 - 20 - 10));
    EXPECT_EQ(alStep.GetDirections(), "Choose one.");
    // Hiding gives up the list, so a pointer fetched before, like plList, must not be used after
    // this.
    alStep.Hide();
    EXPECT_FALSE(alStep.GetListBox());
}

TEST_F(SelectionStepTest, FillingTheListShowsTheProgressOfEveryEntry)
{
    const auto plDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    // The displays are installed for the whole program, so they are taken out again below;
    // otherwise later tests would report into this recorder.
    VisualizerDisplays::Install(plDisplays);
    amRepository.amObjects.clear();
    for (int i = 0; i < 1000; ++i)
        amRepository.amObjects.push_back(Named("object"));
    Step<false> alStep(amRepository, "Choose one.");
    {
        // The progress has to exist while the step fills its list, and its block ends it before
        // the displays are removed.
        CurrentWaitVisualizer alProgress(String("Objects"), String(" "), false);
        ShowStep(alStep);
    }
    VisualizerDisplays::Install({});
    std::vector<std::string> alFractions;
    for (const std::string& rlEvent : plDisplays->amEvents)
        if (rlEvent.rfind("fraction ", 0) == 0)
            alFractions.push_back(rlEvent.substr(9));
    ASSERT_EQ(alFractions.size(), 1000u) << "0, 1/N, ... (N - 1)/N";
    EXPECT_EQ(alFractions.front(), "0.000");
    EXPECT_EQ(alFractions[500], "0.500");
    // The last entry reports 999/1000; the full 1 is not reported by the filling.
    EXPECT_EQ(alFractions.back(), "0.999");
}

// Every entry's icon on a white key made transparent: odd entries a red
// square, even ones a blue one, each a fresh bitmap of its own.
class IconStep : public ObjectSelectionStep<objectId>
{
public:
    using ObjectSelectionStep::ObjectSelectionStep;
    // Pixel 0, 0 stays white and shows what becomes of the key; pixel 1, 1 carries the colour. The
    // count is taken before it is raised, so the first entry has number 0 and is blue. Appending
    // keeps the list in the same order as the count.
    void InsertItem(boost::shared_ptr<objectId> axObject) override
    {
        BitmapPixels alPixels(Size(4, 4), Color::FromRgb8(255, 255, 255));
        alPixels.SetPixel(1, 1, amCount++ % 2 ? Color::FromRgb8(255, 0, 0) : Color::FromRgb8(0, 0, 255));
        InsertEntry(axObject->GetBezeichnung(), Bitmap(boost::make_shared<const BitmapPixels>(alPixels)), true,
                    LISTBOX_APPEND);
    }
    int amCount = 0;
};

TEST_F(SelectionStepTest, EachEntryKeepsItsOwnIconOnTheListsBackground)
{
    amRepository.amObjects.push_back(Named("delta"));
    IconStep alStep(amRepository, "Choose one.");
    ShowStep(alStep);
    ListBox* plList = alStep.GetListBox();
    ASSERT_EQ(plList->GetEntryCount(), 4);
    const Color alBackground = plList->GetBackgroundBrush().GetColor();
    for (uint16_t alPos = 0; alPos < 4; ++alPos)
    {
        SCOPED_TRACE(alPos);
        const Bitmap alIcon = plList->GetEntryBitmap(alPos);
        ASSERT_TRUE(alIcon.GetPixels());
        // This pixel was white in the bitmap and must now have the list's own colour.
        EXPECT_EQ(alIcon.GetPixels()->GetPixel(0, 0), alBackground);
        EXPECT_EQ(alIcon.GetPixels()->GetPixel(1, 1),
                  alPos % 2 ? Color::FromRgb8(255, 0, 0) : Color::FromRgb8(0, 0, 255));
    }
}

TEST_F(SelectionStepTest, APresetSelectsOnlyTheSameInstance)
{
    // A second object named beta, not the one in the list, so nothing may be selected.
    amRepository.SetSelectedObject(Named("beta"));
    Step<false> alEqual(amRepository, "");
    ShowStep(alEqual);
    EXPECT_EQ(alEqual.GetListBox()->GetSelectEntryCount(), 0);
    alEqual.Hide();

    // The instance from the list itself, gamma at position 2.
    amRepository.SetSelectedObject(amRepository.amObjects[2]);
    Step<false> alSame(amRepository, "");
    ShowStep(alSame);
    EXPECT_EQ(alSame.GetListBox()->GetSelectEntryCount(), 1);
    EXPECT_EQ(alSame.GetListBox()->GetSelectEntryPos(), 2);
}

TEST_F(SelectionStepTest, ADoubleClickMovesOnWithThatEntryAloneSelected)
{
    Step<false> alStep(amRepository, "");
    ShowStep(alStep);
    // Another entry is selected beforehand, so the double click has to replace it and not add to
    // it.
    alStep.GetListBox()->SelectEntryPos(0);
    DoubleClickEntry(*alStep.GetListBox(), 1);
    EXPECT_EQ(amWizard.amNexts, 1);
    // Both the click and the double click may report a change, so the exact number is left open.
    EXPECT_GE(amWizard.amChanges, 1);
    alStep.AcceptData();
    ASSERT_EQ(amRepository.GetSelectedObjects().size(), 1u);
    // Compares the pointers: the very object from the repository, not an equal one.
    EXPECT_EQ(amRepository.GetSelectedObjects()[0], amRepository.amObjects[1]);
}

TEST_F(SelectionStepTest, ADoubleClickInAMultiSelectionDoesNotMoveOn)
{
    Step<true> alStep(amRepository, "");
    ShowStep(alStep);
    DoubleClickEntry(*alStep.GetListBox(), 1);
    EXPECT_EQ(amWizard.amNexts, 0);
}

TEST_F(SelectionStepTest, CanContinueBySelectionKindAndCount)
{
    struct Case
    {
        bool amMulti;
        int amSelected;
        bool amExpected;
    };
    // A single selection needs exactly one entry, a multi-selection at least one.
    const Case cgCases[] = {{false, 0, false}, {false, 1, true}, {false, 2, false},
                            {true, 0, false},  {true, 1, true},  {true, 2, true}};
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(std::string(rlCase.amMulti ? "multi " : "single ") + std::to_string(rlCase.amSelected));
        // The two kinds are different types, so they are held through their common base.
        std::unique_ptr<ObjectSelectionStep<objectId>> alStep;
        if (rlCase.amMulti)
            alStep = std::make_unique<Step<true>>(amRepository, "");
        else
            alStep = std::make_unique<Step<false>>(amRepository, "");
        ShowStep(*alStep);
        // Two selected entries in a single-selection list: one more selected by the program.
        for (int i = 0; i < rlCase.amSelected; ++i)
            alStep->GetListBox()->SelectEntryPos(uint16_t(i));
        // The second selection replaces the first here, so the expected value of this case is not
        // used; the answer is compared with the count the list really has.
        if (!rlCase.amMulti && rlCase.amSelected == 2)
        {
            // A single list keeps one entry; what it answers must match.
            std::string alMessage;
            EXPECT_EQ(alStep->CanContinue(alMessage, false), alStep->GetListBox()->GetSelectEntryCount() == 1);
            continue;
        }
        // The step must leave the message alone, also when it refuses to go on.
        std::string alMessage = "untouched";
        EXPECT_EQ(alStep->CanContinue(alMessage, true), rlCase.amExpected);
        EXPECT_EQ(alMessage, "untouched");
        alStep->Hide();
    }
}

TEST_F(SelectionStepTest, AnEmptyRepositoryCannotContinueAndAcceptingEmptiesTheChoice)
{
    ObjectRepository<objectId> alEmpty;
    // A choice from before that is not in the list; accepting must replace it with nothing and not
    // leave it standing.
    alEmpty.SetSelectedObject(Named("old"));
    Step<false> alStep(alEmpty, "");
    ShowStep(alStep);
    std::string alMessage;
    EXPECT_EQ(alStep.GetListBox()->GetEntryCount(), 0);
    EXPECT_FALSE(alStep.CanContinue(alMessage, false));
    alStep.AcceptData();
    EXPECT_TRUE(alEmpty.GetSelectedObjects().empty());
}

TEST_F(SelectionStepTest, TheInfoPaneFollowsTheUsersSelection)
{
    Step<false> alStep(amRepository, "");
    // Set before the step is shown, because the step asks for its pane just once per showing.
    alStep.pmPane = boost::make_shared<NamePane>(&amPage);
    ShowStep(alStep);
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(alStep.GetListBox()));
    // A click by mouse, since the pane is meant to follow the user's selection.
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      plList->visualItemRect(plList->item(2)).center());
    EXPECT_EQ(alStep.pmPane->GetName(), "gamma");
    EXPECT_EQ(alStep.pmPane->GetContentLines(), std::vector<std::string>{"one"});
    EXPECT_TRUE(alStep.pmPane->IsVisible());
    EXPECT_EQ(amWizard.amChanges, 1);
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      plList->visualItemRect(plList->item(0)).center());
    EXPECT_EQ(alStep.pmPane->GetName(), "alpha");
    // Fetched once per showing.
    EXPECT_EQ(alStep.amPaneRequests, 1);
    // A null object clears the pane's name and lines.
    alStep.pmPane->ShowObject({});
    EXPECT_EQ(alStep.pmPane->GetName(), "");
    EXPECT_TRUE(alStep.pmPane->GetContentLines().empty());
}

TEST_F(SelectionStepTest, ASingleWizardRunsTheStepAndHandsOverTheChoice)
{
    // The fixture does not load the language file, unlike UiTest, so the wizard's texts are loaded
    // here.
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    auto alStep = boost::make_shared<Step<false>>(amRepository, "Choose the tab to show.");
    SingleWizard alWizard("Find tab", alStep);
    // Queued before Run, which does not return until the wizard ends; the checks happen while it
    // is open.
    Later([&] {
        ListBox* plList = alStep->GetListBox();
        ASSERT_TRUE(plList);
        EXPECT_FALSE(alWizard.GetWizard().GetFinishButton().IsEnabled());
        auto* plQtList = static_cast<QListWidget*>(guiqt::OutputOf(plList));
        QTest::mouseClick(plQtList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          plQtList->visualItemRect(plQtList->item(1)).center());
        EXPECT_TRUE(alWizard.GetWizard().GetFinishButton().IsEnabled());
        QWidget* plFrame = guiqt::FrameOf(&alWizard.GetWizard());
        std::filesystem::create_directories("grabs");
        EXPECT_TRUE(plFrame->grab().save("grabs/SingleWizard.png"));
        // On the only step a double click finishes.
        DoubleClickEntry(*plList, 1);
    });
    ASSERT_TRUE(alWizard.Run());
    // No AcceptData is called here: the wizard itself has the step hand over the choice when it
    // finishes.
    ASSERT_EQ(amRepository.GetSelectedObjects().size(), 1u);
    EXPECT_EQ(amRepository.GetSelectedObjects()[0], amRepository.amObjects[1]);
}
