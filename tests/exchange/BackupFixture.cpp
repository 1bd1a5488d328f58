#include "BackupFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/TextSegment.h"
#include "platform/util/VisualizerDisplays.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <sqlite3.h>
#include <sstream>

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
    amOwnerTexts = {rxCaption.ToStdString(), rxPrompt.ToStdString(), rxKeep.ToStdString(), rxMine.ToStdString()};
    if (amOwners.empty())
        return false;
    rxKeepOwners = amOwners.front();
    amOwners.pop_front();
    return true;
}

namespace
{
class AbortingDisplay : public ProgressDisplay
{
public:
    AbortingDisplay(boost::shared_ptr<ProgressDisplay> axInner, double axAt) : pmInner(std::move(axInner)), amAt(axAt) {}
    void Show() override { pmInner->Show(); }
    void Hide() override { pmInner->Hide(); }
    void SetText(const String& rxText) override { pmInner->SetText(rxText); }
    void SetFraction(double axFraction) override
    {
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
    return boost::make_shared<AbortingDisplay>(
        RecordingVisualizerDisplays::CreateProgress(pxParent, rxTitle, rxText, axAbortButton), amAt);
}

void BackupTest::SetUp()
{
    ExchangeTest::SetUp();
    Text::LoadText(std::string(TW_SOURCE_DIR) + "/resources/TW.LNG", 0);
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard",
                           ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    pmFiles = ScriptedFileDialogRunner::InstallNew();
    pmQuestions = boost::make_shared<ScriptedRestoreQuestions>();
    RestoreQuestions::Install(pmQuestions);
    InstallDisplays(boost::make_shared<RecordingVisualizerDisplays>());
}

void BackupTest::TearDown()
{
    VisualizerDisplays::Install({});
    RestoreQuestions::Install({});
    FileDialogRunner::Install({});
    BoxRunner::Install({});
    AccessControl::Install({});
    ExchangeTest::TearDown();
}

void BackupTest::InstallDisplays(const boost::shared_ptr<RecordingVisualizerDisplays>& rxDisplays)
{
    pmDisplays = rxDisplays;
    VisualizerDisplays::Install(rxDisplays);
}

void BackupTest::SwitchDatabase(const std::string& rxName)
{
    DBServer::Close();
    amDatabase = rxName;
    OpenTestDatabase(amFolder.File(rxName));
}

std::map<std::string, std::multiset<std::string>> BackupTest::Contents() const
{
    static const std::set<std::string> cgBookkeeping = {"DBUpdateStep", "DatabaseId", "sqlite_sequence"};
    std::map<std::string, std::multiset<std::string>> alContents;
    sqlite3* plDb = nullptr;
    sqlite3_open_v2(amFolder.File(amDatabase).c_str(), &plDb, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> alTables;
    sqlite3_stmt* plNames = nullptr;
    sqlite3_prepare_v2(plDb, "SELECT name FROM sqlite_master WHERE type='table'", -1, &plNames, nullptr);
    while (sqlite3_step(plNames) == SQLITE_ROW)
        alTables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(plNames, 0)));
    sqlite3_finalize(plNames);
    for (const std::string& rlTable : alTables)
    {
        if (cgBookkeeping.count(rlTable) || rlTable.find("Lock") != std::string::npos)
            continue;
        sqlite3_stmt* plRows = nullptr;
        sqlite3_prepare_v2(plDb, ("SELECT * FROM \"" + rlTable + "\"").c_str(), -1, &plRows, nullptr);
        std::multiset<std::string>& rlRows = alContents[rlTable];
        while (sqlite3_step(plRows) == SQLITE_ROW)
        {
            std::string alRow;
            for (int i = 0; i < sqlite3_column_count(plRows); ++i)
            {
                const std::string alColumn = sqlite3_column_name(plRows, i);
                const bool alIsId = alColumn == "ID" || (alColumn.size() > 2 && alColumn.substr(alColumn.size() - 2) == "ID");
                if (alIsId)
                    continue;
                const unsigned char* plText = sqlite3_column_text(plRows, i);
                alRow += alColumn + "=" + (plText ? reinterpret_cast<const char*>(plText) : "NULL") + ";";
            }
            rlRows.insert(alRow);
        }
        sqlite3_finalize(plRows);
    }
    sqlite3_close(plDb);
    return alContents;
}

std::string BackupTest::ReadFile(const std::string& rxPath) const
{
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
    for (const auto& rlCustomer : {alAcme, alAcme, alBeta})
    {
        auto alStandard = boost::make_shared<Standard>(rlCustomer);
        Fix(*alStandard, ("Std " + std::to_string(++alNumber)).c_str());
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

std::string BackupTest::Summary(const std::vector<String>& rxLines) const
{
    std::string alText;
    for (const String& rlLine : rxLines)
        alText += rlLine.ToStdString() + "\n";
    return alText;
}
