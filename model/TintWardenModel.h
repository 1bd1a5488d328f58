#pragma once
// The program's central state: the open job (a stored job locked for this
// workstation, or an unstored QuickCompare job, possibly over a stored
// one), how it is shown, the window-arrangement presets, the default
// measuring condition and the control panel's data. Every change is
// announced to the registered views with "GeneralUpdate".

#include "model/PresetCollection.h"
#include "model/ViewSetting.h"
#include "platform/util/AbstractModel.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

class Auftrag;
class AuftragId;
class ControlPanelModel;
class Einstellung;
class JobBeforeEdit;
class Kunde;
class LABVector;
class LockGuard;
class MeasuringCondition;
class OpenWindow;
class Sample;
class Serie;
class TPtMesswert;
class objectId;

class TintWardenModel : public AbstractModel
{
public:
    using WindowList = std::vector<boost::shared_ptr<OpenWindow>>;

    static constexpr unsigned short NoView = 47;
    // Lists for the main window and the tab bar are cut to this length.
    static constexpr size_t MaxListEntries = 100;

    TintWardenModel();
    ~TintWardenModel() override;

    // Jobs.
    // Closes whatever is open (a QuickCompare job and the stored job under
    // it), then locks, opens and loads the job identity.
    void OpenJob(const boost::shared_ptr<objectId>& rxJob);
    // The identity becomes the open stored job, not locked yet.
    void SetCurrentJob(const boost::shared_ptr<AuftragId>& rxJob);
    // Closes the QuickCompare job when one is held, else the stored job.
    void CloseJob();
    // Locks the job for this workstation; while another holds it the user
    // may retry or give up.
    bool LockJob(const boost::shared_ptr<AuftragId>& rxJob);
    bool LockCurrentJob();
    void SetQuickCompareJob(const boost::shared_ptr<Auftrag>& rxJob);
    // Stores the QuickCompare job as a job of the customer and opens it
    // locked; false (with a box) when the store failed, and the
    // QuickCompare job stays open.
    bool StoreQuickCompareJob(const boost::shared_ptr<Kunde>& rxCustomer);
    // The log line and error box of a job that could not be stored.
    void ReportStoreFailure(const String& rxName) const;
    // Puts an edited body into the open identity and stores it. A store
    // that is refused or fails puts the job back as pxBefore holds it (when
    // given), so that nothing of the edit stays to be stored later.
    void UpdateCurrentJob(const boost::shared_ptr<Auftrag>& rxJob, const JobBeforeEdit* pxBefore = nullptr);
    boost::shared_ptr<Auftrag> GetCurrentJob() const;
    // Empty while a QuickCompare job is held.
    boost::shared_ptr<AuftragId> GetCurrentJobId() const;
    bool HasJob() const { return bool(GetCurrentJob()); }
    bool IsQuickCompareJob() const { return bool(pmQuickCompareJob); }
    // The job is locked for this workstation by this model.
    bool IsLockedByUs(const boost::shared_ptr<AuftragId>& rxJob) const;
    // Another workstation took over the open job's lock while the database
    // server could not be reached (the lost locks by table, see
    // DBServer::KeepLocks): nothing more is stored in the job from now on,
    // and CloseTakenOverJob closes it.
    void ForgetLostJobLock(const std::map<std::string, std::set<int>>& rxLost);
    // Closes such a job unstored and tells it in a box; nothing otherwise.
    void CloseTakenOverJob();

    // Need an open job.
    Einstellung& GetJobSettings();
    void SetJobSettings(const Einstellung& rxSettings);

    MeasuringCondition GetDefaultMeasuringCondition();
    // The measuring condition of the user settings becomes the colorimetry's.
    static void ApplyUserMeasuringCondition();
    void SetDefaultMeasuringCondition(const MeasuringCondition& rxCondition);
    boost::shared_ptr<ControlPanelModel> GetControlPanelModel();
    static std::string GetProductFilePrefix() { return "TW"; }

    // Measurements.
    // The first value of a job becomes the standard of its first series,
    // every other one a sample of the current or (automatic assignment)
    // the nearest series. False when the rights refused its store at the
    // job's row as stored (the user was told).
    bool AddMeasurement(const TPtMesswert& rxValue);
    // A full disk stopped the measuring of the open job: no measurement is
    // taken until a job is opened again.
    bool IsMeasuringStopped() const { return amMeasuringStopped; }
    void RemoveSamples(const std::vector<boost::shared_ptr<Sample>>& rxSamples);

