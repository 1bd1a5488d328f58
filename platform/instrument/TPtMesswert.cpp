/*
 * Holds one colour measurement, gives it out as L*a*b* or XYZ values, copies it, and writes and
 * reads it as a keyed text record. Condition and instrument are interned: a value keeps bare
 * pointers to shared objects, so copies and moves just copy the pointers and nothing here frees
 * them. SetSpectrum and SetLab also overwrite the physical filter, so code that restores a stored
 * filter must set it after them. read fills a separate object first and takes it over at the end
 * through CopyMeasurement, which the assignments and CopyThisTo use as well.
 */
#include "platform/instrument/TPtMesswert.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/Interned.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/instrument/ValueRules.h"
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

// Illuminant and density standard are left out of the hash; conditions that differ only in these
// get the same hash and SameCondition tells them apart. With the enum values observer 1, filter 2,
// white base 1 and surface 3 the result is (1 * 31 + 2) * 31 + 7 + 3 = 1033.
struct ConditionHash
{
    std::size_t operator()(const MeasuringCondition& rxCondition) const
    {
        const PhysicalConditions& rlPhysical = rxCondition.GetPhysicalConditions();
        return (std::size_t(rxCondition.GetObserver().GetObserverType()) * 31
                + std::size_t(rlPhysical.GetActualFilter().GetFilterType()))
                   * 31
               + std::size_t(rlPhysical.GetWBase().GetWBaseType()) * 7 + std::size_t(rlPhysical.GetSurfaceType());
    }
};

// Equal conditions name the same illuminant and density standard; shared,
// they must be the very same objects, as two of one name may differ.
struct SameCondition
{
    bool operator()(const MeasuringCondition& rxLeft, const MeasuringCondition& rxRight) const
    {
        return rxLeft == rxRight
               && rxLeft.GetIllum().GetIlluminant().get() == rxRight.GetIllum().GetIlluminant().get()
               && rxLeft.GetDStd().GetDensityStandard().get() == rxRight.GetDStd().GetDensityStandard().get();
    }
};

struct InstrumentHash
{
    std::size_t operator()(const InstrumentInfo& rxInfo) const
    {
        const std::hash<std::string> alHash;
        return (alHash(rxInfo.GetInstrumentType()) * 31 + alHash(rxInfo.GetSerialNumber())) * 31
               + alHash(rxInfo.GetVersion());
    }
};

// Gives the shared object for the condition. Many values may hold the same pointer, so it must not
// be deleted or written through.
const MeasuringCondition* SharedCondition(const MeasuringCondition& rxCondition)
{
    return Interned<MeasuringCondition, ConditionHash, SameCondition>::Of(rxCondition);
}

const InstrumentInfo* SharedInstrument(const InstrumentInfo& rxInfo)
{
    return Interned<InstrumentInfo, InstrumentHash>::Of(rxInfo);
}

// The shared default condition, made again only when the repositories'
// default illuminant or density standard is another object than the one
// the last made holds (retained objects are never freed, so an address
// names one object).
const MeasuringCondition* DefaultCondition()
{
    struct Made
    {
        const void* pmIllum = nullptr;
        const void* pmDStd = nullptr;
        const MeasuringCondition* pmCondition = nullptr;
    };
    thread_local Made tgLast;
    // The first call in a thread finds pmCondition null and builds the condition. Later calls cost
    // two repository lookups and two address comparisons as long as the defaults stay the same
    // objects.
    if (tgLast.pmCondition && pellucor::cmetry::IlluminantRepository::GetDefault().get() == tgLast.pmIllum &&
        pellucor::cmetry::DensityStandardRepository::GetDefault().get() == tgLast.pmDStd)
        return tgLast.pmCondition;
    const MeasuringCondition* const plCondition = SharedCondition(MeasuringCondition());
    tgLast = Made{plCondition->GetIllum().GetIlluminant().get(), plCondition->GetDStd().GetDensityStandard().get(),
                  plCondition};
    return plCondition;
}

