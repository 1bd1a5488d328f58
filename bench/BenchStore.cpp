// Storing a job of 100 series of 1,000 samples, each with a 36-value
// spectrum, into a fresh database: the program's store against a raw insert
// of the same rows (Measurement, ObjectInfo, SerieToSample, JobToSerie; one
// prepared statement each, one transaction). The ratio is printed after the
// runs.

#include "bench/BenchFreshFile.h"
#include "bench/BenchReport.h"
#include "bench/BenchSpectralJob.h"

#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/DBServer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace
{
// The label of the ratio in main spells these two numbers out, so it has to change with them.
constexpr int cgSeries = 100;
constexpr int cgSamples = 1000;
// BM_RawInsert fills the tables in this order: Measurement rows point to ObjectInfo rows, so
// ObjectInfo comes first.
const char* const cgTables[] = {"ObjectInfo", "Measurement", "SerieToSample", "JobToSerie"};

using Cell = std::variant<std::monostate, long long, double, std::string>;
// The insert has one mark for each column, and each row holds its cells in the same column order,
// which BindRow relies on. A monostate cell is a NULL.
struct Table
{
    std::string amInsert;
    std::vector<std::vector<Cell>> amRows;
};

// A fresh database with the program's schema and one customer, left open.
boost::shared_ptr<Kunde> OpenFresh(const std::string& rxName)
{
    DBServer::Open(FreshBenchFile(rxName));
    auto plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer"));
    plCustomer->Store();
    return plCustomer;
}

// Builds the job in memory only, for Store to write in one go. The base of the samples takes 50
// values, 0.2 to 0.2049, then repeats: sample 50 has the same curve as sample 0 but is an object
// of its own.
boost::shared_ptr<AuftragId> SpectralJob(const boost::shared_ptr<Kunde>& rxCustomer)
{
    auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
    plJob->SetBezeichnung(String("Spectral job"));
    for (int s = 0; s < cgSeries; ++s)
    {
        auto plSerie = boost::make_shared<Serie>(BenchSpectral(0.2, 0.01));
        for (int i = 0; i < cgSamples; ++i)
            plSerie->GetSamples().push_back(
                boost::make_shared<Sample>(BenchSpectral(0.2 + 0.0001 * double(i % 50), 0.01)));
        plJob->GetAuftrag()->AddSerie(plSerie);
    }
    return plJob;
}

// A failure is only reported on stderr; the run goes on and the round's time is still recorded.
void Store(const boost::shared_ptr<AuftragId>& rxJob)
{
    if (rxJob->Store() != PT_OK)
        std::fprintf(stderr, "The job could not be stored.\n");
}

// The rows the program's store wrote, read back from its file with their
// column types, and the insert of each table.
const std::vector<Table>& StoredRows()
{
    // The lambda runs once, at the first call, and the tables then live to the end of the program.
    // It opens and closes the program's database itself, so call it first while no other is open.
    static const std::vector<Table> agTables = [] {
        const boost::shared_ptr<Kunde> plCustomer = OpenFresh("store-rows.db");
        Store(SpectralJob(plCustomer));
        const std::string alPath = DBServer::GetPath();
        DBServer::Close();
        sqlite3* plDb = nullptr;
        sqlite3_open(alPath.c_str(), &plDb);
        std::vector<Table> alTables;
        for (const char* plTable : cgTables)
        {
            Table alTable;
            sqlite3_stmt* plSelect = nullptr;
            sqlite3_prepare_v2(plDb, ("SELECT * FROM " + std::string(plTable)).c_str(), -1, &plSelect, nullptr);
            const int alCount = sqlite3_column_count(plSelect);
            std::string alNames, alMarks;
            // Names and marks come from the result's own columns, so a changed schema needs no
            // edit here: columns A and B give "A, B" and "?, ?".
            for (int i = 0; i < alCount; ++i)
            {
                alNames += (i ? ", " : "") + std::string(sqlite3_column_name(plSelect, i));
                alMarks += i ? ", ?" : "?";
            }
            alTable.amInsert = "INSERT INTO " + std::string(plTable) + " (" + alNames + ") VALUES (" + alMarks + ")";
            while (sqlite3_step(plSelect) == SQLITE_ROW)
            {
                std::vector<Cell> alRow;
                // SQLite types each value, not the column, so the type is asked for cell by cell.
                for (int i = 0; i < alCount; ++i)
                    switch (sqlite3_column_type(plSelect, i))
                    {
                    case SQLITE_INTEGER: alRow.emplace_back(sqlite3_column_int64(plSelect, i)); break;
                    case SQLITE_FLOAT: alRow.emplace_back(sqlite3_column_double(plSelect, i)); break;
                    case SQLITE_NULL: alRow.emplace_back(); break;
                    // The text is copied because SQLite's pointer holds only until the next step;
                    // the byte count keeps a value with a zero byte inside whole.
                    default:
                        alRow.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(plSelect, i)),
                                                       std::size_t(sqlite3_column_bytes(plSelect, i))));
                    }
                alTable.amRows.push_back(std::move(alRow));
            }
            // An open statement would keep sqlite3_close from closing the database.
            sqlite3_finalize(plSelect);
            alTables.push_back(std::move(alTable));
        }
        sqlite3_close(plDb);
        return alTables;
    }();
    return agTables;
}

