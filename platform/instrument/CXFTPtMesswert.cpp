#include "platform/instrument/CXFTPtMesswert.h"

#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfDateTime.h"
#include "platform/instrument/MeasuringConditionText.h"

#include "platform/base/EnumConverter.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace
{
// The certification status back from what the older document holds.
AuditrixStatus FromSampleStatus(CXFAuditrixStatus axStatus)
{
    switch (axStatus)
    {
    case CXFAuditrixStatus2:
        return AuditrixStatus1;
    case CXFAuditrixStatus1:
        return AuditrixStatus2;
    default:
        return AuditrixStatus0;
    }
}

// The certification status back from a CxF3 ColorSpecification.
AuditrixStatus FromSpecificationStatus(CXFAuditrixStatus axStatus)
{
    switch (axStatus)
    {
    case CXFAuditrixStatus2:
        return AuditrixStatus1;
    case CXFAuditrixStatus1:
        return AuditrixStatus2;
    case CXFAuditrixStatus0:
        return AuditrixStatus3;
    default:
        return AuditrixStatus0;
    }
}

ValueFilterType FilterOf(const std::string& rxText)
{
    return rxText.empty() ? NoFilter : MeasuringConditionText::FilterFromText(rxText);
}

MeasuringCondition MadeCondition(const std::string& rxFilter, const IllumClass& rxIllum, const std::string& rxObserver)
{
    MeasuringCondition alCondition;
    alCondition.SetIllum(rxIllum);
    if (!rxObserver.empty())
        alCondition.SetObserver(ObserverClass(MeasuringConditionText::ObserverFromText(rxObserver)));
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(FilterOf(rxFilter)));
    alCondition.SetPhysicalConditions(alPhysical);
    return alCondition;
}

// A file names few distinct conditions, mostly one: the last one made is
// taken again for the same texts while the illuminant of its name and the
// default density standard are still the objects it holds, and its observer
// was named by key (a shown name follows the language).
MeasuringCondition ConditionOf(const std::string& rxFilter, const std::string& rxIlluminant,
                               const std::string& rxObserver)
{
    // Values that name no illuminant are computed under the default one, and
    // so they are kept: by its name, which every reader of stored values knows.
    const std::string alIlluminant =
        rxIlluminant.empty() ? pellucor::cmetry::IlluminantRepository::GetDefault()->GetName() : rxIlluminant;
    struct Made
    {
        std::string amFilter, amIlluminant, amObserver;
        MeasuringCondition amCondition;
    };
    thread_local std::optional<Made> tgLast;
    if (tgLast && tgLast->amFilter == rxFilter && tgLast->amIlluminant == alIlluminant &&
        tgLast->amObserver == rxObserver)
    {
        // Looked up without a handle retained; a miss makes one below.
        const boost::shared_ptr<pellucor::cmetry::IIlluminant> plIlluminant =
            alIlluminant.empty() ? nullptr : pellucor::cmetry::IlluminantRepository::Get(alIlluminant);
        if (tgLast->amCondition.GetIllum().GetIlluminant() == plIlluminant &&
            tgLast->amCondition.GetDStd().GetDensityStandard() ==
                pellucor::cmetry::DensityStandardRepository::GetDefault())
            return tgLast->amCondition;
    }
    const IllumClass alIllum = MeasuringConditionText::IllumFromName(alIlluminant);
    MeasuringCondition alCondition = MadeCondition(rxFilter, alIllum, rxObserver);
    if (rxObserver.empty() ||
        EnumConverter<ObserverType>(alCondition.GetObserver().GetObserverType()).ToString() == rxObserver)
        tgLast = Made{rxFilter, alIlluminant, rxObserver, alCondition};
    return alCondition;
}

// The creation date of a CxF3 object (CxfDateTime). The fractions of a
// second are not kept; a zone that is no whole number of quarter hours is
// left out (the clock time stays as written).
bool ReadCreationDate(std::string_view axText, PtDate& rxDate, PtTime& rxTime, int8_t& rxZone)
{
    const std::optional<CxfDateTime> alRead = CxfDateTime::Parse(axText);
    if (!alRead)
        return false;
    rxDate = PtDate(uint16_t(alRead->amYear), uint8_t(alRead->amMonth), uint8_t(alRead->amDay));
    rxTime = PtTime(uint8_t(alRead->amHour), uint8_t(alRead->amMinute), uint8_t(alRead->amSecond));
    rxZone = TPtMesswert::NoTimeZone;
    if (alRead->amZulu)
        rxZone = TPtMesswert::UtcTimeZone;
    else if (alRead->amZoneMinutes && *alRead->amZoneMinutes % 15 == 0)
        rxZone = int8_t(*alRead->amZoneMinutes / 15);
    return true;
}

// A sphere that the ColorSpecification names without a filter of the
// sphere's geometry: the filter of that sphere, so that the value keeps its
// geometry in its physical conditions (and is written back as a sphere).
const std::string& FilterTextOf(const CxF3ColorSpecification& rxSpecification)
{
    static const std::string cgIncluded = "D8iFilter";
    static const std::string cgExcluded = "D8eFilter";
    const std::string& rlFilter = rxSpecification.GetFilter();
    if (rxSpecification.GetGeometry() != CxF3GeometryCode0 || ActualFilterClass(FilterOf(rlFilter)).GetGeometry() == 2)
        return rlFilter;
    return rxSpecification.GetSphereGeometry() == "Specular_Excluded" ? cgExcluded : cgIncluded;
}

