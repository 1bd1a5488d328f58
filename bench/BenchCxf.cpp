// CxF speed: the standards import of 10,000 objects, without and with a job
// record of 10,000 entries (name checks against the database included), the
// import of 10,000 objects of another program (spectra as CustomSpectrum), and
// the CxF3 export of a job of 10,000 samples (its body loaded from the
// database). Goals: at least 10,000 items per second, and the time per item
// at 10,000 within 1.2 times that at 1,000. The wall-clock ratio follows the
// caches of a shared machine; the instructions per item, counted with
//   valgrind --tool=callgrind --toggle-collect='CxFStandardsImport::ImportStandardsFromCxFFile*'
//     bench_cxf --benchmark_filter='ImportJobEntries/10000$' --benchmark_min_time=1x
// (and /1000, and 'CXFJobExporter::Export*' for the export), show whether
// the work itself grows faster than the items.

#include "BenchJobDatabase.h"
#include "BenchReport.h"

#include "domain/ClassRegistration.h"
#include "domain/Standard.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/cxf/CXFJobExporter.h"
#include "exchange/cxf/CxF3ObjectConverter.h"
#include "exchange/cxf/CxFStandardsImport.h"
#include "platform/base/HeapReuse.h"
#include "platform/cxf/CxfXmlText.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>

