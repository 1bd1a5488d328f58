#pragma once
// The program's editors and card indexes behind the domain's Editors seam;
// the application installs them at start-up.

#include "domain/Editors.h"

class TPtMesswert;

class DialogEditors : public Editors
{
public:
    // The job card index choosing the job to open: the jobs of the current
    // customer's entry (or the one stored); the caller opens the first. The
    // same for repeating jobs, with its own title and help. Both print the
    // highlighted entries for a user who may print jobs.
    bool SelectJobs(Window* pxParent, const MeasuringCondition& rxCondition,
                    std::vector<boost::shared_ptr<objectId>>& rxChosen) override;
    bool SelectJobsToRepeat(Window* pxParent, const MeasuringCondition& rxCondition,
                            std::vector<boost::shared_ptr<objectId>>& rxChosen) override;
    void ManageJobs(Window* pxParent, const std::vector<int>& rxFunctions, const boost::shared_ptr<Kunde>& rxCustomer,
                    const MeasuringCondition& rxCondition) override;
    // A customer's job and standard nodes of the object browser.
    boost::shared_ptr<objectId> MakeAuftragIdKartei(const boost::shared_ptr<Kunde>& rxCustomer) override;
    boost::shared_ptr<objectId> MakeStandardKartei(const boost::shared_ptr<Kunde>& rxCustomer) override;
    void ManageStandards(Window* pxParent, const String& rxTitle, const std::vector<int>& rxFunctions,
                         const boost::shared_ptr<Kunde>& rxCustomer) override;
    void ManageCustomers(Window* pxParent, const String& rxTitle, long axFlags) override;
    // The customer pane of the wizards' customer step.
    boost::shared_ptr<DBObjectInfoDialog> MakeCustomerInfoPane(Window* pxParent) override;
    // The job edit dialog on a working copy of the job.
    bool EditJob(Window* pxParent, const String& rxTitle, int axHelpId, bool axReadOnly, Auftrag& rxJob) override;

    // The standards card index's reference for its colour-difference sort:
    // the wizards' measurement dialog under the current physical filter,
    // preset with rxValue; false when the user cancelled.
    static bool MeasureReference(Window* pxParent, TPtMesswert& rxValue);

    // The customer editor; read-only it answers false and keeps the address.
    bool EditKunde(Window* pxParent, const String& rxTitle, Kunde& rxCustomer, bool axReadOnly) override;
    // The group's and any object's name and information.
    bool EditGruppe(Window* pxParent, const String& rxTitle, Gruppe& rxGroup) override;
    bool EditObjectName(Window* pxParent, const String& rxTitle, objectId& rxObject) override;
    bool EditObjectNameLabelled(Window* pxParent, const String& rxTitle, const String& rxNameLabel,
                                const String& rxInfoLabel, objectId& rxObject) override;
    // The range dialog; numbers beyond an int's range give its largest.
    bool AskDeleteRange(Window* pxParent, const String& rxSerie, int& rxFirst, int& rxLast, bool& rxConfirm) override;
    // The series editor without a job: the series' own condition governs.
    bool EditSerie(Window* pxParent, const String& rxTitle, Serie& rxSerie) override;
    bool EditJobSerie(Window* pxParent, const String& rxTitle, Serie& rxSerie,
                      const boost::shared_ptr<Auftrag>& rxJob) override;
    bool EditStandard(Window* pxParent, const String& rxTitle, Standard& rxStandard) override;

private:
    // The job card index titled with that "MyApp" text, its help id on the
    // model and its page on the dialog; the chosen jobs come back.
    static bool ChooseJobs(Window* pxParent, const MeasuringCondition& rxCondition, int axTitle, int axHelpId,
                           const std::string& rxPage,
                           std::vector<boost::shared_ptr<objectId>>& rxChosen);
};
