#include "platform/base/LogFile.h"
#include "platform/util/Check.h"
#include "platform/util/FlagSet.h"
#include "platform/util/StringHelpers.h"

#include <gtest/gtest.h>

TEST(FlagSet, AddsTestsAndComparesFlags)
{
    FlagSet alWanted(6, 41);
    alWanted | 19 | 20;
    for (unsigned alFlag : {6u, 19u, 20u})
        EXPECT_TRUE(alWanted & alFlag) << alFlag;
    for (unsigned alFlag : {0u, 5u, 7u, 18u, 40u, 41u, 1000u})
        EXPECT_FALSE(alWanted & alFlag) << alFlag;

    FlagSet alJobChildren = FlagSet(41) | 6 | 18 | 20;
    EXPECT_TRUE(alJobChildren & FlagSet(20, 41));
    EXPECT_FALSE(alJobChildren & (FlagSet(41) | 17 | 19));
    EXPECT_FALSE(FlagSet(41) & FlagSet(41));

    // Flags beyond the size are not kept.
    FlagSet alSmall(3);
    alSmall | 3 | 40;
    EXPECT_FALSE(alSmall & 3);
    EXPECT_FALSE(alSmall & FlagSet(40, 41));
}

TEST(StringHelpers, ReplaceChangesEveryOccurrence)
{
    struct Case
    {
        const char* amText;
        const char* amOld;
        const char* amNew;
        const char* amResult;
    };
    const Case clCases[] = {
        {"SELECT * FROM T-TableName-T WHERE T-TableName-T.ID", "T-TableName-T", "Job", "SELECT * FROM Job WHERE Job.ID"},
        {"aaaa", "aa", "a", "aa"},
        {"%ID%", "%ID%", "x%ID%x", "x%ID%x"},
        {"none here", "%TYPE%", "x", "none here"},
        {"keep", "", "x", "keep"},
        {"C:\\a\\b", "\\", "/", "C:/a/b"},
        {"Grün %NAME% grün", "%NAME%", "\"Äpfel\"", "Grün \"Äpfel\" grün"},
    };
    for (const Case& rlCase : clCases)
    {
        std::string alText = rlCase.amText;
        StringHelpers::Replace(alText, rlCase.amOld, rlCase.amNew);
        EXPECT_EQ(alText, rlCase.amResult);
        String alUnits(rlCase.amText);
        StringHelpers::Replace(alUnits, String(rlCase.amOld), String(rlCase.amNew));
        EXPECT_EQ(alUnits, String(rlCase.amResult));
    }
}

TEST(Check, POETLogsEveryFailureWithItsPosition)
{
    LogFile::Instance().ClearRecent();
    EXPECT_EQ(Check::POET(0, "auftrag", 215), 0);
    EXPECT_TRUE(Check::POET(true, "BackupRestore", 608));
    EXPECT_TRUE(LogFile::Instance().RecentLines().empty());

    EXPECT_EQ(Check::POET(-1000, "auftrag", 1624), -1000);
    EXPECT_EQ(Check::POET(7L, "kunde", 3), 7L);
    EXPECT_FALSE(Check::POET(false, "BackupRestore", 629));
    auto alLines = LogFile::Instance().RecentLines();
    ASSERT_EQ(alLines.size(), 3u);
    EXPECT_EQ(alLines[0], "[Check] Result check failed: -1000, file: auftrag, line: 1624");
    EXPECT_EQ(alLines[1], "[Check] Result check failed: 7, file: kunde, line: 3");
    EXPECT_EQ(alLines[2], "[Check] Result check failed: false, file: BackupRestore, line: 629");
}
