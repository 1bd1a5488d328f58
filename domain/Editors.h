#pragma once
// The editors and card-index nodes that the data objects open. The program
// installs the dialogs; the default cancels every editor and makes no node.

#include <boost/shared_ptr.hpp>

#include <vector>

class Auftrag;
class DBObjectInfoDialog;
class objectId;
class Serie;
class Kunde;
class Gruppe;
class MeasuringCondition;
class Standard;
class String;
class Window;

class Editors
{
public:
    virtual ~Editors() = default;

    // Each answers true when the user accepted the changes.
    virtual bool EditSerie(Window*, const String& /*title*/, Serie&) { return false; }
    // A series of the job being edited: the job's measuring condition governs.
    virtual bool EditJobSerie(Window* pxParent, const String& rxTitle, Serie& rxSerie,
                              const boost::shared_ptr<Auftrag>& /*job*/)
    {
        return EditSerie(pxParent, rxTitle, rxSerie);
    }
    virtual bool EditKunde(Window*, const String& /*title*/, Kunde&, bool /*readOnly*/) { return false; }
    virtual bool EditGruppe(Window*, const String& /*title*/, Gruppe&) { return false; }
    virtual bool EditStandard(Window*, const String& /*title*/, Standard&) { return false; }
    // The name editor of a database object.
    virtual bool EditObjectName(Window*, const String& /*title*/, objectId&) { return false; }
    // The same editor with its own labels of the name and the information
    // fields.
    virtual bool EditObjectNameLabelled(Window* pxParent, const String& rxTitle, const String& /*nameLabel*/,
                                        const String& /*infoLabel*/, objectId& rxObject)
    {
        return EditObjectName(pxParent, rxTitle, rxObject);
    }

    // The job card index over the main window with the condition of new
    // jobs: the chosen job identities; false when cancelled.
    virtual bool SelectJobs(Window*, const MeasuringCondition&, std::vector<boost::shared_ptr<objectId>>&)
    {
        return false;
    }
    // The same card index, titled and helped for repeating the jobs chosen.
    virtual bool SelectJobsToRepeat(Window* pxParent, const MeasuringCondition& rxCondition,
                                    std::vector<boost::shared_ptr<objectId>>& rxChosen)
    {
        return SelectJobs(pxParent, rxCondition, rxChosen);
    }
    // The job card index for managing jobs with the select functions given,
    // filtered to the customer when there is one; new jobs get the condition.
    virtual void ManageJobs(Window*, const std::vector<int>& /*functions*/, const boost::shared_ptr<Kunde>&,
                            const MeasuringCondition&)
    {
    }
    // The job edit dialog with its help id, shown read-only when asked; the
    // job changes only when the user accepts.
    virtual bool EditJob(Window*, const String& /*title*/, int /*helpId*/, bool /*readOnly*/, Auftrag&) { return false; }
    // The range of samples of a series to delete, numbered from 1, and
    // whether each deletion is confirmed; false when cancelled.
    virtual bool AskDeleteRange(Window*, const String& /*serie*/, int& /*first*/, int& /*last*/, bool& /*confirm*/)
    {
        return false;
    }

    // The pane that shows the customer chosen in a wizard; none by default.
    virtual boost::shared_ptr<DBObjectInfoDialog> MakeCustomerInfoPane(Window* /*parent*/) { return {}; }

    // The customer's job and standard nodes of the object browser.
    virtual boost::shared_ptr<objectId> MakeAuftragIdKartei(const boost::shared_ptr<Kunde>&) { return {}; }
    virtual boost::shared_ptr<objectId> MakeStandardKartei(const boost::shared_ptr<Kunde>&) { return {}; }

    // The standards card index for managing, with the card-index functions
    // given (SelectObjectsModel's numbers), over the customer's standards
    // (none: all customers').
    virtual void ManageStandards(Window*, const String& /*title*/, const std::vector<int>& /*functions*/,
                                 const boost::shared_ptr<Kunde>&)
    {
    }
    // The customer card index for managing, with the card index's button flags.
    virtual void ManageCustomers(Window*, const String& /*title*/, long /*flags*/) {}

    static Editors& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<Editors>& rxEditors);
};