// The values under the condition: a spectrum or L*a*b*.
void SetValues(TPtMesswert& rxMeasurement, bool axSpectrum, const std::vector<double>& rxValues,
               const MeasuringCondition& rxCondition)
{
    rxMeasurement.SetMeasuringCondition(rxCondition);
    if (axSpectrum)
        rxMeasurement.SetSpectrum(ReflectanceSpectrum(rxValues, rxCondition.GetPhysicalConditions()));
    else
    {
        if (rxValues.size() != 3)
            throw std::invalid_argument("L*a*b* values need 3 numbers");
        rxMeasurement.SetLab(
            LABVector(float(rxValues[0]), float(rxValues[1]), float(rxValues[2]), rxCondition));
    }
}
} // namespace

CXFTPtMesswert::CXFTPtMesswert(const boost::shared_ptr<CXFSample>& rxSample)
{
    if (!rxSample)
        throw std::invalid_argument("No CxF sample to read");
    amMeasurement.SetBezeichnung(String(rxSample->GetName()));
    amMeasurement.SetZusatzInfo(String(rxSample->GetDescription()));
    if (rxSample->GetValueKind() == CXFSample::eNoValues)
        return;
    SetValues(amMeasurement, rxSample->HasSpectrum(), rxSample->GetValues(),
              ConditionOf(rxSample->GetFilter(), rxSample->GetIlluminant(), rxSample->GetObserver()));
    amMeasurement.SetAuditrixStatus(FromSampleStatus(rxSample->GetAuditrixStatus()));
}

CXFTPtMesswert::CXFTPtMesswert(const boost::shared_ptr<CxF3Object>& rxObject,
                               const boost::shared_ptr<CxF3>& rxDocument, ValueFilterType axFilter)
{
    ReadInto(amMeasurement, rxObject, rxDocument, axFilter);
}

void CXFTPtMesswert::ReadInto(TPtMesswert& rxTarget, const boost::shared_ptr<CxF3Object>& rxObject,
                              const boost::shared_ptr<CxF3>& rxDocument, ValueFilterType axFilter)
{
    if (!rxObject || !rxDocument)
        throw std::invalid_argument("No CxF3 object or document to read");
    rxTarget.SetBezeichnung(String(rxObject->GetName()));
    rxTarget.SetZusatzInfo(String(rxObject->GetInfo()));
    // The object's creation date as the file has it, with its time zone;
    // without one that can be read the value keeps the time it was made.
    PtDate alDate(0, 0, 0);
    PtTime alTime(0, 0, 0);
    int8_t alZone = TPtMesswert::NoTimeZone;
    if (!rxObject->GetCreationDate().empty() && ReadCreationDate(rxObject->GetCreationDate(), alDate, alTime, alZone))
    {
        rxTarget.SetDate(alDate);
        rxTarget.SetTime(alTime);
        rxTarget.SetTimeZone(alZone);
    }
    const int alTaken = TakenValue(*rxObject, *rxDocument, axFilter);
    if (alTaken < 0)
        return;
    const CxF3ColorValues& rlValues = rxObject->GetColorValues()[std::size_t(alTaken)];
    const boost::shared_ptr<CxF3ColorSpecification> plSpecification =
        rxDocument->GetColorSpecification(rlValues.amSpecificationId);
    const std::string& rlFilter = FilterTextOf(*plSpecification);
    SetValues(rxTarget, rlValues.amKind == CxF3ColorValues::eReflectanceSpectrum, rlValues.amValues,
              ConditionOf(rlFilter, plSpecification->GetIlluminant(), plSpecification->GetObserver()));
    rxTarget.SetAuditrixStatus(FromSpecificationStatus(plSpecification->GetAuditrixStatus()));
    rxTarget.SetInstrumentInfo(
        InstrumentInfo(plSpecification->GetInstrument(), plSpecification->GetSerialNumber(), std::string()));
}

int CXFTPtMesswert::TakenValue(const CxF3Object& rxObject, const CxF3& rxDocument, ValueFilterType axFilter)
{
    const std::vector<CxF3ColorValues>& rlAll = rxObject.GetColorValues();
    for (CxF3ColorValues::Kind alKind : {CxF3ColorValues::eReflectanceSpectrum, CxF3ColorValues::eColorCIELab})
        for (std::size_t i = 0; i < rlAll.size(); ++i)
        {
            if (rlAll[i].amKind != alKind)
                continue;
            const boost::shared_ptr<CxF3ColorSpecification> plSpecification =
                rxDocument.GetColorSpecification(rlAll[i].amSpecificationId);
            if (plSpecification &&
                (axFilter == ValueFilterTypeDummy || FilterOf(FilterTextOf(*plSpecification)) == axFilter))
                return int(i);
        }
    return -1;
}

CXFTPtMesswert::~CXFTPtMesswert() = default;
