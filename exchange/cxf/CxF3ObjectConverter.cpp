/*
 * Translates between measured values and CxF3 objects. Writing, CreateCxF3Object first puts a
 * colour specification into the document and then attaches the values to a new object under that
 * specification's id; the object itself is left for the caller to add. Reading, the conversion is
 * handed to CXFTPtMesswert together with the document. The static helpers hold the mapping rules
 * for status, geometry and names, so that exporters building their own specifications can follow
 * the same ones.
 */
#include "exchange/cxf/CxF3ObjectConverter.h"

#include "platform/base/EnumConverter.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/instrument/MeasuringConditionText.h"

#include <cstdio>
#include <vector>

namespace
{
// The measured value's date and time as xs:dateTime, with the time zone
// that a file gave it (none for a value of the program's own); empty
// without a date.
std::string CreationDate(const TPtMesswert& rxMeasurement)
{
    const PtDate& rlDate = rxMeasurement.GetDate();
    const PtTime& rlTime = rxMeasurement.GetTime();
    // Year 0 stands for no date. A part out of range drops the whole text, since half a date would
    // be no xs:dateTime.
    if (rlDate.GetYear() == 0 || rlDate.GetMonth() < 1 || rlDate.GetMonth() > 12 || rlDate.GetDay() < 1 ||
        rlDate.GetDay() > 31 || rlTime.GetHour() > 23 || rlTime.GetMin() > 59 || rlTime.GetSec() > 59)
        return std::string();
    char alText[32];
    std::snprintf(alText, sizeof alText, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned(rlDate.GetYear()),
                  unsigned(rlDate.GetMonth()), unsigned(rlDate.GetDay()), unsigned(rlTime.GetHour()),
                  unsigned(rlTime.GetMin()), unsigned(rlTime.GetSec()));
    const int alZone = rxMeasurement.GetTimeZone();
    // The two special zone values are compared before the number is used as an offset.
    if (alZone == TPtMesswert::UtcTimeZone)
        return std::string(alText) + "Z";
    // Zones count in quarter hours, so 56 is 14 hours, the widest offset xs:dateTime allows.
    // Beyond it the time is written without a zone.
    if (alZone == TPtMesswert::NoTimeZone || alZone < -56 || alZone > 56)
        return alText;
    // The sign is split off first, so that division and remainder work on a positive number: -14
    // gives 210 minutes and "-03:30", 22 gives 330 and "+05:30".
    const unsigned alMinutes = unsigned(alZone < 0 ? -alZone : alZone) * 15;
    char alOffset[16];
    std::snprintf(alOffset, sizeof alOffset, "%c%02u:%02u", alZone < 0 ? '-' : '+', alMinutes / 60, alMinutes % 60);
    return std::string(alText) + alOffset;
}
} // namespace

CxF3ObjectConverter::CxF3ObjectConverter(const boost::shared_ptr<CxF3>& rxDocument) : pmDocument(rxDocument)
{
}

CXFAuditrixStatus CxF3ObjectConverter::ToCxF3Status(AuditrixStatus axStatus)
{
    // The numbers run in opposite directions, 1 to 2, 2 to 1 and 3 to 0, so a cast cannot replace
    // the switch. Any other status becomes 3.
    switch (axStatus)
    {
    case AuditrixStatus1:
        return CXFAuditrixStatus2;
    case AuditrixStatus2:
        return CXFAuditrixStatus1;
    case AuditrixStatus3:
        return CXFAuditrixStatus0;
    default:
        return CXFAuditrixStatus3;
    }
}

CxF3GeometryType CxF3ObjectConverter::GeometryOf(const ActualFilterClass& rxFilter)
{
    // Only geometry 2 maps to code 0; every other value counts as code 10.
    return rxFilter.GetGeometry() == 2 ? CxF3GeometryCode0 : CxF3GeometryCode10;
}

