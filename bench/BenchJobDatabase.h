#pragma once
// A database file of the benchmarks' own, holding one stored job of a given
// number of series and samples (L*a*b* values, or 36-value spectra as an
// instrument stores them).

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServer.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct Database
{
    std::string amPath;
    // A libpq connection text; empty: the file amPath.
    std::string amServer;
    int amJobID = 0;
};

inline void OpenDatabase(const Database& rxDatabase)
{
    if (rxDatabase.amServer.empty())
        DBServer::Open(rxDatabase.amPath);
    else
        DBServer::OpenServer(rxDatabase.amServer, false);
}

inline TPtMesswert Value(float axL)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, 1.0f, 2.0f, alValue.GetMeasuringCondition()));
    return alValue;
}

// A spectrum of 36 values, a little different for each axIndex.
inline TPtMesswert SpectralValue(int axIndex)
{
    std::vector<double> alValues(36);
    for (std::size_t i = 0; i < alValues.size(); ++i)
        alValues[i] = 0.2 + 0.01 * double(i) + 0.0005 * double(axIndex % 20);
    return TPtMesswert(ReflectanceSpectrum(alValues));
}

enum class SampleKind
{
    eLab,
    eSpectral
};

inline TPtMesswert KindValue(SampleKind axKind, int axIndex)
{
    return axKind == SampleKind::eSpectral ? SpectralValue(axIndex) : Value(40.0f + float(axIndex % 20));
}

// A database file of its own (or the fresh database of rxServer) holding
// one job of the given size, its values from rxStandard() and rxSample(i).
template <typename StandardValue, typename SampleValue>
inline Database MakeJobDatabase(const char* pxName, int axSeries, int axSamples, const std::string& rxServer,
                                StandardValue&& rxStandard, SampleValue&& rxSample)
{
    Database alDatabase;
    alDatabase.amServer = rxServer;
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    alDatabase.amPath = (alFolder / (std::string(pxName) + ".db")).string();
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alDatabase.amPath + pxSuffix);
    OpenDatabase(alDatabase);
    boost::shared_ptr<Kunde> plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer"));
    plCustomer->Store();
    boost::shared_ptr<AuftragId> plJob =
        boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
    plJob->SetBezeichnung(String(pxName));
    for (int s = 0; s < axSeries; ++s)
    {
        boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(rxStandard());
        for (int i = 0; i < axSamples; ++i)
            plSerie->GetSamples().push_back(boost::make_shared<Sample>(rxSample(i)));
        plJob->GetAuftrag()->AddSerie(plSerie);
    }
    if (plJob->Store() != PT_OK)
        std::fprintf(stderr, "The job could not be stored.\n");
    alDatabase.amJobID = plJob->GetDbId("Job");
    DBServer::Close();
    return alDatabase;
}

inline Database MakeDatabase(const char* pxName, int axSeries, int axSamples, const std::string& rxServer = "",
                             SampleKind axKind = SampleKind::eLab)
{
    return MakeJobDatabase(
        pxName, axSeries, axSamples, rxServer,
        [axKind] { return axKind == SampleKind::eSpectral ? SpectralValue(10) : Value(50.0f); },
        [axKind](int i) { return KindValue(axKind, i); });
}

