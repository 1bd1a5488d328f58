/*
 * Builds samples from measured values or CxF data and writes them back into a CxF sample. The
 * measured data lives in the TPtMesswert base, so the constructors only choose how that base is
 * filled. Export takes the spectrum if there is one, otherwise the L*a*b* values, and passes the
 * certification status through a fixed table in both cases.
 */
#include "domain/Sample.h"

#include "platform/base/EnumConverter.h"
#include "platform/colour/CMetry.h"
#include "platform/cxf/CXFSample.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/instrument/MeasuringConditionText.h"

#include <utility>
#include <vector>

namespace
{
std::string ObserverText(const ObserverClass& rxObserver)
{
    return EnumConverter<ObserverType>(rxObserver.GetObserverType()).ToString();
}

std::string FilterText(const PhysicalConditions& rxPhysical)
{
    return rxPhysical.GetActualFilter().GetText().ToStdString();
}
} // namespace

Sample::Sample() = default;

Sample::Sample(const TPtMesswert& rxMeasurement) : TPtMesswert(rxMeasurement)
{
}

Sample::Sample(TPtMesswert&& rxMeasurement) noexcept : TPtMesswert(std::move(rxMeasurement))
{
}

Sample::Sample(const Sample& rxOther) = default;

Sample::Sample(Sample&& rxOther) noexcept = default;

// The converter is a temporary that lives only until the base has been constructed from the
// measurement taken out of it.
Sample::Sample(const boost::shared_ptr<CXFSample>& rxSample)
    : TPtMesswert(CXFTPtMesswert(rxSample).TakeMeasurement())
{
}

Sample::Sample(const boost::shared_ptr<CxF3Object>& rxObject, const boost::shared_ptr<CxF3>& rxDocument,
               ValueFilterType axFilter)
{
    // The base is default-constructed first and then filled in place, unlike the CXFSample
    // constructor, which builds it from a finished measurement.
    CXFTPtMesswert::ReadInto(*this, rxObject, rxDocument, axFilter);
}

Sample::~Sample() = default;

CXFAuditrixStatus Sample::ToCXFAuditrixStatus(AuditrixStatus axStatus)
{
    // The mapping is not one to one: 0, 3 and 4 all become 0, so the original status cannot be
    // recovered from the exported one.
    static const std::vector<std::pair<AuditrixStatus, CXFAuditrixStatus>> cgTable = {
        {AuditrixStatus1, CXFAuditrixStatus2}, {AuditrixStatus2, CXFAuditrixStatus1},
        {AuditrixStatus3, CXFAuditrixStatus0}, {AuditrixStatus0, CXFAuditrixStatus0},
        {AuditrixStatus4, CXFAuditrixStatus0}};
    for (const auto& rlPair : cgTable)
        if (rlPair.first == axStatus)
            return rlPair.second;
    // Reached only by a value outside the table, for example one cast from a stored number.
    throw EnumConverterException("Unknown Enum");
}

void Sample::WriteToCXFSample(const boost::shared_ptr<CXFSample>& rxTarget) const
{
    // These two are written in any case; a sample that is neither spectrum nor L*a*b* gets nothing
    // more.
    rxTarget->SetName(GetBezeichnung().ToStdString());
    rxTarget->SetDescription(GetZusatzInfo().ToStdString());
    if (IsSpectrum())
    {
        const std::vector<double> alValues = MeasuringConditionText::SpectrumValues(GetSpectrum());
        // Converted before SetSpectrum is called, so a status that throws leaves no spectrum
        // written by this call.
        const CXFAuditrixStatus alStatus = ToCXFAuditrixStatus(GetAuditrixStatus());
        const CMetry& rlService = CMetry::Instance();
        rxTarget->SetSpectrum(alValues, FilterText(GetSpectrum().GetPhysicalConditions()),
                              rlService.GetIllum().GetName().ToStdString(), ObserverText(rlService.GetObserver()),
                              alStatus);
    }
    else if (IsLab())
    {
        LABVector alLab;
        // The values are requested under the sample's own measuring condition; filter, illuminant
        // and observer below are then read from the result itself.
        GetLab(alLab, GetMeasuringCondition());
        const std::vector<double> alValues = {alLab[0], alLab[1], alLab[2]};
        const CXFAuditrixStatus alStatus = ToCXFAuditrixStatus(GetAuditrixStatus());
        rxTarget->SetLab(alValues, FilterText(alLab.GetPhysicalConditions()), alLab.GetIllum().GetName().ToStdString(),
                         ObserverText(alLab.GetObserver()), alStatus);
    }
}

boost::shared_ptr<objectId> CreateSample()
{
    return boost::shared_ptr<Sample>(new Sample());
}
