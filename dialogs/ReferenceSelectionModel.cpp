#include "dialogs/ReferenceSelectionModel.h"

#include "domain/SampleMitToleranz.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/instrument/CXFTPtMesswert.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace
{
bool IsOfFilter(const TPtMesswert& rxReference, const ActualFilterClass& rxFilter)
{
    // An object without values of that filter gives an empty reference.
    return rxReference.IsValid()
        && rxReference.GetMeasuringCondition().GetPhysicalConditions().GetActualFilter() == rxFilter;
}
} // namespace

ReferenceSelectionModel::ReferenceSelectionModel(const boost::shared_ptr<CxF3>& rxDocument,
                                                 const MeasuringCondition& rxCondition)
    : pmDocument(rxDocument), amFilter(rxCondition.GetPhysicalConditions().GetActualFilter())
{
    if (pmDocument)
        amPalettes = pmDocument->GetPalettes();
    const std::vector<std::string> alFilters = GetFilters();
    if (!alFilters.empty())
        amSelectedFilter = alFilters.front();
}

ReferenceSelectionModel::ReferenceSelectionModel(const boost::shared_ptr<CxfBridge>& rxDocument,
                                                 const MeasuringCondition& rxCondition)
    : pmOldDocument(rxDocument), amIsCxF3(false),
      amFilter(rxCondition.GetPhysicalConditions().GetActualFilter())
{
    if (!GetFilters().empty())
        amSelectedFilter = pmOldDocument->GetSampleSetName(0);
}

ReferenceSelectionModel::~ReferenceSelectionModel() = default;

std::vector<std::string> ReferenceSelectionModel::GetFilters()
{
    std::vector<std::string> alNames;
    if (amIsCxF3)
    {
        for (const CxF3::Palette& rlPalette : amPalettes)
            alNames.push_back(rlPalette.first);
        return alNames;
    }
    const int alSets = pmOldDocument ? pmOldDocument->GetNrOfSampleSets() : 0;
    if (alSets > 1)
        for (int i = 0; i < alSets; ++i)
            alNames.push_back(pmOldDocument->GetSampleSetName(i));
    return alNames;
}

void ReferenceSelectionModel::SetSelectedFilter(const std::string& rxFilter)
{
    amSelectedFilter = rxFilter;
    ModelChanged(GENERAL_UPDATE);
}

SelectObjectsModel::Objects ReferenceSelectionModel::QueryObjects()
{
    return amIsCxF3 ? QueryPalette() : QuerySampleSet();
}

SelectObjectsModel::Objects ReferenceSelectionModel::QueryPalette()
{
    Objects alReferences;
    if (amPalettes.empty())
        return alReferences;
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
        if (IsOfFilter(*plReference, amFilter))
            alReferences.push_back(plReference);
    }
    return alReferences;
}

SelectObjectsModel::Objects ReferenceSelectionModel::QuerySampleSet()
{
    Objects alReferences;
    if (!pmOldDocument)
        return alReferences;
    // The last set of that name, else the first.
    int alSet = 0;
    for (int i = 0; i < pmOldDocument->GetNrOfSampleSets(); ++i)
        if (pmOldDocument->GetSampleSetName(i) == amSelectedFilter)
            alSet = i;
    pmOldDocument->SelectSampleSet(alSet);
    for (int i = 0; i < pmOldDocument->GetNrOfSamples(); ++i)
    {
        try
        {
            AppendOfFilter(alReferences, pmOldDocument->GetSample(i));
        }
        catch (const std::runtime_error&)
        {
            // An unreadable sample is left out; the others are still offered.
        }
    }
    for (const boost::shared_ptr<CXFJob>& rlJob : pmOldDocument->GetJobs())
    {
        if (!rlJob)
            continue;
        for (const boost::shared_ptr<CXFSerie>& rlSerie : rlJob->GetSeries())
        {
            if (!rlSerie)
                continue;
            AppendOfFilter(alReferences, rlSerie->GetReference());
            for (const boost::shared_ptr<CXFSample>& rlSample : rlSerie->GetSamples())
                AppendOfFilter(alReferences, rlSample);
        }
    }
    return alReferences;
}

void ReferenceSelectionModel::AppendOfFilter(Objects& rxReferences,
                                             const boost::shared_ptr<CXFSample>& rxSample) const
{
    if (!rxSample)
        return;
    auto plReference = boost::make_shared<SampleMitToleranz>(rxSample);
    if (IsOfFilter(*plReference, amFilter))
        rxReferences.push_back(plReference);
}

bool IsReferenceMismatch(const boost::shared_ptr<CXFSerie>& rxSerie, const MeasuringCondition* pxCondition)
{
    if (!rxSerie || !pxCondition)
        return true;
    const boost::shared_ptr<CXFReference> plReference = rxSerie->GetReference();
    if (!plReference)
        return true;
    const TPtMesswert alMeasurement = CXFTPtMesswert(plReference).GetMeasurement();
    const ActualFilterClass& rlFilter = pxCondition->GetPhysicalConditions().GetActualFilter();
    switch (alMeasurement.GetDataType())
    {
    case TPtMesswert::eSpectral:
        return !(alMeasurement.GetSpectrum().GetPhysicalConditions().GetActualFilter() == rlFilter);
    case TPtMesswert::eLab:
    {
        const LABVector& rlLab = alMeasurement.GetMeasuredLab();
        return !(rlLab.GetPhysicalConditions().GetActualFilter() == rlFilter
                 && rlLab.GetObserver() == pxCondition->GetObserver() && rlLab.GetIllum() == pxCondition->GetIllum());
    }
    default:
        return true;
    }
}

void RemoveMismatchingSeries(const boost::shared_ptr<CXFJob>& rxJob, const MeasuringCondition* pxCondition)
{
    if (!rxJob || !pxCondition)
        return;
    for (const boost::shared_ptr<CXFSerie>& rlSerie : rxJob->GetSeries())
        if (IsReferenceMismatch(rlSerie, pxCondition))
            rxJob->RemoveSerie(rlSerie);
}
