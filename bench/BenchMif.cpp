// The Mif import of quality-control jobs: a file of 1,000 standards with 10
// samples each read and converted into jobs, in measurements per second,
// and the time per measurement against that of 100 standards.

#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"
#include "domain/ClassRegistration.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/mif/MifConverter.h"
#include "exchange/mif/MifQAParser.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/objectId.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace
{
// Writes two generated Mif files, of 100 and of 1,000 standards, and times how long each takes to
// be read and converted into jobs. Row and Measurement produce the text, WriteFile puts it
// together, and Convert does the timed work with a parser of its own. The files are written before
// the rounds start, so their making is not measured. The database is opened ahead of the
// conversions and closed after the last one.
std::filesystem::path Folder()
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    return alFolder;
}

// 31 values between 20 and 56.75 that repeat after 50 steps: seed 45 at i = 10 gives 55 % 50 = 5,
// hence 20 + 5 * 0.75 = 23.75.
std::string Row(int axSeed)
{
    std::ostringstream alRow;
    for (int i = 0; i < 31; ++i)
        alRow << 20.0 + (axSeed + i) % 50 * 0.75 << ' ';
    return alRow.str();
}

// One measurement with both geometries the file header announces. The Ex row is the In row shifted
// by three places, so the two differ.
void Measurement(std::ostream& rxOut, int axSeed)
{
    rxOut << "[MEASUREMENT]\nINST=SP64\nTAGS=<PL>model#12345\nANGL=In " << Row(axSeed) << "\nANGL=Ex "
          << Row(axSeed + 3) << "\n";
}

std::string WriteFile(int axStandards)
{
    const std::string alPath = (Folder() / ("mif" + std::to_string(axStandards) + ".mif")).string();
    // Binary mode keeps the line ends as plain "\n" on every platform. The stream closes when the
    // function returns, so the file is complete before it is read.
    std::ofstream alOut(alPath, std::ios::binary);
    alOut << "[FILE INFO]\nANGLE=InEx\n[CUSTOMER]\nIDNT=1\nCOMP=ACME\n";
    for (int s = 0; s < axStandards; ++s)
    {
        alOut << "[STANDARD]\nCUST=1\nNAME=Standard " << s << "\nTOLR=1 CMC x 2 1 1\n";
        Measurement(alOut, s);
        for (int i = 0; i < 10; ++i)
        {
            alOut << "[SAMPLE]\nNAME=Sample " << i << "\n";
            // The seed s + i gives sample 0 the values of its standard, and shifts each further
            // sample by one step.
            Measurement(alOut, s + i);
        }
    }
    return alPath;
}

// Reads the file and converts it into jobs.
void Convert(const std::string& rxFile)
{
    // A new parser for each call, so that no call builds on what an earlier one has read; Read
    // reports success with 0.
    auto alParser = boost::make_shared<MifQAParser>();
    if (alParser->Read(rxFile) != 0)
        std::fprintf(stderr, "The file could not be read.\n");
    std::vector<boost::shared_ptr<objectId>> alObjects;
    std::vector<String> alMessages;
    if (!MifConverter(&alObjects).ConvertQAJobs(alParser, D8iFilter, alMessages))
        std::fprintf(stderr, "The conversion failed.\n");
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    const std::filesystem::path alDatabase = Folder() / "mif.db";
    // A database left by an earlier run goes together with its companion files, so that each
    // program run starts from an empty one.
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alDatabase.string() + pxSuffix);
    DBServer::Open(alDatabase.string());
    const std::string alSmallFile = WriteFile(100), alLargeFile = WriteFile(1000);
    BenchTiming::RoundTimes alTimes;
    // Both sizes are timed in each of the nine rounds, so a slow phase of the machine tends to
    // touch both sides of the ratio.
    BenchTiming::RunRounds(alTimes, [&](BenchTiming::RoundTimes& rxRound) {
        rxRound.Time("small", [&] { Convert(alSmallFile); });
        rxRound.Time("large", [&] { Convert(alLargeFile); });
    }, 9);
    DBServer::Close();
    // Each standard has one measurement of its own and one for each of its 10 samples, which makes
    // 11,000 for the large file.
    const double alMeasurements = 1000.0 * 11;
    // The median is in seconds: 0.5 s would be 22,000 measurements per second and reach the goal.
    BenchGoal::AtLeast("Mif of 1,000 standards x 10 samples, measurements/s", alMeasurements / alTimes.Median("large"),
                       20000.0);
    // The large file has ten times the measurements, so 0.1 turns the ratio of the times into one
    // per measurement.
    BenchGoal::AtMost("Per measurement, 1,000 / 100 standards", alTimes.Ratio("large", "small", 0.1), 1.2);
    return BenchGoal::ExitCode();
}
