/*
 * Writes and reads the part common to the database objects and, built on it, a whole measurement.
 * A measurement nests the common part as a storage of its own, then a condition, then a spectrum
 * and a Lab value where present, and last filter, instrument and status. Reading collects the
 * measured data in a separate value and moves it to the object once all of it was accepted. Owner
 * groups the user may not write are reported through a static pointer to the innermost living
 * RefusedOwnerGroups.
 */
#include "platform/storage/ObjectStorages.h"

#include "platform/base/AccessControl.h"
#include "platform/base/EnumConverter.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/instrument/ValueRules.h"
#include "platform/storage/ConditionNameCache.h"
#include "platform/storage/ImportExportHelpers.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"


namespace
{
// The order must match the texts of MeasuringConditionText::FromPhysical, since WritePhysical
// pairs both by index; a fourth text would need a fourth name here.
const ConditionNameCache::PhysicalNames cgPhysicalNames = {"Filter", "WhiteBase", "SurfaceType"};
constexpr int SPECTRUM_DECIMALS = 5;
const std::string cgImportOwner = "ImportOwnerOwnerGroup";
RefusedOwnerGroups* pgRefused = nullptr;
} // namespace

// Becomes the receiver of Note and remembers the one before it, so that these objects can nest;
// they must be destroyed in reverse order of creation.
RefusedOwnerGroups::RefusedOwnerGroups() : pmBefore(pgRefused)
{
    pgRefused = this;
}

RefusedOwnerGroups::~RefusedOwnerGroups()
{
    pgRefused = pmBefore;
}

std::optional<std::string> RefusedOwnerGroups::GroupOf(const objectId& rxObject) const
{
    // The lookup is by address: it needs the same object that was read, not a copy.
    const auto alFound = amGroups.find(&rxObject);
    return alFound == amGroups.end() ? std::nullopt : std::optional<std::string>(alFound->second);
}

void RefusedOwnerGroups::Note(const objectId& rxObject, const std::string& rxGroup)
{
    if (pgRefused)
        pgRefused->amGroups[&rxObject] = rxGroup;
}

void ObjectInfoStorage::WriteChildren()
{
    SetString("Designation", pmObject->GetBezeichnung());
    SetString("Info", pmObject->GetZusatzInfo());
    SetString("Owner", pmObject->GetOwner());
    SetString("OwnerGroup", pmObject->GetOwnerGroup());
    SetDate("Date", pmObject->GetDate());
    SetTime("Time", pmObject->GetTime());
}

void ObjectInfoStorage::ReadChildren()
{
    String alText;
    if (GetString("Designation", alText))
        pmObject->SetBezeichnung(alText);
    if (GetString("Info", alText))
        pmObject->SetZusatzInfo(alText);
    // The object's own values are the starting point and stay unless the switch below lets a
    // recorded one in.
    std::string alOwner = pmObject->GetOwner();
    std::string alGroup = pmObject->GetOwnerGroup();
    std::string alRecordedOwner, alRecordedGroup;
    // Read even with the switch off, so that a fault in the text, or in strict mode a missing
    // element, is refused either way.
    const bool alHasOwner = GetString("Owner", alRecordedOwner);
    const bool alHasGroup = GetString("OwnerGroup", alRecordedGroup);
    auto plSwitch = GetSwitches().find(cgImportOwner);
    // A switch that is absent counts as off.
    if (plSwitch != GetSwitches().end() && plSwitch->second)
    {
        if (alHasOwner)
            alOwner = alRecordedOwner;
        // Owner and group are decided apart. If the object has group "A" and the document "B",
        // which the user may not write, the recorded owner is still taken, the group stays "A" and
        // "B" is noted.
        if (alHasGroup && AccessControl::Get().CanWrite(alRecordedGroup))
            alGroup = alRecordedGroup;
        else if (alHasGroup)
            RefusedOwnerGroups::Note(*pmObject, alRecordedGroup);
    }
    pmObject->SetOwner(alOwner);
    pmObject->SetOwnerGroup(alGroup);
    PtDate alDate;
    if (GetDate("Date", alDate))
        pmObject->SetDate(alDate);
    PtTime alTime;
    if (GetTime("Time", alTime))
        pmObject->SetTime(alTime);
}