    // Views: mode 0 job mode, 1 series mode, 2 no job open.
    int GetViewMode() const;
    void SetViewMode(int axMode);
    void SetActiveView(unsigned short axView);
    unsigned short GetActiveDisplayKind() const;
    std::vector<int> GetJobDisplayIds(int axMode) const;
    WindowList GetOpenWindows(int axMode);
    WindowList GetOpenWindowsOfCurrentMode();
    std::vector<ViewSetting> CollectOpenWindows();
    boost::shared_ptr<OpenWindow> GetActiveOpenWindow();
    void SetOpenViews(const std::vector<int>& rxDisplays, const std::vector<int>& rxSeriePositions, int axMode);
    void CloseOpenWindow(const boost::shared_ptr<OpenWindow>& rxWindow);

    // Presets.
    PresetCollection& GetPresets() { return amPresets; }
    const PresetCollection& GetPresets() const { return amPresets; }
    // Copies the application's default presets file to the user's presets
    // file when the user has none, then loads the presets.
    void LoadPresets(const std::string& rxDefaultPresetsFile);
    // Saves the open windows as a preset under a name the user chooses.
    void SaveArrangementAsPreset();
    void SetActivePreset(const boost::shared_ptr<Preset>& rxPreset);
    void ApplyPreset(const boost::shared_ptr<Preset>& rxPreset);
    boost::shared_ptr<Preset> GetActivePreset() const;
    bool IsPresetActive() const { return amPresetActive; }
    void SetArrangeMode(int axMode) { amArrangeMode = axMode; }
    int GetArrangeMode() const { return amArrangeMode; }
    WindowList GetPresetJobWindows();
    WindowList GetPresetSerieWindows();
    void RemovePresetWindow(const boost::shared_ptr<OpenWindow>& rxWindow);

private:
    // Refused: the rights refused the write at the job's row as stored.
    enum class StoreResult { Stored, NotStored, Failed, Gone, DiskFull, Refused };
    // Tells a store that did not succeed, each fault as it is: a job
    // deleted elsewhere is closed without storing anything more, a full
    // disk stops the measuring, told once; a refusal names the job and
    // its group.
    void ReportStoreResult(StoreResult axResult, String axName);

    void Announce();
    // A job read back keeps no current series of series mode, nor does a
    // job switched into a mode it never had one in: the first series then
    // becomes current, so that measuring, the panel and the windows have one.
    void SelectFirstSerieWhenNone();
    void CloseStoredJob(bool axStore);
    // OpenJob's close: the QuickCompare job and the stored job under it.
    void CloseEverything();
    // Stores the open identity when it is stored and locked by us. A job
    // of a group the user may only read holds nothing of his to store, but
    // a change he asked for (axAskedFor: a new series, an edit) is tried, so that
    // the job's row as stored refuses it.
    StoreResult StoreCurrentJobId(bool axAskedFor = false);
    void ApplyJobMeasuringConditions();
    void ApplyIlluminantAndObserver(const MeasuringCondition& rxCondition);
    void CaptureDefaultMeasuringCondition();
    void DropJobLock();

    StoreResult CreateSeries(const TPtMesswert& rxValue);
    StoreResult AddSampleToSeries(const TPtMesswert& rxValue);
    void RemoveSample(const boost::shared_ptr<Sample>& rxSample);
    // The automatic assignment's target: the series nearest to the value.
    boost::shared_ptr<Serie> NearestSerie(const LABVector& rxValue) const;
    void WidenFilterForNewest();

    void SetPresetOpenViews(const std::vector<int>& rxDisplays, const std::vector<int>& rxSeriePositions);

    boost::shared_ptr<LockGuard> pmJobLock;
    // The identity the lock guard was made for; it keeps the object alive.
    boost::shared_ptr<AuftragId> pmLockedJob;
    // The job whose lock another workstation took over, until it is closed.
    boost::shared_ptr<AuftragId> pmTakenOverJob;
    boost::shared_ptr<AuftragId> pmAuftragId;
    boost::shared_ptr<Auftrag> pmQuickCompareJob;
    PresetCollection amPresets;
    boost::shared_ptr<Preset> pmActivePreset;
    bool amPresetActive = false;
    bool amMeasuringStopped = false;
    bool amPresetJobWindowsMade = false;
    int amArrangeMode = 0;
    boost::shared_ptr<MeasuringCondition> pmDefaultMeasuringCondition;
    boost::shared_ptr<ControlPanelModel> pmControlPanelModel;
};

// A new record of a display kind for a series position.
boost::shared_ptr<OpenWindow> CreateOpenWindow(int axDisplay, int axSeriePos);

// The automatic assignment's comparison: the value is strictly nearer to
// a's standard than to b's (CIELAB colour difference).
bool IsNearerByDeltaE(const boost::shared_ptr<Serie>& rxA, const boost::shared_ptr<Serie>& rxB,
                      const LABVector& rxMeasured);
