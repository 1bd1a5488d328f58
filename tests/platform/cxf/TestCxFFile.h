#pragma once
// Writes a CxF3 file of named palettes for the tests: each colour a flat
// spectrum (0.4), or L*a*b* values only (50, 20, -10), under its filter and,
// when given, its illuminant and observer. Without palette records the file
// holds the colours as a plain CxF3 file does, and the names go unused. A
// colour given a tolerance carries it as this program's exports do.

#include "platform/cxf/CxF3.h"

#include <string>
#include <utility>
#include <vector>

struct TestColour
{
    const char* pmName;
    const char* pmFilter;
    bool amLabOnly = false;
    const char* pmIlluminant = "";
    const char* pmObserver = "";
    const CXFTolerance* pmTolerance = nullptr;
};
using TestPalettes = std::vector<std::pair<std::string, std::vector<TestColour>>>;

inline bool WriteTestCxF(const std::string& rxPath, const TestPalettes& rxPalettes, bool axPaletteRecords = true)
{
    const boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    for (const auto& [rlPalette, rlColours] : rxPalettes)
    {
        std::vector<boost::shared_ptr<CxF3Object>> alMembers;
        for (const TestColour& rlColour : rlColours)
        {
            auto plSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
            plSpecification->SetFilter(rlColour.pmFilter);
            plSpecification->SetIlluminant(rlColour.pmIlluminant);
            plSpecification->SetObserver(rlColour.pmObserver);
            const std::string alId = plDocument->AddColorSpecification(plSpecification, true);
            auto plObject = CxF3Object::CreateCxFObject();
            plObject->SetName(rlColour.pmName);
            if (rlColour.amLabOnly)
                plObject->AddColorCIELab({50.0, 20.0, -10.0}, alId, rlColour.pmName);
            else
                plObject->AddReflectanceSpectrum(std::vector<double>(36, 0.4), alId, rlColour.pmName);
            if (rlColour.pmTolerance)
                plObject->AddTolerance(*rlColour.pmTolerance, alId);
            plDocument->AddObject(plObject);
            alMembers.push_back(plObject);
        }
        if (axPaletteRecords)
            plDocument->AddPalette(rlPalette, alMembers);
    }
    return plDocument->SaveCxF(rxPath);
}
