#include "platform/instrument/TPtMesswert.h"

#include "platform/base/EnumConverter.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/util/ASCIIFile.h"

#include <stdexcept>

namespace
{
const char* const cgKeyRecord = "Messwert";
const char* const cgKeyCondition = "M_Cond";
const char* const cgKeyFilter = "PhysFilter";
const char* const cgKeyInstrument = "Instrument";
const char* const cgKeyAuditrix = "Auditrix";
const char* const cgKeySpectrum = "Remission";
const char* const cgKeyLab = "Lab";

std::vector<String> ToStrings(const std::vector<std::string>& rxTexts)
{
    return std::vector<String>(rxTexts.begin(), rxTexts.end());
}

std::vector<std::string> ToStdStrings(const std::vector<String>& rxTexts)
{
    std::vector<std::string> alTexts;
    for (const String& rlText : rxTexts)
        alTexts.push_back(rlText.ToStdString());
    return alTexts;
}

} // namespace

TPtMesswert::TPtMesswert() = default;

TPtMesswert::TPtMesswert(const ReflectanceSpectrum& rxSpectrum)
{
    SetSpectrum(rxSpectrum);
}

TPtMesswert::TPtMesswert(const TPtMesswert& rxOther) : objectId(rxOther)
{
    CopyMeasurement(rxOther);
}

TPtMesswert& TPtMesswert::operator=(const TPtMesswert& rxOther)
{
    if (this != &rxOther)
    {
        objectId::operator=(rxOther);
        CopyMeasurement(rxOther);
    }
    return *this;
}

TPtMesswert::~TPtMesswert() = default;

void TPtMesswert::CopyMeasurement(const TPtMesswert& rxOther)
{
    amSpectrum = rxOther.amSpectrum;
    amLab = rxOther.amLab;
    amHasLab = rxOther.amHasLab;
    amCondition = rxOther.amCondition;
    amPhysicalFilter = rxOther.amPhysicalFilter;
    amInstrumentInfo = rxOther.amInstrumentInfo;
    amAuditrixStatus = rxOther.amAuditrixStatus;
}

void TPtMesswert::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    if (TPtMesswert* plTarget = dynamic_cast<TPtMesswert*>(&rxTarget))
        plTarget->CopyMeasurement(*this);
}

int TPtMesswert::GetDataType() const
{
    if (IsSpectrum())
        return eSpectral;
    return IsLab() ? eLab : eNoData;
}

void TPtMesswert::SetSpectrum(const ReflectanceSpectrum& rxSpectrum, int)
{
    amSpectrum = rxSpectrum;
    amPhysicalFilter = rxSpectrum.GetPhysicalConditions().GetActualFilter().GetFilterType();
}

void TPtMesswert::SetLab(const LABVector& rxLab)
{
    amLab = rxLab;
    amHasLab = true;
    amPhysicalFilter = rxLab.GetPhysicalConditions().GetActualFilter().GetFilterType();
}

void TPtMesswert::ClearValues()
{
    amSpectrum = ReflectanceSpectrum();
    amLab = LABVector();
    amHasLab = false;
}

void TPtMesswert::GetLab(LABVector& rxLab, const MeasuringCondition& rxCondition) const
{
    if (IsSpectrum())
        rxLab = LABVector(XYZVector(amSpectrum, rxCondition));
    else if (IsLab())
        rxLab = amLab;
    else
        rxLab = LABVector(0.0f, 0.0f, 0.0f, rxCondition);
}

LABVector TPtMesswert::GetLab() const
{
    LABVector alLab;
    GetLab(alLab);
    return alLab;
}

void TPtMesswert::GetXYZ(XYZVector& rxXYZ) const
{
    if (IsSpectrum())
        rxXYZ = XYZVector(amSpectrum, amCondition);
    else if (IsLab())
        rxXYZ = XYZVector(amLab);
    else
        rxXYZ = XYZVector(0.0f, 0.0f, 0.0f, amCondition);
}

