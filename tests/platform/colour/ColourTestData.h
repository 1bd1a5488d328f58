#pragma once
// Reference tables of tests/fixtures/colour and the program's data files.

#include "platform/base/NumberText.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ColourTestData
{
using Row = std::map<std::string, std::string>;

inline std::string FixturePath(const std::string& rxName)
{
    return TestPaths::Fixture("colour/") + rxName;
}

// A data file of the source tree's resources/Data.
inline std::string DataFile(const std::string& rxName)
{
    return TestPaths::Source("resources/Data/") + rxName;
}

// The rows of a tab-separated file with one header line.
inline std::vector<Row> ReadTable(const std::string& rxPath)
{
    std::ifstream alFile(rxPath);
    std::vector<Row> alRows;
    std::string alLine;
    std::vector<std::string> alHeader;
    const auto alSplit = [](const std::string& rxLine) {
        std::vector<std::string> alCells;
        std::stringstream alStream(rxLine);
        std::string alCell;
        while (std::getline(alStream, alCell, '\t'))
            alCells.push_back(alCell);
        return alCells;
    };
    if (std::getline(alFile, alLine))
        alHeader = alSplit(alLine);
    while (std::getline(alFile, alLine))
    {
        const auto alCells = alSplit(alLine);
        Row alRow;
        for (std::size_t i = 0; i < alHeader.size() && i < alCells.size(); ++i)
            alRow[alHeader[i]] = alCells[i];
        alRows.push_back(alRow);
    }
    return alRows;
}

// The column's number, read the same under every locale.
inline double Number(const Row& rxRow, const std::string& rxColumn)
{
    const std::optional<double> alValue = NumberText::ToFloat(rxRow.at(rxColumn));
    if (!alValue)
        throw std::invalid_argument(rxColumn + ": \"" + rxRow.at(rxColumn) + "\" is no number");
    return *alValue;
}
} // namespace ColourTestData

// Reads the program's data files and starts CMetry at its default condition
// without a paper white.
class ColourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pellucor::cmetry::CMetryFilter::Initialize(ColourTestData::DataFile("CMetryFilters.xml"));
        pellucor::cmetry::DensityStandardRepository::Initialize(ColourTestData::DataFile("DensityStandards.xml"));
        CMetry::Instance().SetMeasuringConditions(MeasuringCondition());
        CMetry::Instance().EnterWhite(ReflectanceSpectrum());
    }

    static MeasuringCondition Condition(const std::string& rxIlluminant, ObserverType axObserver)
    {
        return MeasuringCondition(IllumClass(pellucor::cmetry::IlluminantRepository::Get(rxIlluminant)),
                                  ObserverClass(axObserver), DStdClass(), PhysicalConditions());
    }
};
