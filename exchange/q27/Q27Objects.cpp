/*
 * Implements the job tree's member tables, validity checks, size sums and measurement averaging.
 * GetStructure answers the indexes a class adds and passes the rest to its base, so member numbers
 * run on from base to derived class. CheckData and GetSize walk down the same tree, from job to
 * series to sample to measure value. A measurement can enter at the job, goes to the current
 * series and ends in THSample::AddMeasurement, with -1 handed back up on failure. GetSeries and
 * GetSample move the current position, so call them first to aim at another entry.
 */
#include "exchange/q27/Q27Objects.h"

#include <atomic>
#include <cmath>

using namespace q27;

// Post-increment makes the first id 0, and the atomic counter lets threads draw ids at once
// without sharing one. Only the constructors of THJob and THSeries that build a new object draw an
// id; a copied job or series keeps the id of its source.
int32_t TakeNextObjectId()
{
    static std::atomic<int32_t> glCounter{0};
    return glCounter++;
}

namespace
{
bool IsValidDate(const PtDate& rxDate)
{
    static const int glDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int alMonth = rxDate.GetMonth();
    // The month must be tested before it is used below as an index into glDays.
    if (rxDate.GetYear() < 1 || alMonth < 1 || alMonth > 12 || rxDate.GetDay() < 1)
        return false;
    int alYear = rxDate.GetYear();
    bool alLeap = (alYear % 4 == 0 && alYear % 100 != 0) || alYear % 400 == 0;
    // The table holds 29 for February, and a common year cuts that to 28. So 1900 gives 28, being
    // divisible by 100 but not by 400, while 2000 and 2024 give 29.
    int alMax = alMonth == 2 && !alLeap ? 28 : glDays[alMonth - 1];
    return rxDate.GetDay() <= alMax;
}
// Stops at the first element that fails; an empty list passes.
template <typename List> bool AllPassTheirChecks(const List& rxList)
{
    for (size_t i = 0; i < rxList.Count(); ++i)
        if (!rxList.Get(i)->CheckData())
            return false;
    return true;
}

template <typename List> long SizeOfAll(const List& rxList)
{
    long alSize = 0;
    for (size_t i = 0; i < rxList.Count(); ++i)
        alSize += rxList.Get(i)->GetSize();
    return alSize;
}
} // namespace

// Indexes 0 to 3 belong to this class and derived classes continue at 4. False means there is no
// such member, which is also what a derived class returns for an index nobody in the chain knows.
bool THObject::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return Describe(rxMember, MemberKind::Long, &amId);
    case 1:
        return Describe(rxMember, MemberKind::Text, &amName);
    case 2:
        return Describe(rxMember, MemberKind::Date, &amDate);
    case 3:
        return Describe(rxMember, MemberKind::Time, &amTime);
    }
    return false;
}

bool THObject::CheckData() const
{
    return IsValidDate(amDate);
}

long THObject::GetSize() const
{
    return long(sizeof(THObject) + amName.Len());
}

// ---- THSample ----

bool THSample::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 4:
        return DescribeEnum(rxMember, amValueClass);
    case 5:
        // The elements are of the class member 4 holds right now.
        return Describe(rxMember, MemberKind::ObjectList, &amValues, 0, amValueClass, MemberKind::Object);
    case 6:
        return Describe(rxMember, MemberKind::UShort, &amMeasurements);
    }
    return THObject::GetStructure(axIndex, rxMember);
}

// An empty sample passes whatever amValueClass holds, since NoValues or a class left over from
// removed values is harmless there. With values present, the class must be one of the three
// measure value classes and each element must report that same class, which is what the casts in
// the getters depend on.
bool THSample::CheckData() const
{
    if (!THObject::CheckData() || amMeasurements > 1000)
        return false;
    if (Count() == 0)
        return true;
    if (amValueClass != Q27ClassID::Spectrum && amValueClass != Q27ClassID::ColorVector
        && amValueClass != Q27ClassID::Density)
        return false;
    for (size_t i = 0; i < Count(); ++i)
        if (amValues.At(i)->GetClassID() != amValueClass || !amValues.At(i)->CheckData())
            return false;
    return true;
}

// Adds up the parts instead of using sizeof(THSample), so the list object itself is not counted,
// only the values in it.
long THSample::GetSize() const
{
    long alSize = THObject::GetSize() + long(sizeof(amValueClass) + sizeof(amMeasurements));
    for (size_t i = 0; i < Count(); ++i)
        alSize += amValues.At(i)->GetSize();
    return alSize;
}

bool THSample::InsertSpectrum(const THSpectrum& rxSpectrum, size_t axPosition)
{
    return InsertValue(std::make_unique<THSpectrum>(rxSpectrum), axPosition);
}

bool THSample::AddColorVector(const THColorVector& rxVector)
{
    return InsertValue(std::make_unique<THColorVector>(rxVector), Count());
}