XYZVector TPtMesswert::GetXYZ() const
{
    XYZVector alXYZ;
    GetXYZ(alXYZ);
    return alXYZ;
}

bool TPtMesswert::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey(String(cgKeyRecord));
    if (!objectId::write(rxFile))
        return false;
    rxFile.WriteList(String(cgKeyCondition), ToStrings(MeasuringConditionText::FromCondition(amCondition)));
    rxFile.WriteString(String(cgKeyFilter), String(EnumConverter<ValueFilterType>(amPhysicalFilter).ToString()));
    rxFile.WriteList(String(cgKeyInstrument),
                     {String(amInstrumentInfo.GetInstrumentType()), String(amInstrumentInfo.GetSerialNumber()),
                      String(amInstrumentInfo.GetVersion())});
    rxFile.WriteInt(String(cgKeyAuditrix), amAuditrixStatus);
    if (IsSpectrum())
    {
        std::vector<std::string> alTexts = MeasuringConditionText::FromPhysical(amSpectrum.GetPhysicalConditions());
        alTexts.push_back(MeasuringConditionText::JoinValues(MeasuringConditionText::SpectrumValues(amSpectrum)));
        rxFile.WriteList(String(cgKeySpectrum), ToStrings(alTexts));
    }
    if (IsLab())
    {
        std::vector<std::string> alTexts = MeasuringConditionText::FromCondition(amLab.GetMeasuringCondition());
        alTexts.push_back(MeasuringConditionText::JoinValues({amLab[0], amLab[1], amLab[2]}));
        rxFile.WriteList(String(cgKeyLab), ToStrings(alTexts));
    }
    return rxFile.IsReady();
}

bool TPtMesswert::read(ASCIIFile& rxFile)
{
    using namespace MeasuringConditionText;
    if (!rxFile.FindKey(String(cgKeyRecord)) || !objectId::read(rxFile))
        return false;
    std::vector<String> alCondition;
    String alFilter;
    std::vector<String> alInstrument;
    int alAuditrix = 0;
    if (!rxFile.ReadList(String(cgKeyCondition), alCondition) || !rxFile.ReadLine(String(cgKeyFilter), alFilter, true)
        || !rxFile.ReadList(String(cgKeyInstrument), alInstrument) || alInstrument.size() != 3
        || !rxFile.ReadInt(String(cgKeyAuditrix), alAuditrix) || alAuditrix < AuditrixStatus0
        || alAuditrix > AuditrixStatus4)
        return false;
    try
    {
        TPtMesswert alRead;
        alRead.amCondition = ToCondition(ToStdStrings(alCondition));
        alRead.amInstrumentInfo =
            InstrumentInfo(alInstrument[0].ToStdString(), alInstrument[1].ToStdString(), alInstrument[2].ToStdString());
        alRead.amAuditrixStatus = AuditrixStatus(alAuditrix);
        std::vector<String> alValues;
        if (rxFile.ReadList(String(cgKeySpectrum), alValues))
        {
            const std::vector<std::string> alTexts = ToStdStrings(alValues);
            if (alTexts.size() != NrOfPhysicalTexts + 1)
                return false;
            alRead.amSpectrum = ReflectanceSpectrum(SplitValues(alTexts.back(), SpectralBands::Count),
                                                    ToPhysical(alTexts));
        }
        if (rxFile.ReadList(String(cgKeyLab), alValues))
        {
            const std::vector<std::string> alTexts = ToStdStrings(alValues);
            if (alTexts.size() != NrOfConditionTexts + 1)
                return false;
            const std::vector<double> alLab = SplitValues(alTexts.back(), 3);
            alRead.amLab = LABVector(float(alLab[0]), float(alLab[1]), float(alLab[2]), ToCondition(alTexts));
            alRead.amHasLab = true;
        }
        alRead.amPhysicalFilter = FilterFromText(alFilter.ToStdString());
        CopyMeasurement(alRead);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
