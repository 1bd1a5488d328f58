#pragma once
// The selection model of the job card index: jobs of the chosen customer
// (or all), the chosen entry kept under "Last"/"JobCustomer".

#include "dialogs/CustomerDBModel.h"

class JobDBModel : public CustomerDBModel
{
public:
    JobDBModel();
    ~JobDBModel() override;

    // Chooses the stored entry, else the given customer's name; with
    // neither nothing changes.
    void InitCustomerFilter(const boost::shared_ptr<Kunde>& rxCustomer);
    // Stores the confirmed imported jobs with the customer, each in its own
    // transaction; a job that fails is named in its box after its
    // transaction ended and the rest go on. The number stored.
    int StoreImportedJobs(const Objects& rxObjects);

protected:
    std::unique_ptr<ObjectIdQuery> MakeQuery() override;
    void SetQueryCustomer(ObjectIdQuery& rxQuery, const Kunde& rxCustomer) override;
};