std::string CxF3ObjectConverter::ObjectName(const std::string& rxDesignation, const std::string& rxSuffix)
{
    // The hyphen appears only between two parts: "Red" and "Sample" give "Red-Sample", an empty
    // designation gives "Sample", an empty suffix "Red".
    if (rxDesignation.empty())
        return rxSuffix;
    return rxSuffix.empty() ? rxDesignation : rxDesignation + "-" + rxSuffix;
}

// The method is const, yet it changes the shared document by adding a specification. The object
// returned is not in the document until the caller adds it.
boost::shared_ptr<CxF3Object> CxF3ObjectConverter::CreateCxF3Object(const TPtMesswert& rxMeasurement,
                                                                    const MeasuringCondition& rxCondition,
                                                                    const CxF3ObjectType& rxType,
                                                                    const std::string& rxSuffix) const
{
    const boost::shared_ptr<CxF3Object> alObject = CxF3Object::CreateCxFObject();
    const std::string alName = ObjectName(rxMeasurement.GetBezeichnung().ToStdString(), rxSuffix);
    alObject->SetName(alName);
    alObject->SetObjectType(rxType);
    alObject->SetInfo(rxMeasurement.GetZusatzInfo().ToStdString());
    alObject->SetCreationDate(CreationDate(rxMeasurement));

    const boost::shared_ptr<CxF3ColorSpecification> alSpecification =
        CxF3ColorSpecification::CreateCxFColorSpecification();
    const ActualFilterClass& rlFilter = rxCondition.GetPhysicalConditions().GetActualFilter();
    alSpecification->SetFilter(String(rlFilter).ToStdString());
    // Filter, geometry, illuminant and observer come from the condition passed in; status and
    // instrument come from the measured value.
    const CxF3GeometryType alGeometry = GeometryOf(rlFilter);
    const CXFAuditrixStatus alStatus = ToCxF3Status(rxMeasurement.GetAuditrixStatus());
    alSpecification->SetGeometry(alGeometry, alStatus);
    alSpecification->SetInstrument(rxMeasurement.GetInstrumentInfo().GetInstrumentType());
    alSpecification->SetSerialNumber(rxMeasurement.GetInstrumentInfo().GetSerialNumber());
    alSpecification->SetIlluminant(rxCondition.GetIllum().GetName().ToStdString());
    alSpecification->SetObserver(EnumConverter<ObserverType>(rxCondition.GetObserver().GetObserverType()).ToString());
    // Has to precede the values, which are stored with this id.
    const std::string alSpecificationId = pmDocument->AddColorSpecification(alSpecification, true);

    // A spectrum goes before Lab values. With neither, the object carries no values, though the
    // specification has already been added.
    if (rxMeasurement.IsSpectrum())
        alObject->AddReflectanceSpectrum(MeasuringConditionText::SpectrumValues(rxMeasurement.GetSpectrum()),
                                         alSpecificationId, alName);
    else if (rxMeasurement.IsLab())
    {
        LABVector alLab;
        rxMeasurement.GetLab(alLab);
        alObject->AddColorCIELab({double(alLab[0]), double(alLab[1]), double(alLab[2])}, alSpecificationId, alName);
    }
    return alObject;
}

boost::shared_ptr<CxF3Object> CxF3ObjectConverter::FindCxF3Object(std::string axId) const
{
    return pmDocument->FindObject(axId);
}

TPtMesswert CxF3ObjectConverter::GetCxF3Measurement(boost::shared_ptr<CxF3Object> axObject,
                                                    ValueFilterType axFilter) const
{
    // The document goes along with the object, because the object holds only the ids of its
    // specifications.
    return CXFTPtMesswert(axObject, pmDocument, axFilter).TakeMeasurement();
}

TPtMesswert CxF3ObjectConverter::GetCxF3Measurement(std::string axId, ValueFilterType axFilter) const
{
    // Every object of the id, in the document's order: the last one answers.
    TPtMesswert alResult;
    for (const boost::shared_ptr<CxF3Object>& rlObject : pmDocument->GetObjects())
        if (rlObject->GetId() == axId)
            alResult = GetCxF3Measurement(rlObject, axFilter);
    // An id that no object bears gives a default-constructed value, not an error.
    return alResult;
}
