#pragma once
// A fresh database with the tables of the registered classes, in a
// temporary folder; every report is recorded.

#include "tests/platform/objdb/TempDatabase.h"

#include "platform/base/Assertion.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

class SettingsDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    CommittedView Committed() const { return CommittedView(amFolder.File("tw.db")); }

    TempFolder amFolder;
    boost::shared_ptr<RecordingReportSink> pmReports;
};
