/*
 * Checks that one call of RegisterDatabaseClasses makes the settings, filter and window classes
 * known by id to the object factory and the SQL factory, and registers their update steps.
 */
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/OpenWindow.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/pointer_cast.hpp>

#include <gtest/gtest.h>

TEST(SettingsRegistration, SettingsFiltersAndWindowsAreMadeAndMappedByClassID)
{
    RegisterDatabaseClasses();
    EXPECT_TRUE(boost::dynamic_pointer_cast<Einstellung>(ObjectFactory::Create(103)));
    EXPECT_TRUE(boost::dynamic_pointer_cast<FilterData>(ObjectFactory::Create(104)));
    auto alWindow = boost::dynamic_pointer_cast<OpenWindow>(ObjectFactory::Create(107));
    ASSERT_TRUE(alWindow);
    EXPECT_EQ(alWindow->GetDisplay(), 0);
    EXPECT_EQ(alWindow->GetWindowState(), Normal);
    // No object is passed, since only the way from the id to its SQL class is asked for.
    for (ClassIDTYPE alID : {103, 104, 107})
        EXPECT_EQ(SQLFactory::Instance().CreateSQL(alID, nullptr)->GetClassID(), alID);
    for (unsigned long alStep : {eStepFilterData, eStepJobSettings, eStepOpenWindow})
        EXPECT_TRUE(DBServer::IsUpdateStepRegistered(alStep)) << alStep;
    // The counterpart: an id that wasn't registered must be reported as such.
    EXPECT_FALSE(ObjectFactory::IsRegistered(115));
}
