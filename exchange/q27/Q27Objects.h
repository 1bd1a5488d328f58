#pragma once
// The tree of a job file: a job with its settings, its paper white and its
// series; a series with its reference and samples; a sample with its
// measure values.

#include "exchange/q27/Q27Settings.h"
#include "exchange/q27/Q27Values.h"

// The next id of the process-wide counter that jobs and series share.
int32_t TakeNextObjectId();

class THObject : public THBaseObject
{
public:
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 4; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Object; }
    bool CheckData() const override;
    long GetSize() const override;

    int32_t amId = 0;
    String amName;
    PtDate amDate;
    PtTime amTime;
};

class THSample : public THObject
{
public:
    static constexpr int32_t NoValues = -1;

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 7; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Sample; }
    bool CheckData() const override;
    long GetSize() const override;

    bool AddSpectrum(const THSpectrum& rxSpectrum) { return InsertValue(std::make_unique<THSpectrum>(rxSpectrum), Count()); }
    bool InsertSpectrum(const THSpectrum& rxSpectrum, size_t axPosition);
    bool AddColorVector(const THColorVector& rxVector);
    bool AddDensity(const THDensity& rxDensity);
    bool RemoveSpectrum(size_t axIndex) { return RemoveValue(Q27ClassID::Spectrum, axIndex); }
    bool RemoveColorVector(size_t axIndex) { return RemoveValue(Q27ClassID::ColorVector, axIndex); }
    bool RemoveDensity(size_t axIndex) { return RemoveValue(Q27ClassID::Density, axIndex); }
    size_t GetSpectrumCount() const { return CountOf(Q27ClassID::Spectrum); }
    size_t GetColorVectorCount() const { return CountOf(Q27ClassID::ColorVector); }
    size_t GetDensityCount() const { return CountOf(Q27ClassID::Density); }
    // None when out of range or the values are not spectra.
    const THSpectrum* GetSpectrum(size_t axIndex) const;
    bool GetColorVector(size_t axIndex, THColorVector& rxOut) const;
    bool GetDensity(size_t axIndex, THDensity& rxOut) const;
    // The first spectrum measured under equal physical conditions.
    const THSpectrum* FindSpectrum(const THPhysMeasCond& rxConditions) const;
    void ClearValues();
    // Averages the other sample's spectra in; the new measurement count, or
    // -1 when nothing was averaged.
    int AddMeasurement(const THSample& rxOther);

    int32_t GetValueClass() const { return amValueClass; }
    uint16_t GetMeasurementCount() const { return amMeasurements; }
    void SetMeasurementCount(uint16_t axCount) { amMeasurements = axCount; }

private:
    size_t Count() const { return amValues.Count(); }
    size_t CountOf(int32_t axClass) const;
    bool InsertValue(std::unique_ptr<THBaseObject> pxValue, size_t axPosition);
    bool RemoveValue(int32_t axClass, size_t axIndex);

    int32_t amValueClass = NoValues;
    THMeasureValueList amValues;
    uint16_t amMeasurements = 0;
};

class THReference : public THSample
{
public:
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 9; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Reference; }
    bool CheckData() const override { return THSample::CheckData() && amTolerance.CheckData(); }
    long GetSize() const override { return THSample::GetSize() + long(sizeof(amTolerance) + 1); }

    // From the job's default tolerances.
    void SetTolerance(const THJobSettings& rxSettings, int32_t axClass, float axClassValue);

    uint8_t amFlag = 0;
    THToleranceSettings amTolerance;
};

using THSampleList = THTypedList<THSample>;

class THSeries : public THObject
{
public:
    THSeries() { amId = TakeNextObjectId(); }

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 6; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Series; }
    bool CheckData() const override;
    long GetSize() const override;

    void SetReference(const THReference& rxReference) { amReference = rxReference; }
    THReference& GetReference() { return amReference; }
    const THReference& GetReference() const { return amReference; }
    void AddSample(const THSample& rxSample) { amSamples.Add(rxSample); }
    bool InsertSample(const THSample& rxSample, size_t axPosition) { return amSamples.Insert(rxSample, axPosition); }
    bool RemoveSample(size_t axIndex) { return amSamples.Remove(axIndex); }
    size_t GetSampleCount() const { return amSamples.Count(); }
    // Also makes it the current sample; none when out of range.
    THSample* GetSample(size_t axIndex);
    THSample* GetCurrentSample() { return amSamples.Get(amCurrent); }
    size_t GetCurrentPosition() const { return amCurrent; }
    int AddMeasurementToReference(const THSample& rxSample) { return amReference.AddMeasurement(rxSample); }
    int AddMeasurementToSample(const THSample& rxSample, size_t axIndex);

private:
    THReference amReference;
    THSampleList amSamples;
    size_t amCurrent = 0;
};

using THSeriesList = THTypedList<THSeries>;

class THJob : public THObject
{
public:
    THJob() { amId = TakeNextObjectId(); }
    explicit THJob(const THJobSettings& rxSettings) : THJob() { amSettings = rxSettings; }

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 7; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Job; }
    bool CheckData() const override;
    long GetSize() const override;

    void SetSettings(const THJobSettings& rxSettings) { amSettings = rxSettings; }
    THJobSettings& GetSettings() { return amSettings; }
    const THJobSettings& GetSettings() const { return amSettings; }
    THSample& GetPaperWhite() { return amPaperWhite; }
    const THSample& GetPaperWhite() const { return amPaperWhite; }
    void SetPaperWhite(const THSample& rxSample) { amPaperWhite = rxSample; }
    void AddSeries(const THSeries& rxSeries) { amSeries.Add(rxSeries); }
    bool InsertSeries(const THSeries& rxSeries, size_t axPosition) { return amSeries.Insert(rxSeries, axPosition); }
    bool RemoveSeries(size_t axIndex) { return amSeries.Remove(axIndex); }
    size_t GetSeriesCount() const { return amSeries.Count(); }
    // Also makes it the current series; none when out of range.
    THSeries* GetSeries(size_t axIndex);
    THSeries* GetCurrentSeries() { return amSeries.Get(amCurrent); }
    size_t GetCurrentPosition() const { return amCurrent; }
    int AddMeasurementToCurrentReference(const THSample& rxSample);
    int AddMeasurementToCurrentSample(const THSample& rxSample);

private:
    THJobSettings amSettings;
    THSample amPaperWhite;
    THSeriesList amSeries;
    size_t amCurrent = 0;
};

// A new job-file object of the class, made by its default constructor; none
// for an id the file does not hold as a list element or root.
THBaseObject* CreateJobFileObject(ClassIDTYPE axClassID);
