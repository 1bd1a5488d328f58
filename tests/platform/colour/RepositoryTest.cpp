/*
 * Checks the repositories of illuminants and density standards: lookup by name, reading their XML
 * files, refusing faulty ones, and the numbers derived from them. Most tests start from the
 * shipped data files; faulty or extended variants are made by editing their text and written to
 * the temporary folder. The repositories are static, so a successful Initialize changes what later
 * tests see, and a test that loads other data must load the shipped file again. InitializeFailure
 * turns a refusal into its message, so that tests can compare text.
 */
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/MeasuringCondition.h"

#include "ColourTestData.h"
#include "tests/support/OtherNodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <stdexcept>
#include <unistd.h>

using namespace pellucor::cmetry;

namespace
{
// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::string& rxPath)
{
    std::ifstream alFile(rxPath);
    return std::string(std::istreambuf_iterator<char>(alFile), std::istreambuf_iterator<char>());
}

std::string WriteTemp(const std::string& rxName, const std::string& rxText)
{
    const std::string alPath = ::testing::TempDir() + rxName;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out. A file of the same name is overwritten.
    std::ofstream(alPath) << rxText;
    return alPath;
}

std::string Repeat(const char* pxText, int axCount)
{
    std::string alText;
    for (int i = 0; i < axCount; ++i)
        alText += pxText;
    return alText;
}

// Returns the message of the runtime_error thrown by axInitialize, or "no exception" when the file
// was accepted. Exceptions of other types pass through to the caller.
std::string InitializeFailure(void (*axInitialize)(const std::string&), const std::string& rxPath)
{
    try
    {
        axInitialize(rxPath);
    }
    catch (const std::runtime_error& rlError)
    {
        return rlError.what();
    }
    return "no exception";
}
} // namespace

// Before any file is read, the data built into the program serve.
TEST(ColourRepositories, BuiltInDataServeBeforeInitialisation)
{
    // An assertion rather than an expectation, as the next line dereferences the pointer.
    ASSERT_TRUE(IlluminantRepository::GetDefault());
    EXPECT_EQ(IlluminantRepository::GetDefault()->GetName(), "D65");
    EXPECT_NEAR(IlluminantRepository::Get("D50")->GetWeights(TwoDeg).amWhite.X, 96.422, 0.03);
    ASSERT_TRUE(DensityStandardRepository::GetDefault());
    EXPECT_EQ(DensityStandardRepository::GetDefault()->GetName(), "Status T");
}

class RepositoryTest : public ColourTest
{
};

TEST_F(RepositoryTest, HoldTheIlluminantsAndStatusesOfTheDataFiles)
{
    // The order of the names is that of the elements in the file. The default is D65 although it
    // is not the first, so it does not follow from the position.
    EXPECT_EQ(IlluminantRepository::GetNames(),
              (std::vector<std::string>{"A", "C", "D50", "D65", "D75", "F2", "F7", "F11", "F12", "E"}));
    EXPECT_EQ(DensityStandardRepository::GetNames(),
              (std::vector<std::string>{"Status T", "Status E", "Status A", "Status M"}));
    EXPECT_EQ(IlluminantRepository::GetDefault()->GetName(), "D65");
    EXPECT_EQ(DensityStandardRepository::GetDefault()->GetName(), "Status T");
    EXPECT_EQ(IlluminantRepository::Get("F11")->GetDisplayString(), "F11 / TL84");
}

TEST_F(RepositoryTest, AStoredNameFindsTheSameObjectAgain)
{
    for (const std::string& rlName : IlluminantRepository::GetNames())
    {
        EXPECT_TRUE(IlluminantRepository::Exists(rlName));
        const auto alIlluminant = IlluminantRepository::Get(rlName);
        // Compares pointers: the name taken from an IllumClass must lead back to the very same
        // object, not just to an equal one. That is what lets a record store the name alone.
        EXPECT_EQ(IlluminantRepository::Get(IllumClass(alIlluminant).GetName()), alIlluminant);
    }
    for (const std::string& rlName : DensityStandardRepository::GetNames())
    {
        const auto alStandard = DensityStandardRepository::Get(rlName);
        EXPECT_EQ(DensityStandardRepository::Get(DStdClass(alStandard).GetName()), alStandard);
    }
}

TEST_F(RepositoryTest, UnknownOrEmptyNamesGiveEmptyResults)
{
    // Names must match exactly: "d65" differs in case and "D65 " by a blank, while "TL84" occurs
    // only in the display text of F11.
    for (const char* plName : {"", "d65", "D65 ", "Status I", "TL84"})
    {
        EXPECT_FALSE(IlluminantRepository::Exists(plName)) << plName;
        EXPECT_FALSE(IlluminantRepository::Get(plName)) << plName;
        EXPECT_FALSE(DensityStandardRepository::Exists(plName)) << plName;
        EXPECT_FALSE(DensityStandardRepository::Get(plName)) << plName;
    }
    EXPECT_TRUE(IllumClass(IlluminantRepository::Get("")).IsEmpty());
}

