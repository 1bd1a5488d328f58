/*
 * Registers the domain classes twice in a row, then checks that SQL class 50 and the object info
 * update step are there while seven class ids still have no creator.
 */
#include "domain/ClassRegistration.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQLFactory.h"

#include <gtest/gtest.h>

TEST(ClassRegistration, RegistersTheObjectDatabaseOnceAndNoClassWithoutCreator)
{
    RegisterDatabaseClasses();
    RegisterDatabaseClasses();
    EXPECT_TRUE(SQLFactory::Instance().IsRegistered(50));
    EXPECT_TRUE(DBServer::IsUpdateStepRegistered(eStepObjectInfo));
    for (ClassIDTYPE alID : {100, 102, 110, 111, 113, 114, 115})
        EXPECT_FALSE(ObjectFactory::IsRegistered(alID)) << alID;
}
