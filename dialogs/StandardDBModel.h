#pragma once
// The selection model of the standards card index: standards of the chosen
// customer (or all), the chosen entry kept under "Last"/"Customer".

#include "dialogs/CustomerDBModel.h"

class Standard;

class StandardDBModel : public CustomerDBModel
{
public:
    StandardDBModel();
    ~StandardDBModel() override;

    void SetSelectedFilter(const std::string& rxName) override;
    // Sets the customer without touching the settings and tells the views.
    void SetCustomer(const boost::shared_ptr<Kunde>& rxCustomer);
    // Stores the confirmed imported standards with the customer in one
    // transaction: all or none. A failure rolls back and is thrown on.
    void StoreImportedStandards(const Objects& rxObjects);
    // With a customer: links and stores the standard and tells the views.
    void StoreNewStandard(const boost::shared_ptr<Standard>& rxStandard);

protected:
    std::unique_ptr<ObjectIdQuery> MakeQuery() override;
    void SetQueryCustomer(ObjectIdQuery& rxQuery, const Kunde& rxCustomer) override;
};