TEST_F(RepositoryTest, FaultyFilesAreRefusedAndTheFormerDataStay)
{
    const std::string alFilters = ReadWhole(ColourTestData::DataFile("CMetryFilters.xml"));
    const std::string alStandards = ReadWhole(ColourTestData::DataFile("DensityStandards.xml"));
    struct Case
    {
        std::string text;
        const char* fault;
    };
    // Most cases spoil one detail of the shipped file, and fault is a piece of the message
    // expected for it. The shipped count of 95 no longer fits its values when changed to 94, and
    // F7 starting at 385 leaves 380 nm uncovered. If a pattern stops matching the shipped file,
    // the text stays valid, Initialize succeeds and the case fails with "no exception", so the
    // patterns must follow changes in the file.
    const Case clFilterCases[] = {
        {"<CMetryFilters", "offset"},
        {"<Other/>", "root element"},
        {std::regex_replace(alFilters, std::regex("version=\"2\""), "version=\"1\""), "version"},
        {std::regex_replace(alFilters, std::regex("count=\"95\""), "count=\"94\""), "values"},
        {std::regex_replace(alFilters, std::regex("name=\"F12\""), "name=\"A\""), "twice"},
        {std::regex_replace(alFilters, std::regex("name=\"TenDeg\""), "name=\"Ten\""), "TenDeg"},
        {std::regex_replace(alFilters, std::regex("0.0001299"), "0.0001299x"), "not a number"},
        // The observers at 1 nm over ASTM E2022's 360..780 nm, the illuminants over the spectrum's range.
        {std::regex_replace(alFilters, std::regex("step=\"1\" count=\"471\""), "step=\"5\" count=\"471\""),
         "not tabulated at 1 nm"},
        {std::regex_replace(alFilters, std::regex("start=\"360\" step=\"1\""), "start=\"361\" step=\"1\""),
         "observer TwoDeg does not cover 360 to 780"},
        {std::regex_replace(alFilters, std::regex("name=\"F7\" display=\"F7\" start=\"380\""),
                            "name=\"F7\" display=\"F7\" start=\"385\""),
         "illuminant F7 does not cover 380 to 730"},
        {std::regex_replace(alFilters, std::regex("name=\"C\" display=\"C\" start=\"360\" step=\"5\""),
                            "name=\"C\" display=\"C\" start=\"360\" step=\"0\""),
         "do not give a wavelength range"},
    };
    for (const Case& rlCase : clFilterCases)
    {
        const std::string alError = InitializeFailure(&CMetryFilter::Initialize, WriteTemp("filters.xml", rlCase.text));
        EXPECT_NE(alError.find(rlCase.fault), std::string::npos) << alError;
        // The message must also name the file.
        EXPECT_NE(alError.find("filters.xml"), std::string::npos) << alError;
    }
    const std::string alMissing = InitializeFailure(&CMetryFilter::Initialize, "/nonexistent/CMetryFilters.xml");
    EXPECT_NE(alMissing.find("/nonexistent/CMetryFilters.xml"), std::string::npos) << alMissing;

    // The pattern stops at the next tag, so the Blue element of each standard is replaced
    // separately. Fifty zeros have the sum 0, which no factor can scale to the sum of 1 that
    // DensityResponsesSumToOne expects.
    const std::string alEmptyResponse =
        std::regex_replace(alStandards, std::regex("<Blue>[^<]*</Blue>"), "<Blue>" + Repeat("0 ", 50) + "</Blue>");
    const std::string alError =
        InitializeFailure(&DensityStandardRepository::Initialize, WriteTemp("dstd.xml", alEmptyResponse));
    EXPECT_NE(alError.find("empty response"), std::string::npos) << alError;

    // After all these refusals the ten illuminants and four standards loaded before must still be
    // there.
    EXPECT_EQ(IlluminantRepository::GetNames().size(), 10u);
    EXPECT_EQ(DensityStandardRepository::GetNames().size(), 4u);
}

