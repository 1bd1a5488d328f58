#pragma once
// The backup and restore under test: scripted file dialogs, boxes and
// questions, recorded progress and text windows, and the state of every
// table without its ids.

#include "ExchangeFixture.h"

#include "exchange/backup/RestoreQuestions.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/FileDialog.h"
#include "platform/util/RecordingVisualizerDisplays.h"

#include <deque>
#include <memory>
#include <set>

// How often the part occurs in the text.
std::size_t CountOf(const std::string& rxText, const std::string& rxPart);

class ScriptedRestoreQuestions : public RestoreQuestions
{
public:
    short AskRestoreMode(Window*) override;
    bool AskOwners(Window*, const String& rxCaption, const String& rxPrompt, const String& rxKeep,
                   const String& rxMine, bool& rxKeepOwners) override;

    std::deque<short> amModes;
    // Empty: the owner question is cancelled.
    std::deque<bool> amOwners;
    int amModeAsked = 0;
    std::vector<std::string> amOwnerTexts;
};

// Progress windows that answer "aborted" once the bar has reached a fraction.
class AbortingDisplays : public RecordingVisualizerDisplays
{
public:
    explicit AbortingDisplays(double axAt) : amAt(axAt) {}
    boost::shared_ptr<ProgressDisplay> CreateProgress(Window* pxParent, const String& rxTitle, const String& rxText,
                                                      bool axAbortButton) override;
    double amAt;
};

class QWindow;

// Shift and Ctrl held down while one lives, as the keyboard tells the program:
// the backup goes object by object.
class HeldShiftAndCtrl
{
public:
    HeldShiftAndCtrl();
    ~HeldShiftAndCtrl();
    HeldShiftAndCtrl(const HeldShiftAndCtrl&) = delete;
    HeldShiftAndCtrl& operator=(const HeldShiftAndCtrl&) = delete;

private:
    std::unique_ptr<QWindow> pmWindow;
};

class BackupTest : public ExchangeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of every data table as texts, without the id columns, sorted.
    std::map<std::string, std::multiset<std::string>> Contents() const { return ContentsOf(Current()); }
    static std::map<std::string, std::multiset<std::string>> ContentsOf(const CommittedView& rxView);
    std::string ReadFile(const std::string& rxPath) const;
    // Two customers, three standards, two whole jobs.
    void StoreFixture();
    // Stored objects of an owner group; a job's body shares its name, group and owner.
    boost::shared_ptr<Kunde> GroupCustomer(const char* pxName, const char* pxGroup);
    void GroupStandard(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName, const char* pxGroup);
    boost::shared_ptr<AuftragId> GroupJob(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName,
                                          const char* pxGroup, const char* pxOwner = "tester");
    // A fresh database of that name in the test's folder.
    void SwitchDatabase(const std::string& rxName);
    CommittedView Current() const { return CommittedView(amFolder.File(amDatabase)); }
    std::string Summary(const std::vector<String>& rxLines) const;
    void InstallDisplays(const boost::shared_ptr<RecordingVisualizerDisplays>& rxDisplays);

    std::string amDatabase = "tw.db";
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<ScriptedFileDialogRunner> pmFiles;
    boost::shared_ptr<ScriptedRestoreQuestions> pmQuestions;
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
};
