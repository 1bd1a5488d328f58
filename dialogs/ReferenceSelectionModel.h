#pragma once
// The references a CxF3 document offers, palette by palette: each object of
// the selected palette becomes a sample with tolerance, and only those
// measured with the physical filter of the given measuring condition are
// listed. The palettes are the card index's filters.

#include "platform/colour/PhysicalConditions.h"
#include "platform/cxf/CxF3.h"
#include "platform/objui/SelectObjectsModel.h"

class MeasuringCondition;

class ReferenceSelectionModel : public SelectObjectsModel
{
public:
    ReferenceSelectionModel(const boost::shared_ptr<CxF3>& rxDocument, const MeasuringCondition& rxCondition);
    ~ReferenceSelectionModel() override;

    std::vector<std::string> GetFilters() override;
    std::string GetSelectedFilter() override { return amSelectedFilter; }
    // The list follows the palette chosen at once.
    void SetSelectedFilter(const std::string& rxFilter) override;
    Objects QueryObjects() override;
    bool HasFunction(int axId) override { return axId == SELECT_CHOOSE; }
    int GetSelectionMode() override { return amSelectionMode; }
    ClassIDTYPE GetClassID() override { return ClassIDs::Messwert; }
    ActualFilterClass GetFilter() const { return amFilter; }

private:
    int amSelectionMode = 1;
    boost::shared_ptr<CxF3> pmDocument;
    bool amIsCxF3 = true;
    std::vector<CxF3::Palette> amPalettes;
    ActualFilterClass amFilter;
    std::string amSelectedFilter;
};
