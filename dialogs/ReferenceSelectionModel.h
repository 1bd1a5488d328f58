#pragma once
// The references a CxF document offers: each object of the selected palette
// of a CxF3 document, or each sample of the selected sample set and of the
// jobs' series of an older-format document, becomes a sample with
// tolerance, and only those measured with the physical filter of the given
// measuring condition are listed. The palettes or sample sets are the card
// index's filters.

#include "platform/colour/PhysicalConditions.h"
#include "platform/cxf/CxF3.h"
#include "platform/objui/SelectObjectsModel.h"

class CXFJob;
class CXFSample;
class CXFSerie;
class CxfBridge;
class MeasuringCondition;

class ReferenceSelectionModel : public SelectObjectsModel
{
public:
    ReferenceSelectionModel(const boost::shared_ptr<CxF3>& rxDocument, const MeasuringCondition& rxCondition);
    ReferenceSelectionModel(const boost::shared_ptr<CxfBridge>& rxDocument, const MeasuringCondition& rxCondition);
    ~ReferenceSelectionModel() override;

    // The palette names; of an older-format document the sample-set names,
    // and none when it has only one set.
    std::vector<std::string> GetFilters() override;
    std::string GetSelectedFilter() override { return amSelectedFilter; }
    // The list follows the palette chosen at once.
    void SetSelectedFilter(const std::string& rxFilter) override;
    // Older format: a std::runtime_error while a sample of the set is fetched
    // or read skips that sample; every other exception reaches the caller.
    Objects QueryObjects() override;
    bool HasFunction(int axId) override { return axId == SELECT_CHOOSE; }
    int GetSelectionMode() override { return amSelectionMode; }
    ClassIDTYPE GetClassID() override { return ClassIDs::Messwert; }
    ActualFilterClass GetFilter() const { return amFilter; }

private:
    Objects QueryPalette();
    Objects QuerySampleSet();
    // Appends the sample as a reference when it was measured with the filter.
    void AppendOfFilter(Objects& rxReferences, const boost::shared_ptr<CXFSample>& rxSample) const;

    int amSelectionMode = 1;
    boost::shared_ptr<CxfBridge> pmOldDocument;
    boost::shared_ptr<CxF3> pmDocument;
    bool amIsCxF3 = true;
    std::vector<CxF3::Palette> amPalettes;
    ActualFilterClass amFilter;
    std::string amSelectedFilter;
};

// True when the series or its reference is missing, or the reference was not
// measured under the condition: a spectrum with another physical filter,
// L*a*b* values with another filter, observer or illuminant, or no values.
// Without a condition nothing fits.
bool IsReferenceMismatch(const boost::shared_ptr<CXFSerie>& rxSerie, const MeasuringCondition* pxCondition);
// Removes from the job every series whose reference does not fit the
// condition; without a job or a condition nothing is removed.
void RemoveMismatchingSeries(const boost::shared_ptr<CXFJob>& rxJob, const MeasuringCondition* pxCondition);
