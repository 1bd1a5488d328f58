/*
 * Converts a job between the program's objects and the instrument's job file, in both directions.
 * ConvertV1ToQ27 fills a THJob from the job's settings, paper white and series and then saves it;
 * ConvertQ27ToV1 loads and checks a THJob and applies the same three parts in the same order. Both
 * run inside a ConversionSettingsScope and a JobFileFactoryScope, which supply the shared
 * calibration space and the builder's element factory. Steps report failure by returning false,
 * and the two entry points turn standard exceptions into a log entry and false.
 */
#include "exchange/q27/JobToQ27.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "exchange/q27/ConversionSettings.h"
#include "exchange/q27/JobFileFactoryScope.h"
#include "platform/base/LogFile.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/SpectralBands.h"
#include "platform/objdb/THBuilder.h"

#include <boost/make_shared.hpp>

#include <cctype>
#include <map>

namespace pellucor::jobtoq27
{
namespace
{
// FillSeries removes this prefix, including its trailing blank, from the names it writes; reading
// does not put it back.
const std::string glPrefix = "VERANTO ";

// The fixed physical part every written spectrum carries, with its filter.
THPhysMeasCond PhysicalFor(const MeasuringCondition& rxCondition)
{
    THPhysMeasCond alPhysical;
    alPhysical.SetDefaults();
    alPhysical.amFilter.SetFromValueFilterType(rxCondition.GetPhysicalConditions().GetActualFilter().GetFilterType());
    return alPhysical;
}

// The conditions come from the value itself, not from the job. FillPaperWhite builds its spectrum
// from the job's condition instead.
THSpectrum SpectrumOf(const TPtMesswert& rxValue)
{
    THSpectrum alSpectrum(PhysicalFor(rxValue.GetMeasuringCondition()));
    alSpectrum.SetFromReflectance(rxValue.GetSpectrum());
    return alSpectrum;
}

// Carries name, date and time only. The ids of references and samples are set separately by
// FillSeries. The overload below goes the other way, chosen by the argument types.
void CopyIdentity(THObject& rxTarget, const objectId& rxSource)
{
    rxTarget.amName = rxSource.GetBezeichnung();
    rxTarget.amDate = rxSource.GetDate();
    rxTarget.amTime = rxSource.GetTime();
}

void CopyIdentity(objectId& rxTarget, const THObject& rxSource)
{
    rxTarget.SetBezeichnung(rxSource.amName);
    rxTarget.SetDate(rxSource.amDate);
    rxTarget.SetTime(rxSource.amTime);
}

// The measuring condition and spectrum of the value's first spectrum; false
// when it has none that a program spectrum can take.
bool TakeFirstSpectrum(const THSample& rxSample, const RODEduveMeasCond& rxColorimetric, TPtMesswert& rxTarget)
{
    const THSpectrum* plSpectrum = rxSample.GetSpectrum(0);
    if (!plSpectrum)
        return false;
    // Condition and spectrum are built in locals and handed over together at the end, so a failure
    // leaves rxTarget untouched.
    MeasuringCondition alCondition;
    MeasuringConditionFromQ27(plSpectrum->amConditions, rxColorimetric, alCondition);
    ReflectanceSpectrum alReflectance;
    if (!SpectrumFromQ27(*plSpectrum, alCondition.GetPhysicalConditions(), alReflectance))
        return false;
    rxTarget.SetMeasuringCondition(alCondition);
    rxTarget.SetSpectrum(alReflectance);
    return true;
}

// The result is always false, so that a caller can log and leave in a single return statement.
bool Refuse(const std::string& rxWhy)
{
    LogFile::Instance().Write("ApplySeries: " + rxWhy, "Q27");
    return false;
}

// ToleranceToQ27 has no counterpart for these modes and would leave the file's tolerance unset,
// which is why ValidateJobForQ27 reports them.
bool IsUnsupportedTolerance(int axMode)
{
    return axMode == LABQV || axMode == DEQV || axMode == CIE_dLCH_Elliptical || axMode == LCHqv_Elliptical;
}
} // namespace

// The plain names are looked up first, so "D65" and "D50" get their own codes 2 and 3 and not the
// daylight type. "D75" gives the daylight type with rxTemperature 75, "F11" gives 34, and "F13" or
// an unknown name gives -1. rxTemperature is 65 in each case but the daylight one.
int IllumTypeOfName(const std::string& rxName, int& rxTemperature)
{
    static const std::map<std::string, int> glPlain = {{"A", 0}, {"C", 1}, {"D65", 2}, {"D50", 3}};
    rxTemperature = 65;
    if (auto plEntry = glPlain.find(rxName); plEntry != glPlain.end())
        return plEntry->second;
    auto IsNumber = [&](size_t axMaxDigits) {
        // The digit limit also keeps std::stoi within range, at most 999 for "D" and 99 for "F".
        return rxName.size() > 1 && rxName.size() <= 1 + axMaxDigits
               && std::all_of(rxName.begin() + 1, rxName.end(), [](char c) { return std::isdigit((unsigned char)c); });
    };
    if (rxName[0] == 'D' && IsNumber(3))
    {
        rxTemperature = std::stoi(rxName.substr(1));
        return THIllumination::DaylightIllumType;
    }
    if (!rxName.empty() && rxName[0] == 'F' && IsNumber(2))
    {
        int alNumber = std::stoi(rxName.substr(1));
        if (alNumber >= 1 && alNumber <= 12)
            return 23 + alNumber;
    }
    return -1;
}

// The reverse of IllumTypeOfName: 34 gives "F11", and the daylight type with 75 gives "D75". Other
// types give an empty name. The temperature matters for the daylight type alone.
std::string IllumNameOfType(int axIllumType, int axTemperature)
{
    const char* const alPlain[] = {"A", "C", "D65", "D50"};
    if (axIllumType >= 0 && axIllumType <= 3)
        return alPlain[axIllumType];
    if (axIllumType == THIllumination::DaylightIllumType)
        return "D" + std::to_string(axTemperature);
    if (axIllumType >= 24 && axIllumType <= 35)
        return "F" + std::to_string(axIllumType - 23);
    return std::string();
}

namespace
{
// Read in both directions, so each code may appear only once; otherwise DStdNameOfType would
// return whichever name sorts first. The codes 5 to 7 have no name here.
const std::map<std::string, int> glDStdCodes = {{"Status A", 0}, {"Status T", 1}, {"DIN", 2},      {"DIN NB", 3},
                                                {"SPI", 4},      {"User", 8},     {"Status E", 9}, {"Status I", 10}};
} // namespace

// The name must match exactly, including case; -1 means there is no code for it.
int DStdTypeOfName(const std::string& rxName)
{
    auto plEntry = glDStdCodes.find(rxName);
    return plEntry == glDStdCodes.end() ? -1 : plEntry->second;
}

std::string DStdNameOfType(int axDStdType)
{
    for (const auto& [rlName, alCode] : glDStdCodes)
        if (alCode == axDStdType)
            return rlName;
    return std::string();
}

// Returns the first obstacle found, in the order spectral data, filter, tolerance. A job without a
// body has nothing to check and passes. ConvertV1ToQ27 does not run this check itself.
JobCheck ValidateJobForQ27(AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return JobWritable;
    const Serie& rlWhite = plBody->GetPaperWhite();
    // An invalid paper white is no obstacle, because FillPaperWhite then writes it without a
    // spectrum.
    if (rlWhite.IsValid() && !rlWhite.IsSpectrum())
        return NotSpectral;
    for (const auto& plSerie : plBody->GetSeries())
        if (!plSerie->IsSpectrum())
            return NotSpectral;
    ValueFilterType alFilter = plBody->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    if (alFilter == D8iFilter || alFilter == D8eFilter || alFilter == D8tFilter)
        return SphereFilter;
    for (const auto& plSerie : plBody->GetSeries())
        if (IsUnsupportedTolerance(plSerie->GetToleranz().GetToleranceModus()))
            return UnsupportedTolerance;
    return JobWritable;
}

// Gathers the names in job order, the paper white and then each series followed by its samples,
// and returns the first that has characters outside Windows-1252, together with those characters.
// The gathered pointers own nothing and are valid only while the body and its series hold the
// objects.
std::optional<UnwritableName> FindUnwritableName(AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return std::nullopt;
    std::vector<const objectId*> alNamed{&plBody->GetPaperWhite()};
    for (const auto& plSerie : plBody->GetSeries())
    {
        alNamed.push_back(plSerie.get());
        boost::shared_ptr<Sample> plSample;
        // GetSample fills plSample and returns 0 while there is a sample at index i; another
        // result or a null pointer ends the loop.
        for (int i = 0; plSerie->GetSample(plSample, i) == 0 && plSample; ++i)
            alNamed.push_back(plSample.get());
    }
    for (const objectId* plObject : alNamed)
    {
        const String& rlName = plObject->GetBezeichnung();
        const std::u16string alOutside = FirstOutsideWindows1252(rlName.Units());
        if (!alOutside.empty())
            return UnwritableName{rlName, String(alOutside)};
    }
    return std::nullopt;
}

void ToleranceToQ27(THToleranceSettings& rxTolerance, const Serie& rxSerie)
{
    const Toleranz& rlTolerance = rxSerie.GetToleranz();
    const int alMode = rlTolerance.GetToleranceModus();
    // This mode is stored as a class and its value, so no limits or formula are written.
    if (alMode == D)
    {
        rxTolerance.amClass = 5;
        rxTolerance.amClassValue = 0.1f;
        return;
    }
    static const std::map<int, int> glFormulas = {{CIE_dE, THToleranceSettings::CIELab},
                                                  {FMC, THToleranceSettings::FMC},
                                                  {CMC, THToleranceSettings::CMC},
                                                  {DE94, THToleranceSettings::DE94},
                                                  {DE2000, THToleranceSettings::DE2000}};
    auto plFormula = glFormulas.find(alMode);
    // For a mode without a counterpart rxTolerance stays as the caller passed it.
    if (alMode != CIE_dLab && plFormula == glFormulas.end())
        return;
    for (unsigned short i = 0; i < 3; ++i)
        rxTolerance.amLimits[i] = rlTolerance[i];
    // Per-coordinate limits need no formula. Leaving here also guarantees that plFormula is a real
    // entry when it is read below.
    if (alMode == CIE_dLab)
    {
        rxTolerance.amDifferenceKind = THToleranceSettings::ByCoordinate;
        return;
    }
    rxTolerance.amDifferenceKind = THToleranceSettings::ByFormula;
    rxTolerance.amFormula = plFormula->second;
    // In the formula modes element 0 of the tolerance is the limit and the elements after it are
    // the weights: two for CMC, three for DE94 and DE2000. ApplySeries reads them back by the same
    // indexes.
    if (alMode == CMC)
    {
        rxTolerance.amCmcWeight1 = rlTolerance[1];
        rxTolerance.amCmcWeight2 = rlTolerance[2];
    }
    else if (alMode == DE94 || alMode == DE2000)
    {
        rxTolerance.amWeight1 = rlTolerance[1];
        rxTolerance.amWeight2 = rlTolerance[2];
        rxTolerance.amWeight3 = rlTolerance[3];
    }
}

bool FillJobSettings(THJobSettings& rxSettings, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return false;
    rxSettings.SetDefaults();
    const MeasuringCondition alCondition = plBody->MakeMeasuringCondition();
    int alTemperature = 65;
    const auto plIlluminant = alCondition.GetIllum().GetIlluminant();
    // Without an illuminant, or with a name that has no code, -1 is passed on with the temperature
    // 65.
    const int alIllum = plIlluminant ? IllumTypeOfName(plIlluminant->GetName(), alTemperature) : -1;
    rxSettings.amIllumination.SetFromIllumType(alIllum, alTemperature);
    rxSettings.amObserver.SetFromObserverType(alCondition.GetObserver().GetObserverType());
    const auto plStandard = alCondition.GetDStd().GetDensityStandard();
    rxSettings.amDensityStd.SetFromDStdType(plStandard ? DStdTypeOfName(plStandard->GetName()) : -1);
    rxSettings.amFilter.SetFromValueFilterType(alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType());
    rxSettings.amWhiteBase.SetFromStoredWBaseType(alCondition.GetPhysicalConditions().GetWBase().GetWBaseType());
    // The job-wide formula and weights come from the first series alone. Limits are not copied
    // here; FillSeries writes them with each reference.
    if (plBody->HasSeries())
    {
        THToleranceSettings alTolerance;
        ToleranceToQ27(alTolerance, *plBody->GetSeries().front());
        rxSettings.amFormula = alTolerance.amFormula;
        rxSettings.amCmcWeight1 = alTolerance.amCmcWeight1;
        rxSettings.amCmcWeight2 = alTolerance.amCmcWeight2;
        rxSettings.amWeight1 = alTolerance.amWeight1;
        rxSettings.amWeight2 = alTolerance.amWeight2;
        rxSettings.amWeight3 = alTolerance.amWeight3;
    }
    return true;
}

bool FillPaperWhite(THJob& rxFile, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return false;
    // Works on a copy of the file's paper white, so SetPaperWhite below is what brings the changes
    // into the file.
    THSample alWhite = rxFile.GetPaperWhite();
    const Serie& rlWhite = plBody->GetPaperWhite();
    CopyIdentity(alWhite, rlWhite);
    if (rlWhite.IsValid())
    {
        THSpectrum alSpectrum(PhysicalFor(plBody->MakeMeasuringCondition()));
        alSpectrum.SetFromReflectance(rlWhite.GetSpectrum());
        alWhite.AddSpectrum(alSpectrum);
    }
    rxFile.SetPaperWhite(alWhite);
    return true;
}

// Each program series becomes a file series whose reference holds the name, tolerance and
// spectrum, while the samples follow as separate entries. A false result abandons the whole file,
// since ConvertV1ToQ27 then never reaches Save.
bool FillSeries(THJob& rxFile, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return false;
    CopyIdentity(rxFile, rxJob);
    boost::shared_ptr<Serie> plSerie;
    for (int s = 0; plBody->GetSerie(plSerie, s) == 0 && plSerie; ++s)
    {
        THSeries alSeries;
        alSeries.amDate = plSerie->GetDate();
        alSeries.amTime = plSerie->GetTime();
        THReference alReference;
        CopyIdentity(alReference, *plSerie);
        std::string alName = plSerie->GetBezeichnung().ToStdString();
        // A name shorter than the prefix just compares unequal, and substr runs only after a
        // match, so its start is within the text.
        if (alName.compare(0, glPrefix.size(), glPrefix) == 0)
            alReference.amName = String(alName.substr(glPrefix.size()));
        alReference.amId = 0;
        ToleranceToQ27(alReference.amTolerance, *plSerie);
        if (!plSerie->IsSpectrum())
            return false;
        alReference.AddSpectrum(SpectrumOf(*plSerie));
        // The reference is set, and below the series added, only once its contents are complete.
        alSeries.SetReference(alReference);
        boost::shared_ptr<Sample> plSample;
        for (int i = 0; plSerie->GetSample(plSample, i) == 0 && plSample; ++i)
        {
            THSample alSample;
            CopyIdentity(alSample, *plSample);
            alSample.amId = 0;
            alSample.AddSpectrum(SpectrumOf(*plSample));
            alSeries.AddSample(alSample);
        }
        rxFile.AddSeries(alSeries);
    }
    return true;
}

// Takes the filter from rxPhysical and everything else from rxColorimetric, so a spectrum can keep
// its own filter under the job's illuminant, observer and density standard. A part the program
// does not know falls back to the value of a default MeasuringCondition; only an unknown
// illuminant is logged.
void MeasuringConditionFromQ27(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric,
                               MeasuringCondition& rxCondition)
{
    const int alFilter = rxPhysical.amFilter.ToValueFilterType();
    // A negative result means the file's filter has no program type, and must not be cast to
    // ValueFilterType.
    const PhysicalConditions alPhysical(ActualFilterClass(alFilter < 0 ? ValueFilterTypeDummy : ValueFilterType(alFilter)),
                                        WBaseClass(StoredWBaseType(rxColorimetric.amWhiteBase.ToStoredWBaseType())), 4);
    MeasuringCondition alDefault;
    const std::string alIllumName = IllumNameOfType(rxColorimetric.amIllumination.ToIllumType(),
                                                    rxColorimetric.amIllumination.GetTemperature());
    IllumClass alIllum = alDefault.GetIllum();
    if (auto plIlluminant = pellucor::cmetry::IlluminantRepository::Get(alIllumName))
        alIllum = IllumClass(plIlluminant);
    else
        LogFile::Instance().Write("Job file illuminant " + alIllumName + " unknown, default kept", "Q27");
    const int alObserver = rxColorimetric.amObserver.ToObserverType();
    ObserverClass alObserverClass = alObserver < 0 ? alDefault.GetObserver() : ObserverClass(ObserverType(alObserver));
    DStdClass alStandard = alDefault.GetDStd();
    if (auto plStandard = pellucor::cmetry::DensityStandardRepository::Get(
            DStdNameOfType(rxColorimetric.amDensityStd.ToDStdType())))
        alStandard = DStdClass(plStandard);
    rxCondition = MeasuringCondition(alIllum, alObserverClass, alStandard, alPhysical);
}

// Needs at least SpectralBands::Count values and ignores further ones; with fewer it returns false
// and leaves rxResult alone.
bool SpectrumFromQ27(const THSpectrum& rxSpectrum, const PhysicalConditions& rxConditions,
                     ReflectanceSpectrum& rxResult)
{
    if (rxSpectrum.amValues.size() < size_t(SpectralBands::Count))
        return false;
    std::vector<double> alValues(SpectralBands::Count);
    for (int i = 0; i < SpectralBands::Count; ++i)
        alValues[size_t(i)] = rxSpectrum.amValues[size_t(i)].ToFloat();
    rxResult = ReflectanceSpectrum(alValues, rxConditions);
    // The values are converted back from the instrument's calibration space only while settings
    // exist, as they do inside ConvertQ27ToV1. Otherwise they stay as the file has them.
    if (auto plSettings = ConversionSettings::Instance())
        rxResult = plSettings->FromDeviceSpace(rxResult);
    return true;
}

bool ApplyJobSettings(const THJobSettings& rxSettings, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return false;
    MeasuringCondition alCondition;
    // The job settings serve as both the physical and the colorimetric part, so here the filter is
    // the job's own.
    MeasuringConditionFromQ27(rxSettings, rxSettings, alCondition);
    plBody->SetMeasuringCondition(alCondition);
    return true;
}

bool ApplyPaperWhite(const THJob& rxFile, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return true;
    // A new Serie replaces the job's paper white as a whole. The result of TakeFirstSpectrum is
    // not used: a file without a readable white spectrum still loads, and the white then carries
    // just its name, date and time. This matches what FillPaperWhite writes for an invalid white.
    Serie alWhite;
    CopyIdentity(alWhite, rxFile.GetPaperWhite());
    TakeFirstSpectrum(rxFile.GetPaperWhite(), rxFile.GetSettings(), alWhite);
    plBody->SetPaperWhite(alWhite);
    return true;
}

// Builds each series completely, with tolerance, spectrum and samples, before adding it to the
// job. The first spectrum that cannot be taken ends the reading with false, and series added
// before that point remain in the job.
bool ApplySeries(THJob& rxFile, AuftragId& rxJob)
{
    boost::shared_ptr<Auftrag> plBody = rxJob.GetAuftrag();
    if (!plBody)
        return false;
    const std::string alName = rxFile.amName.ToStdString();
    // The job's name ends at the first ".", so "COVER.JOB" becomes "COVER"; a name without one is
    // kept whole.
    rxJob.SetBezeichnung(String(alName.substr(0, alName.find('.'))));
    rxJob.SetDate(rxFile.amDate);
    rxJob.SetTime(rxFile.amTime);
    const THJobSettings& rlSettings = rxFile.GetSettings();
    for (size_t s = 0; THSeries* plSeries = rxFile.GetSeries(s); ++s)
    {
        const THReference alReference = plSeries->GetReference();
        auto plSerie = boost::make_shared<Serie>();
        CopyIdentity(*plSerie, alReference);

        // Starts from the new series' own tolerance, which stays in force when the file's
        // difference kind or formula is none of those handled below.
        Toleranz alTolerance = plSerie->GetToleranz();
        const THToleranceSettings& rlFile = alReference.amTolerance;
        const float* plLimits = rlFile.amLimits;
        if (rlFile.amDifferenceKind == THToleranceSettings::ByCoordinate)
        {
            alTolerance.SetToleranceModus(CIE_dLab);
            // The file holds a single set of three limits, which is passed for both halves of the
            // arguments: 1, 2, 3 gives 1, 2, 3, 1, 2, 3.
            alTolerance.SetV(plLimits[0], plLimits[1], plLimits[2], plLimits[0], plLimits[1], plLimits[2]);
        }
        else if (rlFile.amDifferenceKind == THToleranceSettings::ByFormula)
        {
            const float alWeights[3] = {rlFile.amWeight1, rlFile.amWeight2, rlFile.amWeight3};
            switch (rlFile.amFormula)
            {
            case THToleranceSettings::CIELab:
                alTolerance.SetToleranceModus(CIE_dE);
                alTolerance[0] = plLimits[0];
                break;
            case THToleranceSettings::CMC:
                alTolerance.SetToleranceModus(CMC);
                alTolerance[0] = plLimits[0];
                alTolerance[1] = rlFile.amCmcWeight1;
                alTolerance[2] = rlFile.amCmcWeight2;
                break;
            case THToleranceSettings::FMC:
                alTolerance.SetToleranceModus(FMC);
                alTolerance[0] = plLimits[0];
                break;
            case THToleranceSettings::DE94:
            case THToleranceSettings::DE2000:
                alTolerance.SetToleranceModus(rlFile.amFormula == THToleranceSettings::DE94 ? DE94 : DE2000);
                alTolerance[0] = plLimits[0];
                // Shifted by one because element 0 holds the limit; the weights go to elements 1
                // to 3.
                for (unsigned short i = 0; i < 3; ++i)
                    alTolerance[i + 1] = alWeights[i];
                break;
            }
        }
        plSerie->SetToleranz(alTolerance);

        // A reference can hold several spectra, so the one that fits the job's settings is picked.
        // It is wrapped in a sample of its own because TakeFirstSpectrum looks only at index 0;
        // when none fits, that sample stays empty and the series is refused.
        const THSpectrum* plSpectrum = alReference.FindSpectrum(rlSettings);
        THSample alFound;
        if (plSpectrum)
            alFound.AddSpectrum(*plSpectrum);
        if (!TakeFirstSpectrum(alFound, rlSettings, *plSerie))
            return Refuse("series " + std::to_string(s) + ": no spectrum under the job's conditions");

        for (size_t i = 0; THSample* plFileSample = plSeries->GetSample(i); ++i)
        {
            auto plSample = boost::make_shared<Sample>();
            CopyIdentity(*plSample, *plFileSample);
            // Must follow CopyIdentity, because the substitute name is made from the date and time
            // copied there.
            if (plFileSample->amName.IsEmpty())
                plSample->SetBezeichnung(plSample->GetDateTimeStr());
            // Samples are not matched against the job's settings as the reference is; their first
            // spectrum is used.
            if (!TakeFirstSpectrum(*plFileSample, rlSettings, *plSample))
                return Refuse("series " + std::to_string(s) + ", sample " + std::to_string(i)
                              + ": no spectrum of 36 values");
            plSerie->AddSample(plSample);
        }
        // Adding the series also records its job-mode window.
        plBody->AddSerie(plSerie);
    }
    return true;
}
} // namespace pellucor::jobtoq27

