#pragma once
// A stored job of a new customer, opened in the started program as a
// command opens it.

#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "model/JobHandler.h"
#include "platform/colour/MeasuringCondition.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

// The job's identity; empty when a store failed (the test fails then).
inline boost::shared_ptr<AuftragId> OpenStoredJob(const char* pxName)
{
    auto alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String("Customer"));
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), alCustomer);
    alJob->SetBezeichnung(String(pxName));
    if (alJob->Store() != PT_OK)
    {
        ADD_FAILURE() << "the job " << pxName << " was not stored";
        return {};
    }
    JobHandler::Instance().OpenJob(alJob);
    return alJob;
}