// SQLite counts parameters from 1, hence i + 1. NULL cells are bound too, since sqlite3_reset
// keeps the old bindings and a skipped cell would repeat the previous row's value. SQLITE_STATIC
// makes SQLite use the text in place, so the row must outlive the step; those of StoredRows do.
void BindRow(sqlite3_stmt* pxInsert, const std::vector<Cell>& rxRow)
{
    for (int i = 0; i < int(rxRow.size()); ++i)
    {
        const Cell& rlCell = rxRow[std::size_t(i)];
        if (const long long* plInteger = std::get_if<long long>(&rlCell))
            sqlite3_bind_int64(pxInsert, i + 1, *plInteger);
        else if (const double* plReal = std::get_if<double>(&rlCell))
            sqlite3_bind_double(pxInsert, i + 1, *plReal);
        else if (const std::string* plText = std::get_if<std::string>(&rlCell))
            sqlite3_bind_text(pxInsert, i + 1, plText->data(), int(plText->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(pxInsert, i + 1);
    }
}

// Making the database, building the job and closing the file happen with the clock paused, so that
// the time can be set against BM_RawInsert, which pauses for its own preparation.
void BM_StoreJob(benchmark::State& rxState)
{
    for (auto _ : rxState)
    {
        rxState.PauseTiming();
        const boost::shared_ptr<AuftragId> plJob = SpectralJob(OpenFresh("store-program.db"));
        rxState.ResumeTiming();
        Store(plJob);
        rxState.PauseTiming();
        DBServer::Close();
        rxState.ResumeTiming();
    }
}

void BM_RawInsert(benchmark::State& rxState)
{
    // Fetched ahead of the loop, so that reading the rows back is never part of the time.
    const std::vector<Table>& rlTables = StoredRows();
    for (auto _ : rxState)
    {
        rxState.PauseTiming();
        // The schema alone: the rows read back hold the customer too.
        DBServer::Open(FreshBenchFile("store-raw.db"));
        const std::string alPath = DBServer::GetPath();
        DBServer::Close();
        sqlite3* plDb = nullptr;
        sqlite3_open(alPath.c_str(), &plDb);
        sqlite3_exec(plDb, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        rxState.ResumeTiming();
        // Without this transaction SQLite would commit after every single row, and the time would
        // mostly be that of the commits.
        sqlite3_exec(plDb, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        for (const Table& rlTable : rlTables)
        {
            sqlite3_stmt* plInsert = nullptr;
            sqlite3_prepare_v2(plDb, rlTable.amInsert.c_str(), -1, &plInsert, nullptr);
            for (const std::vector<Cell>& rlRow : rlTable.amRows)
            {
                BindRow(plInsert, rlRow);
                if (sqlite3_step(plInsert) != SQLITE_DONE)
                    std::fprintf(stderr, "Raw insert: %s\n", sqlite3_errmsg(plDb));
                // A statement that has been stepped takes no new bindings until it is reset.
                sqlite3_reset(plInsert);
            }
            sqlite3_finalize(plInsert);
        }
        // Committed before the clock pauses, so that the cost of the commit counts.
        sqlite3_exec(plDb, "COMMIT;", nullptr, nullptr, nullptr);
        rxState.PauseTiming();
        sqlite3_close(plDb);
        rxState.ResumeTiming();
    }
}

// One store is one round's figure; the repeats come from RunBenchmarks. With the iterations fixed,
// its minimum time has no effect on these two. MedianReporter builds its names from function and
// arguments alone, so main finds the times under the plain function names.
BENCHMARK(BM_StoreJob)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // Comes first because StoredRows, just below, already stores a job through the program.
    RegisterDatabaseClasses();
    std::printf("Rows of a job of %d x %d spectral samples: ", cgSeries, cgSamples);
    // This first call also does the slow store and read-back before any benchmark starts. The
    // counts appear in the order of cgTables.
    for (const Table& rlTable : StoredRows())
        std::printf("%zu ", rlTable.amRows.size());
    std::printf("\n");
    MedianReporter alReporter;
    // RunBenchmarks raises the 3 to BenchTiming::cgRounds, so each benchmark runs once as warm-up
    // and then seven times recorded.
    RunBenchmarks(argc, argv, 3, alReporter);
    std::printf("\n");
    // Each round's store is divided by the raw insert of the same round, and the median of these
    // ratios is held against 3.0: 900 ms over 300 ms would just reach it. If the command line
    // filters either benchmark out, nothing is printed.
    PrintRatio(alReporter, "Store 100x1000 spectral / raw insert", "BM_StoreJob", "BM_RawInsert", 3.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
