#pragma once
// The selection model of the objects of one class, narrowed to one customer
// or covering all customers, and further by the search filter. The filter
// list holds the all-customers entry and the customers' names; the chosen
// entry is kept in the user settings (group "Last") under the model's key.
// JobDBModel and StandardDBModel are the two of this family.

#include "platform/objui/SelectObjectsModel.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>

class Kunde;

class CustomerDBModel : public SelectObjectsModel
{
public:
    ~CustomerDBModel() override;

    std::vector<std::string> GetFilters() override;
    std::string GetSelectedFilter() override;
    // The first customer of the customer query named exactly so; none
    // matching means all customers. Stores the name and tells the views.
    void SetSelectedFilter(const std::string& rxName) override;
    Objects QueryObjects() override;
    bool HasFunction(int axId) override { return amFunctions.count(axId) != 0; }
    int GetSelectionMode() override { return amSelectionMode; }
    ClassIDTYPE GetClassID() override { return amClassID; }

    void SetSelectionMode(int axMode) { amSelectionMode = axMode; }
    void EnableFunction(int axId) { amFunctions.insert(axId); }
    // Empty: all customers.
    const boost::shared_ptr<Kunde>& GetCustomer() const { return pmCustomer; }
    // New and Import only while a customer is chosen.
    bool IsFunctionAvailable(int axId) const;

    // Text 8 of "Kunde".
    static std::string AllCustomersText();

protected:
    // Reads the stored entry (group "Last", key rxKey) and chooses it.
    CustomerDBModel(ClassIDTYPE axClassID, const char* pxKey);
    // The query of the model's class.
    virtual std::unique_ptr<ObjectIdQuery> MakeQuery() = 0;
    // Restricts the query to the customer.
    virtual void SetQueryCustomer(ObjectIdQuery& rxQuery, const Kunde& rxCustomer) = 0;
    // Chooses the customer; the all-customers entry chooses none.
    void ChooseCustomer(const std::string& rxName);
    void SetCustomerDirect(const boost::shared_ptr<Kunde>& rxCustomer) { pmCustomer = rxCustomer; }
    std::string ReadStoredFilter() const;

private:
    ClassIDTYPE amClassID;
    const char* pmKey;
    std::set<int> amFunctions;
    int amSelectionMode = 0;
    boost::shared_ptr<Kunde> pmCustomer;
};
