#pragma once
// The model of a card index: what it lists (QueryObjects), which functions
// it offers, how the user chooses, its filter list and the search filter it
// shares with the dialog, and the objects last chosen. Deleting objects asks
// for confirmation, deletes them and tells the views.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objui/HelpIndex.h"
#include "platform/util/AbstractModel.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ObjectFilter;
class ObjectIdQuery;
class objectId;

// Function ids of a selection model.
enum SelectFunction : int
{
    SELECT_NEW = 0,
    SELECT_MODIFY = 1,
    SELECT_DELETE = 2,
    SELECT_IMPORT = 3,
    SELECT_EXPORT = 4,
    SELECT_COMMON = 5,
    SELECT_CHOOSE = 6,
    SELECT_PRINT = 7,
    SELECT_SEND = 8,
};

class SelectObjectsModel : public AbstractModel
{
public:
    using Objects = std::vector<boost::shared_ptr<objectId>>;

    SelectObjectsModel();
    ~SelectObjectsModel() override;

    virtual std::vector<std::string> GetFilters() { return {}; }
    virtual std::string GetSelectedFilter() { return {}; }
    virtual void SetSelectedFilter(const std::string&) {}
    virtual std::vector<std::string> GetSortCriteria() { return {}; }
    virtual void SetSorting(int axCriterion) { amSorting = axCriterion; }
    virtual Objects QueryObjects() = 0;
    virtual bool HasFunction(int axId) = 0;
    virtual int GetSelectionMode() = 0;
    virtual bool IsMultiSelect() { return amMultiSelect; }
    virtual void SetWindowName(const std::string& rxName) { amWindowName = rxName; }
    virtual std::string GetWindowName() { return amWindowName; }
    virtual ClassIDTYPE GetClassID() = 0;
    virtual void SetSelectedObjects(const Objects& rxObjects) { amSelected = rxObjects; }
    virtual Objects GetSelectedObjects() { return amSelected; }
    // Dialog and model share one filter object.
    virtual void SetSearchFilter(const boost::shared_ptr<ObjectFilter>& rxFilter) { pmSearchFilter = rxFilter; }
    virtual boost::shared_ptr<ObjectFilter> GetSearchFilter() { return pmSearchFilter; }
    virtual void ApplySearchFilter(ObjectIdQuery& rxQuery);
    // Asks for confirmation (none for no objects), deletes the objects, each
    // on its own, reports those that could not be deleted and tells the views.
    // The number of objects deleted.
    virtual int DeleteObjects(const Objects& rxObjects);

    // The card-index button flag of a function id (SELECTFLAG_…); 0 for an unknown id.
    static long ButtonFlagOf(int axFunction);

    void SetMultiSelect(bool axMultiSelect) { amMultiSelect = axMultiSelect; }
    int GetSorting() const { return amSorting; }
    void SetHelpId(int axId, const std::string& rxPage);
    const HelpIndex& GetHelpIndex() const { return amHelpIndex; }

    // The hint of every change a model announces.
    static const std::string GENERAL_UPDATE;

protected:
    using AbstractModel::ModelChanged;

private:
    std::string amWindowName;
    HelpIndex amHelpIndex;
    bool amMultiSelect = true;
    int amSorting = 0;
    Objects amSelected;
    boost::shared_ptr<ObjectFilter> pmSearchFilter;
};
