#pragma once
// Measured values to test with, their comparison, and a database in a
// folder of its own that a test can close and open again (a new connection).

#include "../objdb/TempDatabase.h"

#include "platform/base/Assertion.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <string>

MeasuringCondition TestCondition(const std::string& rxIlluminant, ObserverType axObserver, ValueFilterType axFilter,
                                 StoredWBaseType axWBase = Abs, const std::string& rxDStd = "");
// 36 values 0.05 + axSlope * i, under the physical conditions.
ReflectanceSpectrum TestSpectrum(double axSlope, const PhysicalConditions& rxPhysical = PhysicalConditions());
// A spectral value measured under D50/2° with the polarisation filter,
// named, certified (status 1) and with an instrument.
TPtMesswert SpectralValue(const std::string& rxName);
// L*a*b* values under F11/10°, on paper white, UV-cut filter.
TPtMesswert LabValue(const std::string& rxName);

// Name, information, spectrum (to 7 digits), L*a*b*, conditions, filter,
// instrument and status.
void ExpectSameMeasurement(const TPtMesswert& rxExpected, const TPtMesswert& rxActual);

class MeasurementDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The classes the test's database needs.
    virtual void RegisterClasses();
    // Closes the database and opens it again.
    void Reopen();
    int Count(const std::string& rxTable, const std::string& rxWhere = "") const;
    bool HasReport(const std::string& rxCondition) const;

    TempFolder amFolder;
    boost::shared_ptr<RecordingReportSink> amReports;
};
