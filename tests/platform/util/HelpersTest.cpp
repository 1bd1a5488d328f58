/*
 * Checks three helpers: a set of numbered flags, text replacement for two string types, and a
 * result check that hands its argument back and reports failures. The last test installs a
 * recording sink and reads the shared log, so it clears the log first and takes its sink out at
 * the end.
 */
#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/util/Check.h"
#include "platform/util/FlagSet.h"
#include "platform/util/StringHelpers.h"

#include <gtest/gtest.h>

TEST(FlagSet, AddsTestsAndComparesFlags)
{
    // The second number is the size: flags 0 to 40 fit, and 41 is the first one outside.
    FlagSet alWanted(6, 41);
    // The result is dropped, yet both flags are tested below: the operator changes the set itself.
    alWanted | 19 | 20;
    for (unsigned alFlag : {6u, 19u, 20u})
        EXPECT_TRUE(alWanted & alFlag) << alFlag;
    for (unsigned alFlag : {0u, 5u, 7u, 18u, 40u, 41u, 1000u})
        EXPECT_FALSE(alWanted & alFlag) << alFlag;

    FlagSet alJobChildren = FlagSet(41) | 6 | 18 | 20;
    // Two sets match when they share at least one flag: {6, 18, 20} and {20} share 20, while {17,
    // 19} shares none. Two empty sets share nothing.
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
    // The search goes on behind the inserted text: "aaaa" becomes "aa" and not "a", and a new text
    // that contains the old one does not loop forever. An empty old text changes nothing.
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

TEST(Check, POETReportsEveryFailureWithItsPosition)
{
    boost::shared_ptr<RecordingReportSink> alSink(new RecordingReportSink);
    ReportSink::Install(alSink);
    LogFile::Instance().ClearRecent();
    EXPECT_EQ(Check::POET(0, "auftrag", 215), 0);
    EXPECT_TRUE(Check::POET(true, "BackupRestore", 608));
    EXPECT_TRUE(alSink->Reports().empty());
    EXPECT_TRUE(LogFile::Instance().RecentLines().empty());

    // The checked value comes back unchanged even on failure. For numbers only 0 passes here, so
    // the positive 7 is reported like -1000.
    EXPECT_EQ(Check::POET(-1000, "auftrag", 1624), -1000);
    EXPECT_EQ(Check::POET(7L, "kunde", 3), 7L);
    EXPECT_FALSE(Check::POET(false, "BackupRestore", 629));
    const std::vector<std::string> clExpected = {
        "*****ERROR*****\nResult check failed: -1000\nfile: auftrag\nline: 1624",
        "*****ERROR*****\nResult check failed: 7\nfile: kunde\nline: 3",
        "*****ERROR*****\nResult check failed: false\nfile: BackupRestore\nline: 629",
    };
    EXPECT_EQ(alSink->Reports(), clExpected);
    EXPECT_EQ(LogFile::Instance().RecentLines(), clExpected);
    ReportSink::Install(boost::shared_ptr<ReportSink>());
}