bool THSample::AddDensity(const THDensity& rxDensity)
{
    return InsertValue(std::make_unique<THDensity>(rxDensity), Count());
}

// Keeps a sample to one class of value. The first value inserted sets the class and later ones
// must match it; once the list is empty, a new class is accepted. The class and the measurement
// count change only after the list has taken the value, so a refused insert leaves the sample as
// it was.
bool THSample::InsertValue(std::unique_ptr<THBaseObject> pxValue, size_t axPosition)
{
    // Read before the move below, after which pxValue is null.
    int32_t alClass = pxValue->GetClassID();
    if (Count() > 0 && amValueClass != alClass)
        return false;
    if (!amValues.Insert(std::move(pxValue), axPosition))
        return false;
    // A sample with values counts as measured at least once; a count set earlier is kept.
    if (amMeasurements == 0)
        amMeasurements = 1;
    amValueClass = alClass;
    return true;
}

// Removing the last value leaves amValueClass and amMeasurements in place. InsertValue copes with
// the old class because it compares classes only when the list has elements.
bool THSample::RemoveValue(int32_t axClass, size_t axIndex)
{
    return amValueClass == axClass && amValues.Remove(axIndex);
}

size_t THSample::CountOf(int32_t axClass) const
{
    return amValueClass == axClass || Count() == 0 ? Count() : 0;
}

// The class test guards the cast: values of another class give null before the list is read.
const THSpectrum* THSample::GetSpectrum(size_t axIndex) const
{
    return amValueClass == Q27ClassID::Spectrum ? static_cast<const THSpectrum*>(amValues.Get(axIndex)) : nullptr;
}

bool THSample::GetColorVector(size_t axIndex, THColorVector& rxOut) const
{
    if (amValueClass != Q27ClassID::ColorVector || axIndex >= Count())
        return false;
    rxOut = *static_cast<const THColorVector*>(amValues.Get(axIndex));
    return true;
}

bool THSample::GetDensity(size_t axIndex, THDensity& rxOut) const
{
    if (amValueClass != Q27ClassID::Density || axIndex >= Count())
        return false;
    rxOut = *static_cast<const THDensity*>(amValues.Get(axIndex));
    return true;
}

// Also null for a sample of colour vectors or densities, because GetSpectrum then yields null for
// each index.
const THSpectrum* THSample::FindSpectrum(const THPhysMeasCond& rxConditions) const
{
    for (size_t i = 0; i < Count(); ++i)
        if (const THSpectrum* plSpectrum = GetSpectrum(i); plSpectrum && plSpectrum->amConditions == rxConditions)
            return plSpectrum;
    return nullptr;
}

void THSample::ClearValues()
{
    amValues.Clear();
    amMeasurements = 0;
}

// Works a new measurement into the running mean, spectrum by spectrum, pairing spectra by equal
// physical conditions. The other sample weighs as one measurement, whatever its own count says.
// Spectra without a partner keep their values, and the count goes up once per call, not once per
// spectrum.
int THSample::AddMeasurement(const THSample& rxOther)
{
    if (amValueClass != Q27ClassID::Spectrum || rxOther.amValueClass != Q27ClassID::Spectrum)
        return -1;
    bool alAveraged = false;
    // Taken before the loop so that each spectrum is weighted with the old count.
    const float alCount = float(amMeasurements);
    for (size_t i = 0; i < Count(); ++i)
    {
        const THSpectrum* plNew = rxOther.FindSpectrum(GetSpectrum(i)->amConditions);
        if (!plNew || plNew->amValues.empty())
            continue;
        // GetSpectrum gives const access, so the mean is built in a copy that then replaces the
        // element.
        auto plAveraged = std::make_unique<THSpectrum>(*GetSpectrum(i));
        // Only the values both spectra have are averaged; a longer stored spectrum keeps its tail
        // unchanged.
        size_t alValues = std::min(plAveraged->amValues.size(), plNew->amValues.size());
        for (size_t k = 0; k < alValues; ++k)
        {
            float alOld = plAveraged->amValues[k].ToFloat();
            float alAdded = plNew->amValues[k].ToFloat();
            // The old mean stands for alCount measurements. With a count of 3, an old value of 0.5
            // and a new one of 0.9, the result is (0.5 * 3 + 0.9) / 4 = 0.6.
            plAveraged->amValues[k] = THFixed16::FromFloat((alOld * alCount + alAdded) / (alCount + 1.0f));
        }
        amValues.Replace(i, std::move(plAveraged));
        alAveraged = true;
    }
    if (!alAveraged)
        return -1;
    return ++amMeasurements;
}

// ---- THReference ----

bool THReference::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (axIndex == 7)
        return Describe(rxMember, MemberKind::Flag, &amFlag);
    if (axIndex == 8)
        return DescribeObject(rxMember, amTolerance);
    return THSample::GetStructure(axIndex, rxMember);
}

