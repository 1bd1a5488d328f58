#pragma once
// The card indexes under test: a fresh database, the language file, an
// offscreen parent registered as the top window, scripted boxes and file
// dialogs, recorded progress windows, settings in the test's folder, and
// fakes of the editors and the data exchange.

#include "tests/domain/SettingsDatabase.h"
#include "tests/platform/gui/GuiTest.h"

#include "domain/Editors.h"
#include "domain/ExchangeServices.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/RecordingVisualizerDisplays.h"

#include <map>
#include <memory>

class AuftragId;
class ImportExportFormat;
class JobDBModel;
class Kunde;
class Serie;

// Records whether each job edit was read-only; when accepting, renames the job.
class FakeEditors : public Editors
{
public:
    bool EditJob(Window*, const String&, int, bool axReadOnly, Auftrag& rxJob) override;
    std::vector<bool> amEdited;
    bool amAccept = false;
    String amNewName;
};

// The instrument's job file, answered as scripted: the job loaded bears
// amLoadName (none when empty); the names of the jobs sent are kept. The
// formats of a class are those of amFormats (none when it has no entry).
class FakeExchangeServices : public ExchangeServices
{
public:
    boost::shared_ptr<ImportExportFormats> GetImportExportFormats(ClassIDTYPE axClassID) override;
    bool IsJobUploadImplemented() override { return amImplemented; }
    bool IsJobDownloadImplemented() override { return amImplemented; }
    bool LoadTWJobFromQ27(AuftragId& rxJob) override;
    bool SaveTWJobToQ27(AuftragId& rxJob) override;
    bool amImplemented = true;
    std::string amLoadName;
    std::vector<std::string> amSent;
    std::map<ClassIDTYPE, boost::shared_ptr<ImportExportFormat>> amFormats;
};

class DialogTest : public SettingsDatabaseTest
{
protected:
    DialogTest();
    void SetUp() override;
    void TearDown() override;

    boost::shared_ptr<Kunde> StoreCustomer(const std::string& rxName) const;
    boost::shared_ptr<AuftragId> StoreJob(const std::string& rxName, const boost::shared_ptr<Kunde>& rxCustomer) const;
    // The names of every stored job, sorted.
    static std::vector<std::string> StoredJobNames();
    // A job made in memory only.
    static boost::shared_ptr<AuftragId> NewJob(const std::string& rxName);
    // A stored job of no group holding the series; then its row as stored
    // is put into the group "Lab", which the user installed here may read
    // but never wrote.
    boost::shared_ptr<AuftragId> StoreJobTheUserMayOnlyRead(const std::string& rxName,
                                                                 const boost::shared_ptr<Serie>& rxSerie) const;
    // The job card index's model with modify, import and print, showing the
    // jobs of the customers of that name.
    static std::unique_ptr<JobDBModel> JobModelFor(const std::string& rxCustomer);
    static void Process();
    static void Later(std::function<void()> axCall) { QTimer::singleShot(0, std::move(axCall)); }

    TestApplication amApp;
    std::unique_ptr<WorkWindow> pmParent;
    std::unique_ptr<RegisterTopWindow> pmTop;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<ScriptedFileDialogRunner> pmFiles;
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    boost::shared_ptr<FakeEditors> pmEditors;
    boost::shared_ptr<FakeExchangeServices> pmExchange;
};
