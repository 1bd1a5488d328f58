// The communication settings: the folder of incoming job files in the
// application setting "Communication"/"JobInputPath".

#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/objui/CommunicationSettingsDialogController.h"
#include "platform/util/AppConfig.h"
#include "platform/util/CommunicationSettings.h"
#include "tests/platform/util/TempDir.h"

#include <QApplication>

namespace
{
class CommunicationSettingsTest : public UiTest
{
protected:
    CommunicationSettingsTest()
    {
        AppConfig::Instance()->WriteKey(String("Communication"), String("JobInputPath"), String());
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    ~CommunicationSettingsTest() override { BoxRunner::Install({}); }

    static std::string Setting() { return CommunicationSettings::GetCommunicationSettings().GetJobInputPath(false); }
    static void SetSetting(const std::string& rxPath)
    {
        AppConfig::Instance()->WriteKey(String("Communication"), String("JobInputPath"), String(rxPath));
    }

    TempDir amDir;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};
} // namespace

TEST_F(CommunicationSettingsTest, OkTakesAReadableFolderAndAnEmptyOneClearsIt)
{
    CommunicationSettingsDialog alDialog(nullptr);
    EXPECT_EQ(alDialog.GetFolderEdit().GetText(), String());
    alDialog.GetFolderEdit().SetText(String(" " + amDir.Path().string() + "/jobs/.. "));
    std::filesystem::create_directory(amDir.Path() / "jobs");
    alDialog.OkHdl(nullptr);
    EXPECT_EQ(Setting(), amDir.Path().string() + "/");
    EXPECT_EQ(CommunicationSettings::GetCommunicationSettings().GetJobInputPath(true), amDir.Path().string() + "/");
    EXPECT_FALSE(GrabPicture(alDialog, "communication-settings").empty());

    CommunicationSettingsDialog alAgain(nullptr);
    EXPECT_EQ(alAgain.GetFolderEdit().GetText(), String(Setting()));
    alAgain.GetFolderEdit().SetText(String());
    alAgain.OkHdl(nullptr);
    EXPECT_EQ(Setting(), "");
}

TEST_F(CommunicationSettingsTest, AFolderThatCannotServeIsRefusedAndCancelKeepsTheSetting)
{
    SetSetting(amDir.Path().string());
    TempDir::WriteFile(amDir / "file", "x");
    for (const std::string& rlFolder : {amDir / "missing", amDir / "file"})
    {
        SCOPED_TRACE(rlFolder);
        CommunicationSettingsDialog alDialog(nullptr);
        alDialog.GetFolderEdit().SetText(String(rlFolder));
        pmBoxes->Expect(RET_OK);
        alDialog.OkHdl(nullptr);
        ASSERT_FALSE(pmBoxes->ShownTexts().empty());
        EXPECT_NE(pmBoxes->ShownTexts().back().find(rlFolder), std::string::npos);
        EXPECT_EQ(Setting(), amDir.Path().string());
    }

    // Through the controller: Cancel answers false and writes nothing.
    Later([] {
        if (auto* plDialog = dynamic_cast<CommunicationSettingsDialog*>(guiqt::WindowOf(QApplication::activeModalWidget())))
        {
            plDialog->GetFolderEdit().SetText(String("/"));
            plDialog->CancelHdl(nullptr);
        }
    });
    EXPECT_FALSE(CommunicationSettingsDialogController(nullptr).DisplaySettings());
    EXPECT_EQ(Setting(), amDir.Path().string());
    Later([] {
        if (auto* plDialog = dynamic_cast<CommunicationSettingsDialog*>(guiqt::WindowOf(QApplication::activeModalWidget())))
        {
            plDialog->GetFolderEdit().SetText(String("/"));
            plDialog->OkHdl(nullptr);
        }
    });
    EXPECT_TRUE(CommunicationSettingsDialogController(nullptr).DisplaySettings());
    EXPECT_EQ(Setting(), "/");
}
