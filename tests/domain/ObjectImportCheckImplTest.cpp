/*
 * Checks which names an import finds free or taken against those stored in ObjectInfo. The rows
 * are prepared before a Check is built, because it reports right afterwards whether they were
 * loaded.
 */
#include "sql/ObjectImportCheckImpl.h"

#include "SettingsDatabase.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/objectId.h"

namespace
{
using ObjectImportCheckImplTest = SettingsDatabaseTest;

struct Check : ObjectImportCheckImpl
{
    void PostCheck(unsigned long, unsigned long) override {}
};

objectId Named(const std::string& rxName)
{
    objectId alObject;
    alObject.SetBezeichnung(String(rxName));
    return alObject;
}
} // namespace

TEST_F(ObjectImportCheckImplTest, FindsTheStoredNamesQuotesIncluded)
{
    // A doubled quote in SQL stands for one, and "Blue" is stored twice to show that duplicates do
    // no harm.
    Committed().Execute("INSERT INTO ObjectInfo (Name) VALUES ('O''Neil''s red'), ('Blue'), ('Blue');");
    Check alCheck;
    ASSERT_TRUE(alCheck.IsLoaded());
    EXPECT_FALSE(alCheck.IsNameFree(Named("O'Neil's red")));
    EXPECT_FALSE(alCheck.IsNameFree(Named("Blue")));
    // Case counts: "Blue" is taken, "blue" is free.
    EXPECT_TRUE(alCheck.IsNameFree(Named("blue")));
    EXPECT_TRUE(alCheck.IsNameFree(Named("Red' OR '1'='1")));
    alCheck.AddName("Green");
    EXPECT_FALSE(alCheck.IsNameFree(Named("Green")));
    objectId alObject = Named("Any");
    EXPECT_TRUE(alCheck.CheckObject(alObject));
}

TEST_F(ObjectImportCheckImplTest, AnUnreadSetCountsEveryNameAsTaken)
{
    // With no table to read, even an unused name must count as taken.
    Committed().Execute("DROP TABLE ObjectInfo;");
    Check alCheck;
    EXPECT_FALSE(alCheck.IsLoaded());
    EXPECT_FALSE(alCheck.IsNameFree(Named("Free")));
}