bool ConvertV1ToQ27(AuftragId& rxJob, THStream& rxStream)
{
    using namespace pellucor::jobtoq27;
    try
    {
        // Settings that exist already stay in use, so a caller can choose the calibration space
        // beforehand. Both scopes end before a catch block runs, so settings created here and the
        // builder's factory are undone after an exception too.
        ConversionSettingsScope alSettings;
        JobFileFactoryScope alFactory;
        THJob alFile;
        // Names are checked before anything is filled or saved, so a refused job leaves the stream
        // unwritten.
        if (const std::optional<UnwritableName> alName = FindUnwritableName(rxJob))
        {
            LogFile::Instance().Write("ConvertV1ToQ27: the job file cannot hold the name " + alName->amName.ToStdString(),
                                      "Q27");
            return false;
        }
        // The chain stops at the first step that fails, and Save comes last, so an incomplete file
        // is never written.
        return FillJobSettings(alFile.GetSettings(), rxJob) && FillPaperWhite(alFile, rxJob)
               && FillSeries(alFile, rxJob) && THASCIIBuilder::Save(alFile, rxStream);
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("ConvertV1ToQ27: ") + rxError.what(), "Q27");
        return false;
    }
}

bool ConvertQ27ToV1(THStream& rxStream, AuftragId& rxJob)
{
    using namespace pellucor::jobtoq27;
    try
    {
        ConversionSettingsScope alSettings;
        JobFileFactoryScope alFactory;
        THJob alFile;
        // Loading needs the job-file factory installed above, since the builder creates the file's
        // elements through it.
        if (!THASCIIBuilder::Load(alFile, rxStream))
            return false;
        // The range check comes before the Apply steps, so a file with bad values leaves rxJob
        // unchanged.
        if (!alFile.CheckData())
        {
            LogFile::Instance().Write("ConvertQ27ToV1: job file values out of range", "Q27");
            return false;
        }
        // ApplyJobSettings goes first and fails for a job without a body, so the later steps run
        // only when there is one to fill.
        return ApplyJobSettings(alFile.GetSettings(), rxJob) && ApplyPaperWhite(alFile, rxJob)
               && ApplySeries(alFile, rxJob);
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("ConvertQ27ToV1: ") + rxError.what(), "Q27");
        return false;
    }
}