namespace
{
class WithSamples : public CXFJobExporter
{
protected:
    bool AskReferencesOnly(Window*) override { return false; }
};

std::string Folder()
{
    return (std::filesystem::temp_directory_path() / "tw-bench").string();
}

// A CxF3 file of n standards with spectra, with one job record naming every
// object when axWithJob is set.
std::string StandardsFile(int n, bool axWithJob)
{
    static std::map<std::pair<int, bool>, std::string> agFiles;
    std::string& rlPath = agFiles[{n, axWithJob}];
    if (!rlPath.empty())
        return rlPath;
    rlPath = Folder() + "/standards-" + std::to_string(n) + (axWithJob ? "-job" : "") + ".cxf";
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    const CxF3ObjectConverter alConverter(alDocument);
    const boost::shared_ptr<CxF3Job> alJob = CxF3Job::CreateCxFJob();
    for (int i = 0; i < n; ++i)
    {
        TPtMesswert alValue(ReflectanceSpectrum(0.1 + 0.8 * double(i % 997) / 997.0));
        alValue.SetBezeichnung(String("Standard " + std::to_string(i)));
        const auto alObject = alConverter.CreateCxF3Object(alValue, MeasuringCondition(), CxF3ObjectReference, "");
        alDocument->AddObject(alObject);
        alJob->AddEntry(alObject->GetId(), alObject->GetName(), CXFTolerance(),
                        alObject->GetReflectanceColorSpecificationIds().front(), {});
    }
    if (axWithJob)
        alDocument->AddTWJob(alJob);
    if (!alDocument->SaveCxF(rlPath))
        std::fprintf(stderr, "%s could not be written.\n", rlPath.c_str());
    return rlPath;
}

// A CxF3 file of n standards as another colour program writes them: each
// spectrum a CustomSpectrum of 36 listed wavelengths, one ColorSpecification
// for all, the creation date with its time zone.
std::string CustomSpectraFile(int n)
{
    static std::map<int, std::string> agFiles;
    std::string& rlPath = agFiles[n];
    if (!rlPath.empty())
        return rlPath;
    rlPath = Folder() + "/custom-spectra-" + std::to_string(n) + ".cxf";
    std::string alText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">\n"
                         "  <FileInformation><Creator>Another Colour Program</Creator>"
                         "<CreationDate>2024-03-05T08:00:00Z</CreationDate></FileInformation>\n"
                         "  <Resources>\n    <ObjectCollection>\n";
    char alValue[32];
    for (int i = 0; i < n; ++i)
    {
        alText += "      <Object ObjectType=\"Standard\" Name=\"Standard " + std::to_string(i) + "\" Id=\"c" +
                  std::to_string(i) + "\">\n        <CreationDate>2024-03-05T07:08:09+01:00</CreationDate>\n"
                  "        <ColorValues>\n          <CustomSpectrum ColorSpecification=\"s1\">\n";
        const double alLevel = 0.1 + 0.8 * double(i % 997) / 997.0;
        for (int k = 0; k < 36; ++k)
        {
            std::snprintf(alValue, sizeof alValue, "%.4f", alLevel + 0.001 * k);
            alText += "            <SpectralPoint WL=\"" + std::to_string(380 + 10 * k) + "\">" + alValue +
                      "</SpectralPoint>\n";
        }
        alText += "          </CustomSpectrum>\n        </ColorValues>\n      </Object>\n";
    }
    alText += "    </ObjectCollection>\n    <ColorSpecificationCollection>\n"
              "      <ColorSpecification Id=\"s1\">\n"
              "        <TristimulusSpec><Illuminant>D65</Illuminant><Observer>10_Degree</Observer>"
              "<Method>E308_Table6</Method></TristimulusSpec>\n"
              "        <MeasurementSpec><MeasurementType>Spectrum_Reflectance</MeasurementType>"
              "<GeometryChoice><SingleAngle><SingleAngleConfiguration>Annular</SingleAngleConfiguration>"
              "<IlluminationAngle>45</IlluminationAngle><MeasurementAngle>0</MeasurementAngle></SingleAngle>"
              "</GeometryChoice></MeasurementSpec>\n"
              "      </ColorSpecification>\n    </ColorSpecificationCollection>\n  </Resources>\n</CxF>\n";
    std::FILE* plFile = std::fopen(rlPath.c_str(), "wb");
    if (!plFile || std::fwrite(alText.data(), 1, alText.size(), plFile) != alText.size())
        std::fprintf(stderr, "%s could not be written.\n", rlPath.c_str());
    if (plFile)
        std::fclose(plFile);
    return rlPath;
}

const Database& JobDatabase(int n)
{
    static std::map<int, Database> agDatabases;
    auto alFound = agDatabases.find(n);
    if (alFound == agDatabases.end())
        alFound = agDatabases.emplace(n, MakeDatabase(("cxf-job-" + std::to_string(n)).c_str(), 1, n)).first;
    return alFound->second;
}

const Database& EmptyDatabase()
{
    static const Database agDatabase = MakeDatabase("cxf-standards", 0, 0);
    return agDatabase;
}

void ImportFile(benchmark::State& rxState, const std::string& rxPath)
{
    const int n = int(rxState.range(0));
    const std::string& alPath = rxPath;
    DBServer::Open(EmptyDatabase().amPath);
    for (auto _ : rxState)
    {
        std::vector<boost::shared_ptr<objectId>> alStandards;
        std::vector<std::string> alMessages;
        bool alAborted = false;
        CxFStandardsImport::ImportStandardsFromCxFFile(alPath, alStandards, alAborted, alMessages);
        if (int(alStandards.size()) != n)
            rxState.SkipWithError("not every standard was read");
    }
    rxState.SetItemsProcessed(rxState.iterations() * n);
    DBServer::Close();
}

void BM_ImportObjects(benchmark::State& rxState)
{
    ImportFile(rxState, StandardsFile(int(rxState.range(0)), false));
}

void BM_ImportJobEntries(benchmark::State& rxState)
{
    ImportFile(rxState, StandardsFile(int(rxState.range(0)), true));
}

// Another program's file: every spectrum a CustomSpectrum, read onto the grid.
void BM_ImportCustomSpectra(benchmark::State& rxState)
{
    ImportFile(rxState, CustomSpectraFile(int(rxState.range(0))));
}

// The floor of an import: the same file parsed by pugixml alone, unchecked.
void BareParse(benchmark::State& rxState, const std::string& rxPath)
{
    const std::string& alPath = rxPath;
    for (auto _ : rxState)
    {
        pugi::xml_document alDocument;
        if (!alDocument.load_file(alPath.c_str()))
            rxState.SkipWithError("the file did not parse");
        benchmark::DoNotOptimize(alDocument.document_element());
    }
    rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}

void BM_BareParse(benchmark::State& rxState)
{
    BareParse(rxState, StandardsFile(int(rxState.range(0)), false));
}

void BM_BareParseCustomSpectra(benchmark::State& rxState)
{
    BareParse(rxState, CustomSpectraFile(int(rxState.range(0))));
}

// The steps of an import on their own: the checked parse, and the file read
// into CxF3 objects (no standards made, no database asked).
void BM_SafeLoad(benchmark::State& rxState)
{
    const std::string alPath = StandardsFile(int(rxState.range(0)), false);
    for (auto _ : rxState)
    {
        std::string alText;
        pugi::xml_document alDocument;
        CxfXmlText::LoadFile(alDocument, alText, alPath);
        benchmark::DoNotOptimize(alDocument.document_element());
    }
    rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}

void BM_LoadCxF(benchmark::State& rxState)
{
    const std::string alPath = StandardsFile(int(rxState.range(0)), false);
    for (auto _ : rxState)
    {
        const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        if (!alDocument->LoadCxF(alPath) || alDocument->GetNrOfObjects() != rxState.range(0))
            rxState.SkipWithError("not every object was read");
    }
    rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}

void BM_ExportJob(benchmark::State& rxState)
{
    const int n = int(rxState.range(0));
    const Database& rlDatabase = JobDatabase(n);
    DBServer::Open(rlDatabase.amPath);
    const std::string alPath = Folder() + "/job-" + std::to_string(n) + ".cxf";
    for (auto _ : rxState)
    {
        boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
        alJob->SetDbId("Job", rlDatabase.amJobID);
        alJob->SetIsStored(true);
        WithSamples alExporter;
        alExporter.Export(alPath, {alJob}, 3);
    }
    rxState.SetItemsProcessed(rxState.iterations() * n);
    DBServer::Close();
}

// Each import beside the bare parse it is weighed against.
BENCHMARK(BM_ImportObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCustomSpectra)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseCustomSpectra)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportJobEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeLoad)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCxF)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJob)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PrintRate(const MedianReporter& rxReporter, const std::string& rxName)
{
    const double alSmall = rxReporter.Median(rxName + "/1000");
    const double alLarge = rxReporter.Median(rxName + "/10000");
    if (alSmall <= 0.0 || alLarge <= 0.0)
        return;
    BenchGoal::AtLeast((rxName + " items/s at 10,000").c_str(), 10000.0 / (alLarge / 1000.0), 10000.0);
    BenchGoal::AtMost((rxName + " per item 10,000 / 1,000").c_str(),
                      rxReporter.Ratio(rxName + "/10000", rxName + "/1000", 0.1), 1.2);
}
} // namespace

