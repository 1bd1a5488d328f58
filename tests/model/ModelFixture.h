#pragma once
// The application model over a fresh database in a folder of its own, with
// the program's texts, settings in that folder, and boxes that must be
// scripted. Jobs A and B are stored; a second workstation can hold B.

#include "tests/platform/objdb/TempDatabase.h"

#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/util/AbstractModel.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class AuftragId;
class Kunde;
class LockingChild;
class TPtMesswert;

// Counts the announcements of a model.
class CountingView : public AbstractView
{
public:
    explicit CountingView(AbstractModel& rxModel) : AbstractView(rxModel) { rxModel.RegisterView(*this, "GeneralUpdate"); }
    void ModelChanged(const std::string&) override { ++amCount; }
    int amCount = 0;
};

class ModelTest : public ::testing::Test
{
public:
    ModelTest();
    ~ModelTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    std::string DatabasePath() const { return amFolder.File("tw.db"); }
    CommittedView Committed() const { return CommittedView(DatabasePath()); }
    // Rows of the lock file that this process holds on a job's row.
    int OurLocks(int axJobID) const;

    boost::shared_ptr<Kunde> StoredCustomer(const char* pxName);
    // A stored job with series of the given standards (no samples), of the
    // owner group when one is given.
    boost::shared_ptr<AuftragId> StoredJob(const char* pxName, int axSeries, const char* pxOwnerGroup = nullptr);
    // The job as a card index hands it over: a fresh identity read by id.
    boost::shared_ptr<AuftragId> Reloaded(int axJobID);
    // Closes our connection, lets a child process lock the job, opens again.
    void HoldInOtherWorkstation(int axJobID);

    TempFolder amFolder;
    boost::shared_ptr<RecordingReportSink> pmReports;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    std::unique_ptr<TintWardenModel> pmModel;
    std::unique_ptr<LockingChild> pmHolder;
    boost::shared_ptr<Kunde> pmCustomer;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadAll(const std::string& rxPath);

// L*a*b* values under one condition (F11/10°, UV-cut filter).
TPtMesswert LabMeasurement(float axL, float axA, float axB, const char* pxName = "m");
