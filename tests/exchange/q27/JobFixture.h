/*
 * Builds jobs in memory from fixed names, dates, ramp spectra and tolerance values, so a test
 * knows exactly what must come back after a conversion. The constructor sets the job's head and
 * one measuring condition, the Add methods append content under that same condition, and Written
 * turns the result into job text. That text is also the starting point from which BadJobFiles
 * derives its spoilt variants.
 */
#pragma once
// Jobs for the job-file tests: a job with its conditions, a paper white and
// series of samples, its job-file text, and the ways a job file read from
// the instrument can be bad.

#include "exchange/q27/JobToQ27.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "exchange/q27/THMemoryStream.h"
#include "platform/colour/MeasuringCondition.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

MeasuringCondition Condition(const char* pxIllum, ValueFilterType axFilter, StoredWBaseType axWBase = Abs,
                             ObserverType axObserver = TwoDeg);
ReflectanceSpectrum Ramp(double axOffset);

struct JobFixture
{
    // The white base defaults to Pap here but to Abs in Condition, so a test that needs an
    // absolute job must pass Abs explicitly.
    JobFixture(const char* pxIllum = "D65", ValueFilterType axFilter = NoFilter, StoredWBaseType axWBase = Pap)
        : amJob(boost::shared_ptr<Kunde>()),
          amCondition(Condition(pxIllum, axFilter, axWBase))
    {
        amJob.SetBezeichnung(String("Press 4"));
        amJob.SetDate(PtDate(2026, 5, 6));
        amJob.SetTime(PtTime(7, 8, 9));
        Body().SetMeasuringCondition(amCondition);
    }

    Auftrag& Body() { return *amJob.GetAuftrag(); }

    void AddPaperWhite()
    {
        Serie alWhite;
        alWhite.SetBezeichnung(String("Paper"));
        alWhite.SetDate(PtDate(2026, 5, 1));
        alWhite.SetTime(PtTime(1, 2, 3));
        alWhite.SetSpectrum(Ramp(0.2));
        alWhite.SetMeasuringCondition(amCondition);
        Body().SetPaperWhite(alWhite);
    }

    // With axSamples 0 the series has only its reference. The job holds the returned series
    // itself, so a test can still change it through the pointer before writing.
    boost::shared_ptr<Serie> AddSeries(const std::string& rxName, int axSamples, int axMode = CMC)
    {
        auto plSerie = boost::make_shared<Serie>();
        plSerie->SetBezeichnung(String(rxName));
        plSerie->SetDate(PtDate(2026, 4, 3));
        plSerie->SetTime(PtTime(12, 30, 0));
        plSerie->SetSpectrum(Ramp(0.1));
        plSerie->SetMeasuringCondition(amCondition);
        plSerie->GetToleranz().SetToleranceModus(axMode);
        // These six values are the same for each mode, and many expected limits and weights in the
        // tests are derived from them.
        plSerie->GetToleranz().SetV(2.0f, 2.0f, 1.0f, 0.5f, 0, 0);
        for (int i = 0; i < axSamples; ++i)
        {
            auto plSample = boost::make_shared<Sample>();
            plSample->SetBezeichnung(String(rxName + "/" + std::to_string(i)));
            plSample->SetDate(PtDate(2026, 4, 4));
            plSample->SetTime(PtTime(13, 0, uint8_t(i)));
            // Sample 0 gets Ramp(0), sample 1 Ramp(0.05), so neighbouring samples differ and a
            // mix-up shows.
            plSample->SetSpectrum(Ramp(0.05 * i));
            plSample->SetMeasuringCondition(amCondition);
            plSerie->AddSample(plSample);
        }
        Body().AddSerie(plSerie);
        return plSerie;
    }

    std::string Written()
    {
        THMemoryStream alStream;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value;
        // after a failure the stream's content is still returned.
        EXPECT_TRUE(ConvertV1ToQ27(amJob, alStream));
        return std::string(reinterpret_cast<const char*>(alStream.GetData()), size_t(alStream.length()));
    }

    AuftragId amJob;
    MeasuringCondition amCondition;
};

struct BadJobFile
{
    const char* pmWhat;
    std::string amText;
    // What the log names as the reason.
    const char* pmReason;
};

// The good text of a job with a series of two samples, spoilt in each way.
std::vector<BadJobFile> BadJobFiles(const std::string& rxGood);