void MeasurementStorage::WritePhysical(const PhysicalConditions& rxPhysical)
{
    const std::vector<std::string> alTexts = MeasuringConditionText::FromPhysical(rxPhysical);
    for (std::size_t i = 0; i < alTexts.size(); ++i)
        SetString(cgPhysicalNames[i], alTexts[i]);
}

PhysicalConditions MeasurementStorage::ReadPhysical()
{
    return GetConditionNames().LoadPhysical(GetDocument(), cgPhysicalNames);
}

void MeasurementStorage::WriteCondition(const MeasuringCondition& rxCondition)
{
    // Both the measurement and its Lab value have a condition; each is a "Condition" child of the
    // node that is current at the call.
    XMLNodeGuard alGuard(GetDocument(), "Condition");
    WritePhysical(rxCondition.GetPhysicalConditions());
    // Turned into a StorageException with the same code that StoreDensity uses, so callers need
    // not know the converter's exception for this case.
    try
    {
        ImportExportHelpers::StoreIlluminant(GetDocument(), GetSwitches(), "Illuminant", rxCondition.GetIllum());
    }
    catch (const EnumConverterException&)
    {
        throw StorageException(StorageException::ILLUMINANT, "Unsupported illuminant");
    }
    SetString("Observer", EnumConverter<ObserverType>(rxCondition.GetObserver().GetObserverType()).ToString());
    ImportExportHelpers::StoreDensity(GetDocument(), GetSwitches(), "DStd", rxCondition.GetDStd());
    alGuard.Leave();
}

MeasuringCondition MeasurementStorage::ReadCondition()
{
    RequireElement("Condition");
    XMLNodeGuard alGuard(GetDocument(), "Condition");
    const PhysicalConditions alPhysical = ReadPhysical();
    const IllumClass alIllum = GetConditionNames().LoadIlluminant(GetDocument(), "Illuminant");
    const ObserverType alObserver = StorageValues::RequiredObserver(GetDocument(), "Observer");
    const DStdClass alDStd = GetConditionNames().LoadDensity(GetDocument(), "DStd");
    alGuard.Leave();
    return MeasuringCondition(alIllum, ObserverClass(alObserver), alDStd, alPhysical);
}

void MeasurementStorage::WriteChildren()
{
    const TPtMesswert& rlValue = *pmObject;
    CreateStorage(ObjectInfoStorage::ClassID, pmObject)->Store();
    WriteCondition(rlValue.GetMeasuringCondition());
    if (rlValue.IsSpectrum())
    {
        XMLNodeGuard alGuard(GetDocument(), "Spectrum");
        WritePhysical(rlValue.GetSpectrum().GetPhysicalConditions());
        float alValues[SpectralBands::Count];
        for (int i = 0; i < SpectralBands::Count; ++i)
            alValues[i] = static_cast<float>(rlValue.GetSpectrum()[i]);
        ImportExportHelpers::StoreFloatArray(GetDocument(), alValues, SpectralBands::Count, SPECTRUM_DECIMALS);
        alGuard.Leave();
    }
    if (rlValue.IsLab())
    {
        const LABVector& rlLab = rlValue.GetMeasuredLab();
        XMLNodeGuard alGuard(GetDocument(), "Lab");
        SetDouble("L", rlLab[0], 5);
        SetDouble("a", rlLab[1], 5);
        SetDouble("b", rlLab[2], 5);
        WriteCondition(rlLab.GetMeasuringCondition());
        alGuard.Leave();
    }
    SetString("ValueFilter", EnumConverter<ValueFilterType>(rlValue.GetPhysicalFilter()).ToString());
    SetString("InstrumentType", rlValue.GetInstrumentInfo().GetInstrumentType());
    SetString("SerialNumber", rlValue.GetInstrumentInfo().GetSerialNumber());
    SetString("InstrumentVersion", rlValue.GetInstrumentInfo().GetVersion());
    SetLong("AuditrixStatus", rlValue.GetAuditrixStatus());
}

