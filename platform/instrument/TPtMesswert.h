#pragma once
// A measured value: a reflectance spectrum and/or L*a*b* values, the
// measuring condition it is judged under, the physical filter it was taken
// with, the instrument and its certification status. Colour values are
// computed from the spectrum when there is one, else they are the L*a*b*
// values as measured.

#include "platform/colour/LABVector.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/AuditrixStatus.h"
#include "platform/instrument/InstrumentInfo.h"
#include "platform/objdb/objectId.h"

class TPtMesswert : public objectId
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Messwert;
    static constexpr int MeasuredValueType = 6;
    // GetDataType: nothing measured, a spectrum, L*a*b* values only.
    enum DataType { eNoData = 0, eSpectral = 2, eLab = 4 };

    TPtMesswert();
    // A measurement of the spectrum, under its physical conditions.
    explicit TPtMesswert(const ReflectanceSpectrum& rxSpectrum);
    TPtMesswert(const TPtMesswert& rxOther);
    TPtMesswert& operator=(const TPtMesswert& rxOther);
    ~TPtMesswert() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    int GetType() const override { return MeasuredValueType; }
    // Copies the information and, into a measured value, the measurement.
    void CopyThisTo(PtObject& rxTarget) const override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    bool IsValid() const { return IsSpectrum() || IsLab(); }
    bool IsSpectrum() const { return amSpectrum.IsValid(); }
    bool IsLab() const { return amHasLab; }
    int GetDataType() const;

    const ReflectanceSpectrum& GetSpectrum() const { return amSpectrum; }
    // The physical filter becomes the spectrum's. axReserved is 0.
    void SetSpectrum(const ReflectanceSpectrum& rxSpectrum, int axReserved = 0);
    // L*a*b* values under the condition they carry; the physical filter
    // becomes that condition's.
    void SetLab(const LABVector& rxLab);
    const LABVector& GetMeasuredLab() const { return amLab; }

    // L*a*b* under the condition: from the spectrum when there is one, else
    // the measured values (with their own condition); zeros without either.
    virtual void GetLab(LABVector& rxLab, const MeasuringCondition& rxCondition) const;
    void GetLab(LABVector& rxLab) const { GetLab(rxLab, amCondition); }
    LABVector GetLab() const;
    // Under the value's own measuring condition.
    void GetXYZ(XYZVector& rxXYZ) const;
    XYZVector GetXYZ() const;

    const MeasuringCondition& GetMeasuringCondition() const { return amCondition; }
    void SetMeasuringCondition(const MeasuringCondition& rxCondition) { amCondition = rxCondition; }
    ValueFilterType GetPhysicalFilter() const { return amPhysicalFilter; }
    void SetPhysicalFilter(ValueFilterType axFilter) { amPhysicalFilter = axFilter; }
    const InstrumentInfo& GetInstrumentInfo() const { return amInstrumentInfo; }
    void SetInstrumentInfo(const InstrumentInfo& rxInfo) { amInstrumentInfo = rxInfo; }
    AuditrixStatus GetAuditrixStatus() const { return amAuditrixStatus; }
    void SetAuditrixStatus(AuditrixStatus axStatus) { amAuditrixStatus = axStatus; }

    // Drops the spectrum and the L*a*b* values.
    void ClearValues();

private:
    void CopyMeasurement(const TPtMesswert& rxOther);

    ReflectanceSpectrum amSpectrum;
    LABVector amLab;
    bool amHasLab = false;
    MeasuringCondition amCondition;
    ValueFilterType amPhysicalFilter = NoFilter;
    InstrumentInfo amInstrumentInfo;
    AuditrixStatus amAuditrixStatus = AuditrixStatus0;
};
