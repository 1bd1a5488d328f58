#include "platform/instrument/CXFTPtMesswert.h"

#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3.h"
#include "platform/instrument/MeasuringConditionText.h"

#include "platform/base/EnumConverter.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"

#include <optional>
#include <stdexcept>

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
    for (CxF3ColorValues::Kind alKind : {CxF3ColorValues::eReflectanceSpectrum, CxF3ColorValues::eColorCIELab})
    {
        for (const CxF3ColorValues& rlValues : rxObject->GetColorValues())
        {
            if (rlValues.amKind != alKind)
                continue;
            boost::shared_ptr<CxF3ColorSpecification> plSpecification =
                rxDocument->GetColorSpecification(rlValues.amSpecificationId);
            if (!plSpecification)
                continue;
            const ValueFilterType alFilter = FilterOf(plSpecification->GetFilter());
            if (axFilter != ValueFilterTypeDummy && alFilter != axFilter)
                continue;
            SetValues(rxTarget, alKind == CxF3ColorValues::eReflectanceSpectrum, rlValues.amValues,
                      ConditionOf(plSpecification->GetFilter(), plSpecification->GetIlluminant(),
                                  plSpecification->GetObserver()));
            rxTarget.SetAuditrixStatus(FromSpecificationStatus(plSpecification->GetAuditrixStatus()));
            rxTarget.SetInstrumentInfo(
                InstrumentInfo(plSpecification->GetInstrument(), plSpecification->GetSerialNumber(), std::string()));
            return;
        }
    }
}

CXFTPtMesswert::~CXFTPtMesswert() = default;