// Builds a fresh tolerance object, so earlier edits to amTolerance are lost. Later changes to the
// job's defaults do not reach it.
void THReference::SetTolerance(const THJobSettings& rxSettings, int32_t axClass, float axClassValue)
{
    amTolerance = THToleranceSettings(rxSettings.DefaultTolerances(), axClass, axClassValue);
}

// ---- THSeries ----

bool THSeries::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (axIndex == 4)
        return DescribeObject(rxMember, amReference);
    if (axIndex == 5)
        return Describe(rxMember, MemberKind::ObjectList, &amSamples, 0, Q27ClassID::Sample, MemberKind::Object);
    return THObject::GetStructure(axIndex, rxMember);
}

bool THSeries::CheckData() const
{
    return THObject::CheckData() && amReference.CheckData() && AllPassTheirChecks(amSamples);
}

long THSeries::GetSize() const
{
    return THObject::GetSize() + amReference.GetSize() + SizeOfAll(amSamples);
}

// A failed lookup leaves the current position where it was. The position starts at 0, so the first
// sample is current until another is fetched.
THSample* THSeries::GetSample(size_t axIndex)
{
    THSample* plSample = amSamples.Get(axIndex);
    if (plSample)
        amCurrent = axIndex;
    return plSample;
}

// Reads the list directly and not through GetSample, so adding a measurement does not move the
// current position.
int THSeries::AddMeasurementToSample(const THSample& rxSample, size_t axIndex)
{
    THSample* plSample = amSamples.Get(axIndex);
    return plSample ? plSample->AddMeasurement(rxSample) : -1;
}

// ---- THJob ----

bool THJob::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 4:
        return DescribeObject(rxMember, amSettings);
    case 5:
        return DescribeObject(rxMember, amPaperWhite);
    case 6:
        return Describe(rxMember, MemberKind::ObjectList, &amSeries, 0, Q27ClassID::Series, MemberKind::Object);
    }
    return THObject::GetStructure(axIndex, rxMember);
}

bool THJob::CheckData() const
{
    return THObject::CheckData() && amSettings.CheckData() && amPaperWhite.CheckData() && AllPassTheirChecks(amSeries);
}

long THJob::GetSize() const
{
    return THObject::GetSize() + amSettings.GetSize() + amPaperWhite.GetSize() + SizeOfAll(amSeries);
}

THSeries* THJob::GetSeries(size_t axIndex)
{
    THSeries* plSeries = amSeries.Get(axIndex);
    if (plSeries)
        amCurrent = axIndex;
    return plSeries;
}

int THJob::AddMeasurementToCurrentReference(const THSample& rxSample)
{
    THSeries* plSeries = GetCurrentSeries();
    return plSeries ? plSeries->AddMeasurementToReference(rxSample) : -1;
}

// Gives -1 when there is no current series, no sample at that series' current position, or no
// spectrum to average.
int THJob::AddMeasurementToCurrentSample(const THSample& rxSample)
{
    THSeries* plSeries = GetCurrentSeries();
    if (!plSeries)
        return -1;
    return plSeries->AddMeasurementToSample(rxSample, plSeries->GetCurrentPosition());
}

// ---- factory ----

THBaseObject* CreateJobFileObject(ClassIDTYPE axClassID)
{
    switch (axClassID)
    {
    case Q27ClassID::AverageSettings: return new THAverageSettings();
    case Q27ClassID::ColorimetricConditions: return new RODEduveMeasCond();
    case Q27ClassID::ColorVector: return new THColorVector();
    case Q27ClassID::Density: return new THDensity();
    case Q27ClassID::DensityStd: return new THDensityStd();
    case Q27ClassID::GlossTrap: return new THGlossTrap();
    case Q27ClassID::Illumination: return new THIllumination();
    case Q27ClassID::Job: return new THJob();
    case Q27ClassID::JobSettings: return new THJobSettings();
    case Q27ClassID::MeasureConditions: return new THMeasureConditions();
    case Q27ClassID::Object: return new THObject();
    case Q27ClassID::Observer: return new THObserver();
    case Q27ClassID::OpticalGeometry: return new THOpticalGeometry();
    case Q27ClassID::PhysicalFilter: return new THPhysicalFilter();
    case Q27ClassID::PhysIlluminant: return new THPhysIlluminant();
    case Q27ClassID::PhysMeasCond: return new THPhysMeasCond();
    case Q27ClassID::Reference: return new THReference();
    case Q27ClassID::Sample: return new THSample();
    case Q27ClassID::Series: return new THSeries();
    case Q27ClassID::Spectrum: return new THSpectrum();
    case Q27ClassID::ToleranceSettings: return new THToleranceSettings();
    case Q27ClassID::WhiteBase: return new THWhiteBase();
    }
    return nullptr;
}
