#pragma once
// The one object through which the job commands reach the application model:
// opening, closing and editing jobs, measuring, deleting samples and the
// recent-jobs menu. The model holds the state; the handler adds the dialogs,
// the log entries and the refreshes around each change.

#include <boost/shared_ptr.hpp>

#include <memory>
#include <optional>
#include <string>

class Auftrag;
class AuftragId;
class Menu;
class MeasureAtSPM;
class MeasuringCondition;
class MyMemoryBlock;
class TPtMesswert;
class TintWardenModel;
class objectId;
class Point;

class JobHandler
{
public:
    // Item ids of the recent jobs in the job menu: 20 plus the list position.
    static constexpr int FirstRecentJobItem = 20;
    static constexpr int OpenJobItem = 2;

    // On the installed application model.
    static JobHandler& Instance();
    explicit JobHandler(TintWardenModel& rxModel);
    ~JobHandler();
    JobHandler(const JobHandler&) = delete;
    JobHandler& operator=(const JobHandler&) = delete;

    TintWardenModel& GetModel() { return rmModel; }
    static boost::shared_ptr<Auftrag> GetCurrentJob();
    static boost::shared_ptr<AuftragId> GetCurrentJobId();
    void SetMeasuringCondition(const MeasuringCondition& rxCondition);
    MeasuringCondition GetMeasuringCondition();
    void SetViewMode(int axMode);
    void SetActiveView(unsigned short axView);
    unsigned short GetActiveDisplayKind() const;

    // Jobs.
    void OpenJob(const boost::shared_ptr<objectId>& rxJob);
    void SelectAndOpenJob();
    // False when the user kept a QuickCompare job open.
    bool CloseJob();
    bool CloseJobCommand();
    // 0 close, 1 store, 2 cancel.
    int AskStoreQuickCompareJob();
    // The run ends on a signal and nobody answers: a QuickCompare job is
    // closed unstored, as "No" does, and the log says so.
    void CloseQuickCompareJobOnSignal();
    void PerformJobClose();
    // Mode 3 repeats a job, every other mode edits it.
    void EditJob(int axMode);
    void UpdateViews();
    // Also the navigation bar.
    void RefreshAll();
    void ShowSeriesDisplayActivation();
    void EditMeasurementFilter();
    // Asks the measurement server to come forward, when one is configured.
    void ShowOrvana();
    bool IsFormulationAvailable() const;
    // Connects to the formulation program that the communication settings
    // name (no job data is sent); nothing when none is named. A failed
    // connection is shown with the connection's message.
    void StartFormulation();
    // A new job set up in its wizard (from a CxF file: the CxF wizard),
    // edited, stored and opened; a cancelled wizard or editor, or a failed
    // store, leaves the open job as it was.
    void CreateNewJob(bool axFromCxF);
    // Leaves QuickCompare mode when a QuickCompare job is open, else enters
    // it with the job its wizard builds.
    bool StartQuickCompareSetupWizard();
    // Names the QuickCompare job and stores it for the customer chosen.
    void StartQuickCompareStoreWizard();

    // At start-up: the first recent job, when the last run ended with a
    // stored job open ("JobOpen" of "Last" is "true") and it may be read.
    void ReopenLastJob();

    // The recent-jobs menu.
    void BuildJobMenu(Menu* pxMenu);
    void AuftragMenuHdl(Menu* pxMenu);

    // Measuring.
    void MeasureSample();
    void StartInstrumentMeasuring();
    void EnableInstrumentMeasuring(bool axOn);
    void OnInstrumentMeasurement(const TPtMesswert& rxValue);
    // A measurement at the instrument that failed: told in a box over the
    // control panel and named in the status line; nothing is stored.
    void OnInstrumentFailure(const std::string& rxReason);
    void AddMeasurement(const TPtMesswert& rxValue);
    void MeasureFromHueRelay();
    bool IsMeasuring() const { return amMeasuring; }
    // The listener while one exists (tests deliver its queue through it).
    MeasureAtSPM* GetInstrumentListener() const { return pmListener.get(); }

    // Printing through the frame; each ends with the views' refresh.
    void PrintCurrentWindow();
    void PrintAllWindows();
    void PrintScreenCopy();

    // Deleting samples.
    void DeleteLastSamples();
    void DeleteSamplesFromTo();
    void DeleteCurrentSample();

private:
    // The print right, and the open job's group still readable: a group
    // taken keeps the job from being printed from the next command on, told
    // in a box.
    bool MayPrint() const;
    void MeasureHandheld(const MeasuringCondition& rxCondition);
    void MeasureOnTable(const MeasuringCondition& rxCondition);
    // Each series with a position, measured where it lies on the table; the
    // reason of a failure that ended the run.
    std::optional<std::string> MeasureTableSeries(Auftrag& rxJob, const MeasuringCondition& rxCondition,
                                                  const Point& rxFallback);
    // The message to the measurement server, when one is configured, with the
    // user interface served while it answers; the answer is not read.
    static void TellMeasurementServer(int axMessage, const MyMemoryBlock& rxBlock);
    // The active top window comes to the front; the focus stays where it is.
    static void RaiseActiveTopWindow();

    TintWardenModel& rmModel;
    bool amMeasuring = false;
    std::shared_ptr<MeasureAtSPM> pmListener;
};