// A FIFO, folder or device at a data file's path is refused at once, named
// by its path, and the data in effect stay.
TEST_F(RepositoryTest, ANodeThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path alFolder = ::testing::TempDir() + "colour-nodes-" + std::to_string(::getpid());
    std::filesystem::remove_all(alFolder);
    const struct
    {
        const char* pmName;
        void (*pmInitialize)(const std::string&);
    } clFiles[] = {{"CMetryFilters.xml", &CMetryFilter::Initialize},
                   {"DensityStandards.xml", &DensityStandardRepository::Initialize}};
    int alCase = 0;
    for (const auto& rlFile : clFiles)
        for (OtherNodes::Kind alKind : OtherNodes::cgAll)
        {
            SCOPED_TRACE(std::string(rlFile.pmName) + " as " + OtherNodes::Name(alKind));
            // A numbered folder for each case lets the node keep the real file name without
            // meeting the node of an earlier case.
            const std::filesystem::path alPath = alFolder / std::to_string(++alCase) / rlFile.pmName;
            ASSERT_TRUE(OtherNodes::Make(alPath, alKind));
            // Reading runs on a thread of its own, so that a read stuck on a FIFO shows up as a
            // timeout instead of hanging the test at this call.
            auto alRead = std::async(std::launch::async, InitializeFailure, rlFile.pmInitialize, alPath.string());
            if (alRead.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            {
                ADD_FAILURE() << "the read waits on the node";
                // A writer that comes and goes lets a reader held by a FIFO go.
                const int alWriter = ::open(alPath.c_str(), O_WRONLY | O_NONBLOCK);
                // With O_NONBLOCK, opening a FIFO for writing fails at once if nobody is reading,
                // hence the check. When it succeeds, open and close give the waiting reader its
                // end of file; otherwise get() below could block for good.
                if (alWriter >= 0)
                    ::close(alWriter);
            }
            const std::string alError = alRead.get();
            EXPECT_NE(alError.find(alPath.string() + ": not a regular file"), std::string::npos) << alError;
            EXPECT_TRUE(OtherNodes::StillAsMade(alPath, alKind));
        }
    EXPECT_EQ(IlluminantRepository::GetNames().size(), 10u);
    EXPECT_EQ(DensityStandardRepository::GetNames().size(), 4u);
    std::filesystem::remove_all(alFolder);
}

TEST_F(RepositoryTest, ConditionsStayValidWhenTheDataAreReadAgain)
{
    // These two hold objects of the data now loaded and are used again after both repositories
    // have been refilled.
    const IllumClass alF7(IlluminantRepository::Get("F7"));
    const DStdClass alStatusA(DensityStandardRepository::Get("Status A"));
    // The grid itself is long enough, 360 + 420 = 780 nm, but the file holds one observer with
    // nothing but x values, so it must be refused.
    const std::string alOneObserver = "<CMetryFilters version=\"2\"><Observer name=\"TwoDeg\" start=\"360\" "
                                      "step=\"1\" count=\"421\"><x>" + Repeat("1 ", 421) + "</x></Observer></CMetryFilters>";
    EXPECT_NE(InitializeFailure(&CMetryFilter::Initialize, WriteTemp("one.xml", alOneObserver)), "no exception");
    // Reading the file again makes new objects; the old ones stay usable.
    CMetryFilter::Initialize(ColourTestData::DataFile("CMetryFilters.xml"));
    DensityStandardRepository::Initialize(ColourTestData::DataFile("DensityStandards.xml"));
    EXPECT_NE(IlluminantRepository::Get("F7"), alF7.GetIlluminant());
    EXPECT_EQ(alF7.GetName(), String("F7"));
    EXPECT_NEAR(alF7.GetWeights(TwoDeg).amWhite.Z, 108.631, 0.001);
    EXPECT_EQ(alStatusA.GetDisplayString(), String("Status A"));
    // Equality holds although the pointers were found to differ above, so IllumClass does not
    // compare by object identity.
    EXPECT_TRUE(alF7 == IllumClass(IlluminantRepository::Get("F7")));
}

// The format's way to add an illuminant (IlluminantRepository.cpp): one more
// element on a grid of its own, of any scale. A flat power gives the white of
// the colour-matching functions' own sums, X and Z near 100.
TEST_F(RepositoryTest, AnAddedIlluminantJoinsInFileOrder)
{
    std::string alFilters = ReadWhole(ColourTestData::DataFile("CMetryFilters.xml"));
    // Inserted before the closing tag, the element becomes the last in the file and so the last
    // name. Its 85 values in steps of 5 nm reach from 360 to 360 + 84 * 5 = 780 nm.
    alFilters.insert(alFilters.find("</CMetryFilters>"),
                     "  <Illuminant name=\"Flat\" display=\"Flat lamp\" start=\"360\" step=\"5\" count=\"85\">"
                         + Repeat("2.5 ", 85) + "</Illuminant>\n");
    CMetryFilter::Initialize(WriteTemp("withFlat.xml", alFilters));
    EXPECT_EQ(IlluminantRepository::GetNames().back(), "Flat");
    EXPECT_EQ(IlluminantRepository::Get("Flat")->GetDisplayString(), "Flat lamp");
    EXPECT_EQ(IlluminantRepository::GetDefault()->GetName(), "D65");
    for (ObserverType alObserver : {TwoDeg, TenDeg})
    {
        const XyzValue& rlWhite = IlluminantRepository::Get("Flat")->GetWeights(alObserver).amWhite;
        EXPECT_NEAR(rlWhite.X, 100.0, 0.05) << alObserver;
        // Y is scaled to 100 whatever the power, so 2.5 serves as well as 1 and the tolerance can
        // be far tighter than for X and Z.
        EXPECT_NEAR(rlWhite.Y, 100.0, 1e-9) << alObserver;
        EXPECT_NEAR(rlWhite.Z, 100.0, 0.1) << alObserver;
    }
    // Puts the shipped data back for the tests that follow. That "Flat" is then gone shows that a
    // read replaces the former data instead of adding to them.
    CMetryFilter::Initialize(ColourTestData::DataFile("CMetryFilters.xml"));
    EXPECT_FALSE(IlluminantRepository::Exists("Flat"));
}

// Illuminant E: CIE 15 publishes its white as X = Y = Z = 100. By ASTM E2022
// a flat power weights every 1 nm of the colour-matching functions alike, so
// the white is 100 times their sums over 360..780 nm over the sum of y, which
// differs from the published white only by the tables' truncation.
TEST_F(RepositoryTest, IlluminantEHasTheWhiteOfEqualEnergy)
{
    // First index: 0 for the 2 degree observer, 1 for the 10 degree one. Second index: x, y, z.
    double alSums[2][3] = {};
    for (const ColourTestData::Row& rlRow : ColourTestData::ReadTable(TestPaths::Source("tools/data/cie-observers-1nm.tsv")))
    {
        const double nm = ColourTestData::Number(rlRow, "nm");
        if (nm < 360.0 || nm > 780.0)
            continue;
        for (int c = 0; c < 3; ++c)
        {
            // Picks one letter and appends the observer, so c = 0 reads the columns "x2" and
            // "x10".
            alSums[0][c] += ColourTestData::Number(rlRow, std::string(1, "xyz"[c]) + "2");
            alSums[1][c] += ColourTestData::Number(rlRow, std::string(1, "xyz"[c]) + "10");
        }
    }
    const auto alE = IlluminantRepository::Get("E");
    ASSERT_TRUE(alE);
    EXPECT_EQ(alE->GetDisplayString(), "E");
    const ObserverType clObservers[] = {TwoDeg, TenDeg};
    for (int o = 0; o < 2; ++o)
    {
        SCOPED_TRACE(clObservers[o]);
        const XyzValue& rlWhite = alE->GetWeights(clObservers[o]).amWhite;
        // Dividing by the sum of y puts Y at exactly 100. The weights must match these sums within
        // 1e-4, while the published white of 100 is met only within 0.05.
        EXPECT_NEAR(rlWhite.X, 100.0 * alSums[o][0] / alSums[o][1], 1e-4);
        EXPECT_NEAR(rlWhite.Y, 100.0, 1e-9);
        EXPECT_NEAR(rlWhite.Z, 100.0 * alSums[o][2] / alSums[o][1], 1e-4);
        for (double alValue : {rlWhite.X, rlWhite.Y, rlWhite.Z})
            EXPECT_NEAR(alValue, 100.0, 0.05);
    }
}

TEST_F(RepositoryTest, DensityResponsesSumToOne)
{
    for (const std::string& rlName : DensityStandardRepository::GetNames())
    {
        const auto alStandard = DensityStandardRepository::Get(rlName);
        for (int r = 0; r < IDensityStandard::ResponseCount; ++r)
        {
            // One value for each spectral band, so the index i is the same as in a
            // ReflectanceSpectrum.
            const double* plResponse = alStandard->GetResponse(IDensityStandard::Response(r));
            double alSum = 0.0;
            for (int i = 0; i < SpectralBands::Count; ++i)
            {
                EXPECT_GE(plResponse[i], 0.0);
                alSum += plResponse[i];
            }
            // With a sum of 1 the weighted reflectance of a flat spectrum is its own value, which
            // FlatSpectrumHasOneDensityThroughEveryFilter relies on. A sum of 1.1 would shift each
            // density read through that filter by -log10(1.1) = -0.041.
            EXPECT_NEAR(alSum, 1.0, 1e-12) << rlName << " " << r;
        }
    }
}
