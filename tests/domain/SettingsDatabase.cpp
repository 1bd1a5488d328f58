/*
 * Registers the classes and installs the report sink before the database opens, and closes it
 * before the sink goes.
 */
#include "SettingsDatabase.h"

#include "domain/ClassRegistration.h"
#include "platform/objdb/DBServer.h"

void SettingsDatabaseTest::SetUp()
{
    RegisterDatabaseClasses();
    pmReports.reset(new RecordingReportSink);
    ReportSink::Install(pmReports);
    OpenTestDatabase(amFolder.File("tw.db"));
}

void SettingsDatabaseTest::TearDown()
{
    DBServer::Close();
    ReportSink::Install({});
}