std::unique_ptr<LABVector> CopyOf(const std::unique_ptr<LABVector>& rxLab)
{
    return rxLab ? std::make_unique<LABVector>(*rxLab) : nullptr;
}
} // namespace

TPtMesswert::TPtMesswert()
    : amCondition(DefaultCondition()), amInstrumentInfo(SharedInstrument(InstrumentInfo()))
{
}

// Delegating first makes the condition and instrument pointers valid. SetSpectrum then sets the
// spectrum and the physical filter; the measuring condition remains the shared default.
TPtMesswert::TPtMesswert(const ReflectanceSpectrum& rxSpectrum) : TPtMesswert()
{
    SetSpectrum(rxSpectrum);
}

TPtMesswert::TPtMesswert(const TPtMesswert& rxOther)
    : objectId(rxOther), amPhysicalFilter(rxOther.amPhysicalFilter), amAuditrixStatus(rxOther.amAuditrixStatus),
      amTimeZone(rxOther.amTimeZone), amSpectrum(rxOther.amSpectrum), amCondition(rxOther.amCondition),
      amInstrumentInfo(rxOther.amInstrumentInfo), amLab(CopyOf(rxOther.amLab))
{
}

// Moving the base first consumes only the objectId part, so the members read afterwards are
// intact. Of its measurement the source loses just the L*a*b* values; its condition and instrument
// pointers stay valid, so its getters still have objects to refer to.
TPtMesswert::TPtMesswert(TPtMesswert&& rxOther) noexcept
    : objectId(std::move(rxOther)), amPhysicalFilter(rxOther.amPhysicalFilter),
      amAuditrixStatus(rxOther.amAuditrixStatus), amTimeZone(rxOther.amTimeZone), amSpectrum(rxOther.amSpectrum),
      amCondition(rxOther.amCondition), amInstrumentInfo(rxOther.amInstrumentInfo), amLab(std::move(rxOther.amLab))
{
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

TPtMesswert& TPtMesswert::operator=(TPtMesswert&& rxOther) noexcept
{
    if (this != &rxOther)
    {
        objectId::operator=(std::move(rxOther));
        // The L*a*b* values are taken out before CopyMeasurement runs, which then finds none to
        // duplicate and clears the target's; afterwards the moved object is put in. So the move
        // allocates no second LABVector, which matters in a noexcept function.
        std::unique_ptr<LABVector> alLab = std::move(rxOther.amLab);
        CopyMeasurement(rxOther);
        amLab = std::move(alLab);
    }
    return *this;
}

TPtMesswert::~TPtMesswert() = default;

// A member added to the class must be added here as well as to the copy and move constructors,
// which list the members themselves. The base part is left to the caller.
void TPtMesswert::CopyMeasurement(const TPtMesswert& rxOther)
{
    amSpectrum = rxOther.amSpectrum;
    amLab = CopyOf(rxOther.amLab);
    amCondition = rxOther.amCondition;
    amPhysicalFilter = rxOther.amPhysicalFilter;
    amInstrumentInfo = rxOther.amInstrumentInfo;
    amAuditrixStatus = rxOther.amAuditrixStatus;
    amTimeZone = rxOther.amTimeZone;
}

void TPtMesswert::SetMeasuringCondition(const MeasuringCondition& rxCondition)
{
    amCondition = SharedCondition(rxCondition);
}

void TPtMesswert::SetInstrumentInfo(const InstrumentInfo& rxInfo)
{
    amInstrumentInfo = SharedInstrument(rxInfo);
}

const LABVector& TPtMesswert::GetMeasuredLab() const
{
    if (amLab)
        return *amLab;
    // The returned reference points to one object per thread, set back to a default LABVector on
    // each call without values. Callers must ask IsLab to tell these from measured ones.
    thread_local LABVector tlNone;
    tlNone = LABVector();
    return tlNone;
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
    // L*a*b* values already held stay, so a value can carry both kinds; the physical filter is
    // then that of whichever setter ran last.
    amSpectrum = rxSpectrum;
    SetPhysicalFilter(rxSpectrum.GetPhysicalConditions().GetActualFilter().GetFilterType());
}

void TPtMesswert::SetLab(const LABVector& rxLab)
{
    if (amLab)
        *amLab = rxLab;
    else
        amLab = std::make_unique<LABVector>(rxLab);
    SetPhysicalFilter(rxLab.GetPhysicalConditions().GetActualFilter().GetFilterType());
}

void TPtMesswert::ClearValues()
{
    amSpectrum = ReflectanceSpectrum();
    amLab.reset();
}

// rxCondition matters for the spectrum and for the zeros. Measured L*a*b* values are returned
// unconverted with the condition they were set with, so the caller may get another condition than
// it asked for.
void TPtMesswert::GetLab(LABVector& rxLab, const MeasuringCondition& rxCondition) const
{
    if (IsSpectrum())
        rxLab = LABVector(XYZVector(amSpectrum, rxCondition));
    else if (IsLab())
        rxLab = *amLab;
    else
        rxLab = LABVector(0.0f, 0.0f, 0.0f, rxCondition);
}

LABVector TPtMesswert::GetLab() const
{
    LABVector alLab;
    // Goes through the virtual two-argument GetLab with the value's own condition, so an override
    // in a derived class takes effect here too.
    GetLab(alLab);
    return alLab;
}

void TPtMesswert::GetXYZ(XYZVector& rxXYZ) const
{
    if (IsSpectrum())
        rxXYZ = XYZVector(amSpectrum, *amCondition);
    else if (IsLab())
        rxXYZ = XYZVector(*amLab);
    else
        rxXYZ = XYZVector(0.0f, 0.0f, 0.0f, *amCondition);
}

XYZVector TPtMesswert::GetXYZ() const
{
    XYZVector alXYZ;
    GetXYZ(alXYZ);
    return alXYZ;
}

bool TPtMesswert::write(ASCIIFile& rxFile)
{
    // read asks for the keys in this same order. Spectrum and L*a*b* lines are written only when
    // present, and read takes a missing one as not measured.
    rxFile.WriteKey(String(cgKeyRecord));
    if (!objectId::write(rxFile))
        return false;
    rxFile.WriteList(String(cgKeyCondition), ToStrings(MeasuringConditionText::FromCondition(*amCondition)));
    rxFile.WriteString(String(cgKeyFilter), String(EnumConverter<ValueFilterType>(GetPhysicalFilter()).ToString()));
    const InstrumentInfo& rlInstrument = *amInstrumentInfo;
    rxFile.WriteList(String(cgKeyInstrument),
                     {String(rlInstrument.GetInstrumentType()), String(rlInstrument.GetSerialNumber()),
                      String(rlInstrument.GetVersion())});
    rxFile.WriteInt(String(cgKeyAuditrix), GetAuditrixStatus());
    if (IsSpectrum())
    {
        std::vector<std::string> alTexts = MeasuringConditionText::FromPhysical(amSpectrum.GetPhysicalConditions());
        alTexts.push_back(MeasuringConditionText::JoinValues(MeasuringConditionText::SpectrumValues(amSpectrum)));
        rxFile.WriteList(String(cgKeySpectrum), ToStrings(alTexts));
    }
    if (IsLab())
    {
        const LABVector& rlLab = *amLab;
        std::vector<std::string> alTexts = MeasuringConditionText::FromCondition(rlLab.GetMeasuringCondition());
        alTexts.push_back(MeasuringConditionText::JoinValues({rlLab[0], rlLab[1], rlLab[2]}));
        rxFile.WriteList(String(cgKeyLab), ToStrings(alTexts));
    }
    return rxFile.IsReady();
}

bool TPtMesswert::read(ASCIIFile& rxFile)
{
    using namespace MeasuringConditionText;
    // objectId::read works on this object directly, so a refusal further down can leave the
    // information changed, but the measurement stays as it was.
    if (!rxFile.FindKey(String(cgKeyRecord)) || !objectId::read(rxFile))
        return false;
    std::vector<String> alCondition;
    String alFilter;
    std::vector<String> alInstrument;
    int alAuditrix = 0;
    if (!rxFile.ReadList(String(cgKeyCondition), alCondition) || !rxFile.ReadLine(String(cgKeyFilter), alFilter, true)
        || !rxFile.ReadList(String(cgKeyInstrument), alInstrument))
        return false;
    if (alInstrument.size() != 3)
        return rxFile.Refuse(std::string(cgKeyInstrument) + ": " + std::to_string(alInstrument.size()) +
                             " values where 3 belong");
    if (!rxFile.ReadInt(String(cgKeyAuditrix), alAuditrix))
        return false;
    if (alAuditrix < AuditrixStatus0 || alAuditrix > AuditrixStatus4)
        return rxFile.Refuse(std::string(cgKeyAuditrix) + ": " + std::to_string(alAuditrix) + " is no status");
    // An exception from the conversions below becomes a refusal of the file with its text. The
    // parsed parts go into alRead, so a half-read measurement does not reach this object.
    try
    {
        TPtMesswert alRead;
        alRead.SetMeasuringCondition(ToCondition(ToStdStrings(alCondition)));
        alRead.SetInstrumentInfo(
            InstrumentInfo(alInstrument[0].ToStdString(), alInstrument[1].ToStdString(), alInstrument[2].ToStdString()));
        alRead.SetAuditrixStatus(AuditrixStatus(alAuditrix));
        std::vector<String> alValues;
        if (rxFile.ReadList(String(cgKeySpectrum), alValues))
        {
            const std::vector<std::string> alTexts = ToStdStrings(alValues);
            if (alTexts.size() != NrOfPhysicalTexts + 1)
                return rxFile.Refuse(std::string(cgKeySpectrum) + ": " + std::to_string(alTexts.size()) +
                                     " fields where " + std::to_string(NrOfPhysicalTexts + 1) + " belong");
            // ToPhysical is handed the whole list with the joined values still at its end and has
            // to use the leading texts. The spectrum is assigned directly, not through
            // SetSpectrum, as the filter comes from its own key.
            alRead.amSpectrum = ReflectanceSpectrum(SplitValues(alTexts.back(), SpectralBands::Count),
                                                    ToPhysical(alTexts));
            // Only what could be written back as it was read.
            if (std::string alFault = ValueRules::SpectrumFault(alRead.amSpectrum); !alFault.empty())
                return rxFile.Refuse(alFault);
        }
        if (rxFile.ReadList(String(cgKeyLab), alValues))
        {
            const std::vector<std::string> alTexts = ToStdStrings(alValues);
            if (alTexts.size() != NrOfConditionTexts + 1)
                return rxFile.Refuse(std::string(cgKeyLab) + ": " + std::to_string(alTexts.size()) +
                                     " fields where " + std::to_string(NrOfConditionTexts + 1) + " belong");
            const std::vector<double> alLab = SplitValues(alTexts.back(), 3);
            alRead.amLab = std::make_unique<LABVector>(float(alLab[0]), float(alLab[1]), float(alLab[2]),
                                                       ToCondition(alTexts));
            if (std::string alFault = ValueRules::LabValuesFault(*alRead.amLab); !alFault.empty())
                return rxFile.Refuse(alFault);
        }
        alRead.SetPhysicalFilter(FilterFromText(alFilter.ToStdString()));
        // alRead was not given a time zone, so one this object had before is reset to NoTimeZone.
        CopyMeasurement(alRead);
        return true;
    }
    catch (const std::exception& rlError)
    {
        return rxFile.Refuse(rlError.what());
    }
}
