#pragma once
// The job card index over a JobDBModel: the jobs of the chosen customer or
// of all (each then with its customer's name), new and imported jobs only
// while a customer is chosen, jobs of a foreign data-access group, open as
// the current job or locked elsewhere shown read-only and never stored.
// When the instrument's job file functions are installed, two buttons send
// the selected jobs to the instrument and load its job for the customer.

#include "dialogs/SelectObjectsModelDialog.h"
#include "platform/colour/MeasuringCondition.h"

class AuftragId;
class JobDBModel;

class SelectAuftrag : public SelectObjectsModelDialog
{
public:
    // The parent is not used: the card index stands over the active top window.
    SelectAuftrag(Window* pxParent, JobDBModel& rxModel, const MeasuringCondition& rxCondition);
    ~SelectAuftrag() override;

    boost::shared_ptr<ObjectImportCheckInterface> CreateObjectImportCheck() override;
    void PostProcessImportedObjects(Objects& rxObjects) override;
    ClassIDTYPE GetObjectType() override;
    void DoImport() override;
    String GetMailHeader() override;
    String GetMailExportExtension() override;
    boost::shared_ptr<CXFExporter> GetCXFExporter() override;
    bool IsReadOnly(const objectId& rxObject) override;
    void RefreshButtons() override;
    // The job information pane; its link shows the detailed information.
    boost::shared_ptr<DBObjectInfoDialog> CreateInfoDialog() override;
    String ListBoxItemText(objectId& rxObject) override;
    ImportExportFormats GetExportFormats() override;
    ImportExportFormats GetImportFormats() override;
    // The job of the job setup wizard, for the model's customer.
    bool BuildNewObject(boost::shared_ptr<objectId>& rxResult) override;
    void ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged, bool axReadOnly) override;
    void CheckImportObjects(Objects& rxObjects) override;

    JobDBModel& GetJobModel() { return rmJobs; }
    // The measuring condition new jobs made here get.
    const MeasuringCondition& GetCondition() const { return amCondition; }
    // Deletes a customer "Default" left without standards and jobs; the
    // in-use check sees every group's objects.
    static void RemoveUnusedDefaultCustomer();
    long InfoLinkHdl(void*);

    // The instrument buttons' ids.
    static constexpr long LOAD_FROM_INSTRUMENT = 0xf76f;
    static constexpr long SEND_TO_INSTRUMENT = 0xf76e;
    // Sends each selected job, reloaded, to the instrument.
    long SaveJobsToQ27Hdl(void*);
    // Loads the instrument's job as a new job of the chosen customer; a name
    // that a job of a same-named customer bears is asked about.
    long LoadJobFromQ27Hdl(void*);
    std::vector<boost::shared_ptr<AuftragId>> GetSelectedJobs(PtLockMode axMode);

private:
    void AddInstrumentButtons();
    // The name the loaded job is stored under; false when the user stopped.
    bool AcceptJobName(String& rxName);

    JobDBModel& rmJobs;
    MeasuringCondition amCondition;
};
