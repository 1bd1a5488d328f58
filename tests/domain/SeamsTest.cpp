/*
 * Checks that the global AppServices and Editors answer with neutral defaults while nothing is
 * installed, and that an installed object takes over until an empty pointer is installed in its
 * place.
 */
#include "domain/AppServices.h"
#include "domain/Editors.h"

#include "platform/base/String.h"

#include <gtest/gtest.h>

namespace
{
struct JobOpenServices : AppServices
{
    int amClosed = 0;
    double CurrentCheckFactor() override { return 0.8; }
    void CloseJob() override { ++amClosed; }
};
} // namespace

TEST(DomainSeams, DefaultsHaveNoJobAndCancelEveryEditor)
{
    EXPECT_FALSE(AppServices::Get().GetCurrentJob());
    EXPECT_FALSE(AppServices::Get().GetCurrentJobId());
    EXPECT_EQ(AppServices::Get().CurrentCheckFactor(), 1.0);
    EXPECT_EQ(AppServices::Get().GetGrundEinstellung(), nullptr);
    EXPECT_FALSE(Editors::Get().MakeAuftragIdKartei({}));
}

TEST(DomainSeams, InstalledServicesAnswerUntilRemoved)
{
    boost::shared_ptr<JobOpenServices> alServices(new JobOpenServices);
    AppServices::Install(alServices);
    EXPECT_EQ(AppServices::Get().CurrentCheckFactor(), 0.8);
    AppServices::Get().CloseJob();
    EXPECT_EQ(alServices->amClosed, 1);
    // An empty pointer takes the object out again. Left in, its factor of 0.8 would carry over
    // into later tests.
    AppServices::Install({});
    EXPECT_EQ(AppServices::Get().CurrentCheckFactor(), 1.0);
}
