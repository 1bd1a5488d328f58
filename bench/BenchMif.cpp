// The Mif import of quality-control jobs: a file of 1,000 standards with 10
// samples each read and converted into jobs, in measurements per second,
// and the time per measurement against that of 100 standards.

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

namespace
{
std::filesystem::path Folder()
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    return alFolder;
}

std::string Row(int axSeed)
{
    std::ostringstream alRow;
    for (int i = 0; i < 31; ++i)
        alRow << 20.0 + (axSeed + i) % 50 * 0.75 << ' ';
    return alRow.str();
}

void Measurement(std::ostream& rxOut, int axSeed)
{
    rxOut << "[MEASUREMENT]\nINST=SP64\nTAGS=<PL>model#12345\nANGL=In " << Row(axSeed) << "\nANGL=Ex "
          << Row(axSeed + 3) << "\n";
}

std::string WriteFile(int axStandards)
{
    const std::string alPath = (Folder() / ("mif" + std::to_string(axStandards) + ".mif")).string();
    std::ofstream alOut(alPath, std::ios::binary);
    alOut << "[FILE INFO]\nANGLE=InEx\n[CUSTOMER]\nIDNT=1\nCOMP=ACME\n";
    for (int s = 0; s < axStandards; ++s)
    {
        alOut << "[STANDARD]\nCUST=1\nNAME=Standard " << s << "\nTOLR=1 CMC x 2 1 1\n";
        Measurement(alOut, s);
        for (int i = 0; i < 10; ++i)
        {
            alOut << "[SAMPLE]\nNAME=Sample " << i << "\n";
            Measurement(alOut, s + i);
        }
    }
    return alPath;
}

double Seconds(const std::function<void()>& rxWork)
{
    double alBest = 1e30;
    for (int alRound = 0; alRound < 9; ++alRound)
    {
        const auto alStart = std::chrono::steady_clock::now();
        rxWork();
        alBest = std::min(alBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - alStart).count());
    }
    return alBest;
}

// Seconds to read the file and convert it into jobs.
double Measure(int axStandards)
{
    const std::string alFile = WriteFile(axStandards);
    return Seconds([&] {
        auto alParser = boost::make_shared<MifQAParser>();
        if (alParser->Read(alFile) != 0)
            std::fprintf(stderr, "The file could not be read.\n");
        std::vector<boost::shared_ptr<objectId>> alObjects;
        std::vector<String> alMessages;
        if (!MifConverter(&alObjects).ConvertQAJobs(alParser, D8iFilter, alMessages))
            std::fprintf(stderr, "The conversion failed.\n");
    });
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    const std::filesystem::path alDatabase = Folder() / "mif.db";
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alDatabase.string() + pxSuffix);
    DBServer::Open(alDatabase.string());
    const double alSmall = Measure(100);
    const double alLarge = Measure(1000);
    DBServer::Close();
    const double alMeasurements = 1000.0 * 11;
    std::printf("Mif of 1,000 standards x 10 samples into jobs: %8.0f measurements/s (goal >= 20000)\n",
                alMeasurements / alLarge);
    std::printf("Per measurement, 1,000 / 100 standards:        %.2fx (goal <= 1.2x)\n",
                (alLarge / alMeasurements) / (alSmall / (100.0 * 11)));
    return 0;
}
