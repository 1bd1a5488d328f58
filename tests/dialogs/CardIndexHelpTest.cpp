// The help page that each card index answers, opened by each of its
// callers: the card index's own page, unless the caller gives one.

#include "DialogFixture.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/EditSerie.h"
#include "dialogs/SelectAuftrag.h"
#include "platform/gui/WindowImpl.h"
#include "platform/objui/SelectObjects.h"

#include <QApplication>

#include <QTimer>

#include <functional>
#include <string>

namespace
{
using CardIndexHelpTest = DialogTest;

// What the timer callback read from the card index. amShown separates an index that answered id 0
// and an empty page from one that was not seen, since several cases expect id 0.
struct HelpShown
{
    std::string amTitle;
    uint32_t amId = 0;
    std::string amPage;
    bool amShown = false;
};

// Reads the help of the card index once it runs, then ends it.
void ReadAndEnd(HelpShown& rxHelp)
{
    // Must be called before the card index is opened: the opening call blocks, and the timer fires
    // once the dialog's event loop runs. The result is held by reference, so it has to live until
    // then.
    QTimer::singleShot(0, [&rxHelp] {
        auto* plIndex = dynamic_cast<SelectObjects*>(guiqt::WindowOf(QApplication::activeModalWidget()));
        ASSERT_TRUE(plIndex);
        // The texts are copied out before EndDialog, because the caller may destroy the dialog as
        // soon as its loop ends.
        rxHelp = {plIndex->GetText().ToStdString(), plIndex->GetHelpId(), plIndex->GetHelpPage().ToStdString(),
                  true};
        plIndex->EndDialog(0);
    });
}
} // namespace

TEST_F(CardIndexHelpTest, EachCardIndexOpensThePageOfItsCaller)
{
    DialogEditors alEditors;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    struct Case
    {
        const char* amName;
        std::function<void()> amOpen;
        uint32_t amId;
        std::string amPage;
    };
    // An entry opens its card index by the same call as its caller and blocks until ReadAndEnd has
    // closed it. The database menu's standards give both an id and a page, its jobs an id alone,
    // and the other cases a page alone.
    const Case clCases[] = {
        {"standards from the database menu",
         [&] { alEditors.ManageStandards(pmParent.get(), String("Standards"), {}, nullptr); }, 61,
         "Modifying_standards_and_creating_new_standards_General.html"},
        {"standards from the series editor",
         [&] {
             // The editor is not run; its handler is called directly and opens the card index.
             EditSerie alEditor(pmParent.get(), String("Edit series"));
             alEditor.StandardKarteiHdl(nullptr);
         },
         0, "Loading_standards.html"},
        {"customers from the database menu",
         [&] { alEditors.ManageCustomers(pmParent.get(), String("Customers"), 0x401); }, 0,
         "Modifying_customers_and_entering_new_customers.html"},
        {"jobs to open", [&] { alEditors.SelectJobs(pmParent.get(), MeasuringCondition(), alChosen); }, 0, "Opening_a_job.html"},
        {"jobs to repeat", [&] { alEditors.SelectJobsToRepeat(pmParent.get(), MeasuringCondition(), alChosen); }, 0,
         "Opening_repeat_job.html"},
        // No page of its own: the help id the database menu gives.
        {"jobs from the database menu", [&] { alEditors.ManageJobs(pmParent.get(), {}, nullptr, {}); }, 57, ""},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        HelpShown alHelp;
        // Queued first, because amOpen does not return before the card index has been ended.
        ReadAndEnd(alHelp);
        rlCase.amOpen();
        ASSERT_TRUE(alHelp.amShown);
        EXPECT_EQ(alHelp.amId, rlCase.amId);
        EXPECT_EQ(alHelp.amPage, rlCase.amPage);
    }
}

// The open and repeat card indexes stand over the main window and make new
// jobs under the condition they were given.
TEST_F(CardIndexHelpTest, TheJobCardIndexesStandOverTheMainWindowWithTheirCondition)
{
    DialogEditors alEditors;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    MeasuringCondition alCondition;
    alCondition.SetObserver(ObserverClass(TwoDeg));
    // Guards the test itself: if the two-degree observer were the default, a command that dropped
    // its condition would pass unnoticed.
    ASSERT_NE(alCondition, MeasuringCondition());
    // Both commands have the same signature, so one loop can call them through a member pointer.
    for (auto plCommand : {&DialogEditors::SelectJobs, &DialogEditors::SelectJobsToRepeat})
    {
        // Fresh in every pass, so what the first command showed cannot satisfy the checks of the
        // second.
        Window* plParent = nullptr;
        MeasuringCondition alSeen;
        bool alShown = false;
        QTimer::singleShot(0, [&] {
            auto* plIndex = dynamic_cast<SelectAuftrag*>(guiqt::WindowOf(QApplication::activeModalWidget()));
            ASSERT_TRUE(plIndex);
            alShown = true;
            plParent = plIndex->GetParent();
            alSeen = plIndex->GetCondition();
            plIndex->EndDialog(0);
        });
        // Ending the dialog with 0 counts as choosing nothing, so the command returns false.
        EXPECT_FALSE((alEditors.*plCommand)(pmParent.get(), alCondition, alChosen));
        ASSERT_TRUE(alShown);
        EXPECT_EQ(plParent, pmParent.get());
        EXPECT_EQ(alSeen, alCondition);
    }
}

TEST_F(CardIndexHelpTest, TheRepeatCardIndexIsTitledForRepeating)
{
    DialogEditors alEditors;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    HelpShown alHelp;
    ReadAndEnd(alHelp);
    EXPECT_FALSE(alEditors.SelectJobsToRepeat(pmParent.get(), MeasuringCondition(), alChosen));
    // The title is read from the running dialog, so it is the one the user sees.
    EXPECT_EQ(alHelp.amTitle, "Repeat job");
}
