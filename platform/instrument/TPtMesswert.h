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

#include <climits>
#include <cstdint>
#include <memory>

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
    TPtMesswert(TPtMesswert&& rxOther) noexcept;
    TPtMesswert& operator=(const TPtMesswert& rxOther);
    TPtMesswert& operator=(TPtMesswert&& rxOther) noexcept;
    ~TPtMesswert() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    int GetType() const override { return MeasuredValueType; }
    // Copies the information and, into a measured value, the measurement.
    void CopyThisTo(PtObject& rxTarget) const override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    bool IsValid() const { return IsSpectrum() || IsLab(); }
    bool IsSpectrum() const { return amSpectrum.IsValid(); }
    bool IsLab() const { return amLab != nullptr; }
    int GetDataType() const;

    const ReflectanceSpectrum& GetSpectrum() const { return amSpectrum; }
    // The physical filter becomes the spectrum's. axReserved is 0.
    void SetSpectrum(const ReflectanceSpectrum& rxSpectrum, int axReserved = 0);
    // L*a*b* values under the condition they carry; the physical filter
    // becomes that condition's.
    void SetLab(const LABVector& rxLab);
    // Zeros under the current condition when there are none.
    const LABVector& GetMeasuredLab() const;

    // L*a*b* under the condition: from the spectrum when there is one, else
    // the measured values (with their own condition); zeros without either.
    virtual void GetLab(LABVector& rxLab, const MeasuringCondition& rxCondition) const;
    void GetLab(LABVector& rxLab) const { GetLab(rxLab, *amCondition); }
    LABVector GetLab() const;
    // Under the value's own measuring condition.
    void GetXYZ(XYZVector& rxXYZ) const;
    XYZVector GetXYZ() const;

    const MeasuringCondition& GetMeasuringCondition() const { return *amCondition; }
    void SetMeasuringCondition(const MeasuringCondition& rxCondition);
    ValueFilterType GetPhysicalFilter() const { return ValueFilterType(amPhysicalFilter); }
    void SetPhysicalFilter(ValueFilterType axFilter) { amPhysicalFilter = int16_t(axFilter); }
    const InstrumentInfo& GetInstrumentInfo() const { return *amInstrumentInfo; }
    void SetInstrumentInfo(const InstrumentInfo& rxInfo);
    AuditrixStatus GetAuditrixStatus() const { return AuditrixStatus(amAuditrixStatus); }
    void SetAuditrixStatus(AuditrixStatus axStatus) { amAuditrixStatus = uint8_t(axStatus); }

    // The time zone of the date and time when a file gave them with one (the
    // creation date of a CxF3 object): none, UTC written as "Z", or an
    // offset from UTC in quarter hours (-56 to 56). It travels with the
    // measured value in memory, not into the database or the text record.
    static constexpr int8_t NoTimeZone = INT8_MIN;
    static constexpr int8_t UtcTimeZone = INT8_MAX;
    int8_t GetTimeZone() const { return amTimeZone; }
    void SetTimeZone(int8_t axZone) { amTimeZone = axZone; }

    // Drops the spectrum and the L*a*b* values.
    void ClearValues();

private:
    void CopyMeasurement(const TPtMesswert& rxOther);

    // The order packs the members into the base's free bytes.
    int16_t amPhysicalFilter = NoFilter;
    uint8_t amAuditrixStatus = AuditrixStatus0;
    int8_t amTimeZone = NoTimeZone;
    ReflectanceSpectrum amSpectrum;
    // Condition and instrument are shared by every value that has the same.
    const MeasuringCondition* amCondition;
    const InstrumentInfo* amInstrumentInfo;
    // Only while there are measured L*a*b* values.
    std::unique_ptr<LABVector> amLab;
};
