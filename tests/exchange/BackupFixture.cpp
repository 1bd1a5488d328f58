#include "BackupFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/GuiQt.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/TextSegment.h"
#include "platform/util/VisualizerDisplays.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <QTest>
#include <QWindow>

#include <fstream>
#include <sstream>

// The search goes on one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa". An empty part is found at each position including the end, which gives 3 for "ab".
std::size_t CountOf(const std::string& rxText, const std::string& rxPart)
{
    std::size_t alCount = 0;
    for (std::size_t alAt = rxText.find(rxPart); alAt != std::string::npos; alAt = rxText.find(rxPart, alAt + 1))
        ++alCount;
    return alCount;
}

HeldShiftAndCtrl::HeldShiftAndCtrl()
{
    // Qt needs its application object before a window can be made.
    guiqt::EnsureQtApplication();
    pmWindow = std::make_unique<QWindow>();
    // Only the Ctrl key is pressed, but the event carries both modifiers, and so Shift counts as
    // held without a press of its own.
    QTest::keyPress(pmWindow.get(), Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
}

HeldShiftAndCtrl::~HeldShiftAndCtrl()
{
    // The release carries no modifier and so ends Shift as well as Ctrl. The window still exists
    // here, since members are destroyed after this body.
    QTest::keyRelease(pmWindow.get(), Qt::Key_Control, Qt::NoModifier);
}

// Each call is counted, also one without a prepared answer, which gets 0. An answer is used up by
// the call, so a test sets a new one before each restore.
short ScriptedRestoreQuestions::AskRestoreMode(Window*)
{
    ++amModeAsked;
    if (amModes.empty())
        return 0;
    short alMode = amModes.front();
    amModes.pop_front();
    return alMode;
}

bool ScriptedRestoreQuestions::AskOwners(Window*, const String& rxCaption, const String& rxPrompt,
                                         const String& rxKeep, const String& rxMine, bool& rxKeepOwners)
{
    // Recorded before the answer is looked up, so the texts are there for a cancelled question
    // too. The order is caption, prompt, keep, mine; index 3 is the choice "mine".
    amOwnerTexts = {rxCaption.ToStdString(), rxPrompt.ToStdString(), rxKeep.ToStdString(), rxMine.ToStdString()};
    // A cancelled question leaves rxKeepOwners as the caller set it.
    if (amOwners.empty())
        return false;
    rxKeepOwners = amOwners.front();
    amOwners.pop_front();
    return true;
}

namespace
{
// Passes each call on to the display it wraps, except Aborted, which it answers itself from the
// fractions seen so far.
class AbortingDisplay : public ProgressDisplay
{
public:
    AbortingDisplay(boost::shared_ptr<ProgressDisplay> axInner, double axAt) : pmInner(std::move(axInner)), amAt(axAt) {}
    void Show() override { pmInner->Show(); }
    void Hide() override { pmInner->Hide(); }
    void SetText(const String& rxText) override { pmInner->SetText(rxText); }
    void SetFraction(double axFraction) override
    {
        // Once set it stays set, even if a later fraction is lower. With amAt just below 3/7, a
        // bar at 2/7 goes on and one at 3/7 aborts.
        amReached = amReached || axFraction >= amAt;
        pmInner->SetFraction(axFraction);
    }
    void SetColorChange(bool axOn) override { pmInner->SetColorChange(axOn); }
    bool Aborted() override { return amReached; }

private:
    boost::shared_ptr<ProgressDisplay> pmInner;
    double amAt;
    bool amReached = false;
};
} // namespace

boost::shared_ptr<ProgressDisplay> AbortingDisplays::CreateProgress(Window* pxParent, const String& rxTitle,
                                                                    const String& rxText, bool axAbortButton)
{
    // The call names the base class, since a plain CreateProgress would call this function again.
    // The recording display inside still receives the texts and fractions.
    return boost::make_shared<AbortingDisplay>(
        RecordingVisualizerDisplays::CreateProgress(pxParent, rxTitle, rxText, axAbortButton), amAt);
}

void BackupTest::SetUp()
{
    ExchangeTest::SetUp();
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    // The name "Pellucor TintWarden" is what the tests look for in the archives.
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard",
                           ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
    // The callback turns what the box runner reports into a failure of the running test.
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    pmFiles = ScriptedFileDialogRunner::InstallNew();
    pmQuestions = boost::make_shared<ScriptedRestoreQuestions>();
    RestoreQuestions::Install(pmQuestions);
    InstallDisplays(boost::make_shared<RecordingVisualizerDisplays>());
}

void BackupTest::TearDown()
{
    // An empty pointer takes a service out again. AccessControl is among them although SetUp
    // installs none: single tests do, and their rights would otherwise stay for the next test.
    VisualizerDisplays::Install({});
    RestoreQuestions::Install({});
    FileDialogRunner::Install({});
    BoxRunner::Install({});
    AccessControl::Install({});
    ExchangeTest::TearDown();
}

void BackupTest::InstallDisplays(const boost::shared_ptr<RecordingVisualizerDisplays>& rxDisplays)
{
    // The same object is kept and installed, so the test reads what the program shows.
    pmDisplays = rxDisplays;
    VisualizerDisplays::Install(rxDisplays);
}

void BackupTest::SwitchDatabase(const std::string& rxName)
{
    // The old connection is closed before the new one opens, and amDatabase changes with it
    // because Current() builds its path from that name.
    DBServer::Close();
    amDatabase = rxName;
    OpenTestDatabase(amFolder.File(rxName));
}

// Names in small letters: the engines spell them apart.
std::map<std::string, std::multiset<std::string>> BackupTest::ContentsOf(const CommittedView& rxView)
{
    // Written in small letters because they are compared with the lowered table names.
    static const std::set<std::string> cgBookkeeping = {"dbupdatestep", "databaseid", "sqlite_sequence"};
    std::map<std::string, std::multiset<std::string>> alContents;
    const CommittedView& alView = rxView;
    for (const std::string& rlName : alView.Tables())
    {
        const std::string alTable = Lowered(rlName);
        if (cgBookkeeping.count(alTable) || alTable.find("lock") != std::string::npos)
            continue;
        const SQLResult alRows = alView.Rows("SELECT * FROM " + rlName);
        // Makes the entry before any row is seen, so an empty table is present with an empty set
        // and a later at() finds it.
        std::multiset<std::string>& rlRows = alContents[alTable];
        for (const SQLRow& rlValues : alRows.amRows)
        {
            std::string alRow;
            for (std::size_t i = 0; i < alRows.amColumns.size(); ++i)
            {
                // Leaves out each column whose name ends in "id", such as ID and CustomerID, since
                // a restore gives new numbers. A row then reads like "name=ACME;ownergroup=A;".
                const std::string alColumn = Lowered(alRows.amColumns[i]);
                if (alColumn.size() >= 2 && alColumn.compare(alColumn.size() - 2, 2, "id") == 0)
                    continue;
                alRow += alColumn + "=" + rlValues[i].value_or("NULL") + ";";
            }
            // A multiset sorts the rows and keeps equal ones apart, so two equal rows differ from
            // one.
            rlRows.insert(alRow);
        }
    }
    return alContents;
}

std::string BackupTest::ReadFile(const std::string& rxPath) const
{
    // Binary, so that line ends arrive unchanged and archives can be compared byte for byte. A
    // file that cannot be opened gives an empty text.
    std::ifstream alIn(rxPath, std::ios::binary);
    std::ostringstream alText;
    alText << alIn.rdbuf();
    return alText.str();
}

void BackupTest::StoreFixture()
{
    auto alAcme = StoredCustomer("ACME");
    auto alBeta = StoredCustomer("Beta");
    int alNumber = 0;
    // ACME stands twice in the list: Std 1 and Std 2 belong to it, Std 3 to Beta. With two
    // customers and two jobs this makes the 7 objects that tests expect in the summary.
    for (const auto& rlCustomer : {alAcme, alAcme, alBeta})
    {
        auto alStandard = boost::make_shared<Standard>(rlCustomer);
        Fix(*alStandard, ("Std " + std::to_string(++alNumber)).c_str());
        // Lightness 51, 52 and 53, so that the values of the three standards can be told apart.
        alStandard->SetLab(LABVector(50.0f + alNumber, 10.0f, -5.0f, MeasuringCondition()));
        ASSERT_EQ(alStandard->Store(), PT_OK);
    }
    auto alRed = FullJob(alAcme);
    ASSERT_EQ(alRed->Store(), PT_OK);
    auto alBlue = FullJob(alBeta);
    alBlue->SetBezeichnung(String("Blue"));
    alBlue->GetAuftrag()->SetBezeichnung(String("Blue"));
    ASSERT_EQ(alBlue->Store(), PT_OK);
}

boost::shared_ptr<Kunde> BackupTest::GroupCustomer(const char* pxName, const char* pxGroup)
{
    auto alCustomer = boost::make_shared<Kunde>();
    Fix(*alCustomer, pxName);
    alCustomer->SetOwnerGroup(pxGroup);
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

void BackupTest::GroupStandard(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName, const char* pxGroup)
{
    auto alStandard = boost::make_shared<Standard>(rxCustomer);
    Fix(*alStandard, pxName);
    alStandard->SetOwnerGroup(pxGroup);
    EXPECT_EQ(alStandard->Store(), PT_OK);
}

boost::shared_ptr<AuftragId> BackupTest::GroupJob(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName,
                                                  const char* pxGroup, const char* pxOwner)
{
    auto alJob = FullJob(rxCustomer);
    // The casts bring both parts to their common base, as the braced list needs one type. Name,
    // group and owner are set on the job and its body alike.
    for (objectId* plPart : {static_cast<objectId*>(alJob.get()), static_cast<objectId*>(alJob->GetAuftrag().get())})
    {
        plPart->SetBezeichnung(String(pxName));
        plPart->SetOwnerGroup(pxGroup);
        plPart->SetOwner(pxOwner);
    }
    EXPECT_EQ(alJob->Store(), PT_OK);
    return alJob;
}

std::string BackupTest::Summary(const std::vector<String>& rxLines) const
{
    std::string alText;
    for (const String& rlLine : rxLines)
        alText += rlLine.ToStdString() + "\n";
    return alText;
}
