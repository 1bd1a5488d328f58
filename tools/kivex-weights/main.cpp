// make-kivex-weights <CMetryFilters.xml> <KivexWeights.cpp>: writes the
// driver's weighting tables (tools/kivex-weights/KivexWeightTables.h) made
// from the data file. "cmake --build build --target kivex-weights" runs it on
// resources/Data/CMetryFilters.xml into driver/KivexWeights.cpp.

#include "tools/kivex-weights/KivexWeightTables.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make-kivex-weights <CMetryFilters.xml> <KivexWeights.cpp>\n";
        return 2;
    }
    try
    {
        const std::string alText = KivexWeightTables::Source(
            KivexWeightTables::Make(pellucor::cmetry::CMetryFilter::ReadTables(argv[1]), gKvWhites));
        std::ofstream alFile(argv[2], std::ios::binary);
        alFile << alText;
        alFile.close();
        if (!alFile)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    }
    catch (const std::exception& rlError)
    {
        std::cerr << "make-kivex-weights: " << rlError.what() << "\n";
        return 1;
    }
    return 0;
}