int main(int argc, char** argv)
{
    // As the program's own main does: each round's documents are built on
    // the heap the last one freed.
    KeepFreedHeapForReuse();
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    for (const char* plName : {"BM_ImportObjects", "BM_ImportJobEntries", "BM_ExportJob"})
        PrintRate(alReporter, plName);
    // Another colour program takes 10 to 19 times as long as ours for the
    // same file: at most 5 times a bare parse.
    PrintRatio(alReporter, "CxF3 import of 10,000 / bare parse", "BM_ImportObjects/10000", "BM_BareParse/10000", 5.0);
    PrintRatio(alReporter, "CustomSpectrum import of 10,000 / bare parse", "BM_ImportCustomSpectra/10000",
               "BM_BareParseCustomSpectra/10000", 5.0);
    // Where the import's time goes, step by step (no goals of their own).
    const double alParse = alReporter.Median("BM_BareParse/10000");
    if (alParse > 0.0)
        for (const char* plStep : {"BM_SafeLoad/10000", "BM_LoadCxF/10000"})
            if (const double alStep = alReporter.Median(plStep); alStep > 0.0)
                std::printf("%-48s %10.2fx\n", (std::string(plStep) + " / bare parse").c_str(),
                            alReporter.Ratio(plStep, "BM_BareParse/10000"));
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