void MeasurementStorage::ReadChildren()
{
    // Read whole into a copy first: a failure leaves the object's values.
    LoadRequired(CreateStorage(ObjectInfoStorage::ClassID, pmObject));
    // Gathers the measured data only; the common part has by now gone into the object itself.
    TPtMesswert alRead;
    alRead.SetMeasuringCondition(ReadCondition());
    // Spectrum and Lab may each be missing, even in strict mode; strictness applies to what they
    // contain.
    if (IsNodeAvailable("Spectrum"))
    {
        XMLNodeGuard alGuard(GetDocument(), "Spectrum");
        const PhysicalConditions alPhysical = ReadPhysical();
        float alValues[SpectralBands::Count];
        // A spectrum node without its array is refused whatever the mode.
        if (!ImportExportHelpers::LoadFloatArray(GetDocument(), alValues, SpectralBands::Count))
            throw StorageException(StorageException::MISSING_ELEMENT, GetDocument().GetCurrentPath() + "FloatArray");
        // Checked before Leave, while the current path still lies in the spectrum. The message
        // counts from 1: a fault at index 0 names "FloatArray 1".
        for (int i = 0; i < SpectralBands::Count; ++i)
            if (const std::string alFault = ValueRules::ReflectanceFault(alValues[i]); !alFault.empty())
                throw StorageException(StorageException::BAD_VALUE, GetDocument().GetCurrentPath() + "FloatArray " +
                                                                        std::to_string(i + 1) + ": " + alFault);
        alGuard.Leave();
        alRead.SetSpectrum(ReflectanceSpectrum(std::vector<double>(alValues, alValues + SpectralBands::Count), alPhysical));
    }
    if (IsNodeAvailable("Lab"))
    {
        XMLNodeGuard alGuard(GetDocument(), "Lab");
        // Outside strict mode a missing coordinate stays 0.
        float alL = 0, alA = 0, alB = 0;
        GetFloat("L", alL);
        GetFloat("a", alA);
        GetFloat("b", alB);
        const MeasuringCondition alCondition = ReadCondition();
        alGuard.Leave();
        alRead.SetLab(LABVector(alL, alA, alB, alCondition));
    }
    alRead.SetPhysicalFilter(EnumConverter<ValueFilterType>(StorageValues::Required(GetDocument(), "ValueFilter")).ToEnum());
    std::string alType, alSerial, alVersion;
    GetString("InstrumentType", alType);
    GetString("SerialNumber", alSerial);
    GetString("InstrumentVersion", alVersion);
    alRead.SetInstrumentInfo(InstrumentInfo(alType, alSerial, alVersion));
    long alStatus = 0;
    GetLong("AuditrixStatus", alStatus);
    // The range is tested on the long, before the cast, so a number outside it is not turned into
    // a status.
    if (alStatus < AuditrixStatus0 || alStatus > AuditrixStatus4)
        throw StorageException(StorageException::BAD_VALUE,
                               GetDocument().GetCurrentPath() + "AuditrixStatus: no certification status");
    alRead.SetAuditrixStatus(AuditrixStatus(alStatus));

    TPtMesswert& rlTarget = *pmObject;
    // From here on only values already accepted are set. An object that held a spectrum and now
    // reads only a Lab value relies on ClearValues to lose the old one, because the lines below
    // skip what was not read.
    rlTarget.ClearValues();
    rlTarget.SetMeasuringCondition(alRead.GetMeasuringCondition());
    if (alRead.IsSpectrum())
        rlTarget.SetSpectrum(alRead.GetSpectrum());
    if (alRead.IsLab())
        rlTarget.SetLab(alRead.GetMeasuredLab());
    rlTarget.SetPhysicalFilter(alRead.GetPhysicalFilter());
    rlTarget.SetInstrumentInfo(alRead.GetInstrumentInfo());
    rlTarget.SetAuditrixStatus(alRead.GetAuditrixStatus());
}
