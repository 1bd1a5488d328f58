/*
 * Turns a CxF3 document into selectable references. The constructor takes over the document's
 * palettes and selects the first; QueryObjects then builds a new sample for each object of the
 * selected palette and keeps those whose physical filter equals the one taken from the measuring
 * condition. SetSelectedFilter changes the palette and announces it through ModelChanged.
 */
#include "dialogs/ReferenceSelectionModel.h"

#include "domain/SampleMitToleranz.h"
#include "platform/colour/MeasuringCondition.h"

#include <boost/make_shared.hpp>

ReferenceSelectionModel::ReferenceSelectionModel(const boost::shared_ptr<CxF3>& rxDocument,
                                                 const MeasuringCondition& rxCondition)
    : pmDocument(rxDocument), amFilter(rxCondition.GetPhysicalConditions().GetActualFilter())
{
    // Without a document the palettes stay empty, and GetFilters and QueryObjects return empty
    // lists.
    if (pmDocument)
        amPalettes = pmDocument->GetPalettes();
    const std::vector<std::string> alFilters = GetFilters();
    if (!alFilters.empty())
        amSelectedFilter = alFilters.front();
}

ReferenceSelectionModel::~ReferenceSelectionModel() = default;

std::vector<std::string> ReferenceSelectionModel::GetFilters()
{
    std::vector<std::string> alNames;
    for (const CxF3::Palette& rlPalette : amPalettes)
        alNames.push_back(rlPalette.first);
    return alNames;
}

void ReferenceSelectionModel::SetSelectedFilter(const std::string& rxFilter)
{
    amSelectedFilter = rxFilter;
    ModelChanged(GENERAL_UPDATE);
}

SelectObjectsModel::Objects ReferenceSelectionModel::QueryObjects()
{
    Objects alReferences;
    if (amPalettes.empty())
        return alReferences;
    // The first palette is the fallback when no name matches the selection. Of several palettes
    // with the same name the first one wins.
    const CxF3::Palette* plPalette = &amPalettes.front();
    for (const CxF3::Palette& rlPalette : amPalettes)
        if (rlPalette.first == amSelectedFilter)
        {
            plPalette = &rlPalette;
            break;
        }
    for (const boost::shared_ptr<CxF3Object>& rlObject : plPalette->second)
    {
        auto plReference = boost::make_shared<SampleMitToleranz>(rlObject, pmDocument, amFilter.GetFilterType());
        // An object without values of that filter gives an empty reference.
        if (plReference->IsValid()
            && plReference->GetMeasuringCondition().GetPhysicalConditions().GetActualFilter() == amFilter)
            alReferences.push_back(plReference);
    }
    return alReferences;
}
