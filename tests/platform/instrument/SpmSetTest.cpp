/*
 * Checks that SpmSet stores a measuring condition in a Config and gives the same one back, and
 * that anything missing or unreadable leads to the default condition.
 */
#include "MeasurementFixture.h"

#include "platform/instrument/SpmSet.h"
#include "platform/util/Config.h"
#include "platform/util/UserConfig.h"

TEST(SpmSet, TheConditionWrittenIsTheConditionRead)
{
    Config alConfig;
    // The values are chosen to differ from one another in kind, so an entry mixed up or left out
    // would break the comparison.
    const MeasuringCondition alCondition = TestCondition("F2", TwoDeg, D8eFilter, BothW, "Status A");
    SpmSet alOwnWriter(&alConfig, 0);
    alOwnWriter.SetData(alCondition);
    EXPECT_TRUE(alOwnWriter.WriteDataToConfig());

    EXPECT_EQ(alCondition, SpmSet(&alConfig, 0).GetData());
    // Made from a condition alone, SpmSet writes to UserConfig, as the next read shows.
    EXPECT_TRUE(SpmSet(alCondition).WriteDataToConfig());
    EXPECT_EQ(alCondition, SpmSet(UserConfig::Instance(), 0).GetData());
    // The filter is stored by name, not as a number.
    EXPECT_EQ("D8eFilter", alConfig.ReadKey(String("MeasuringCondition"), String("Filter"), String()).ToStdString());
}

TEST(SpmSet, MissingOrUnreadableSettingsGiveTheDefaultCondition)
{
    Config alEmpty;
    EXPECT_EQ(MeasuringCondition(), SpmSet(&alEmpty, 0).GetData());

    Config alBroken;
    alBroken.WriteKey(String("MeasuringCondition"), String("Illuminant"), String("D65"));
    // One unreadable entry is enough: the result must equal the whole default condition, even with
    // a readable illuminant beside it.
    alBroken.WriteKey(String("MeasuringCondition"), String("Observer"), String("Sideways"));
    EXPECT_EQ(MeasuringCondition(), SpmSet(&alBroken, 0).GetData());
    // A null Config counts as one without entries.
    EXPECT_EQ(MeasuringCondition(), SpmSet(nullptr, 0).GetData());
}
