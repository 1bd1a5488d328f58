/*
 * Checks the conversion between jobs and the instrument's job text with no instrument involved.
 * The mapping tests compare single codes in both directions, including what unknown codes turn
 * into. The validate, fill and apply tests run one stage each on its own, and the round-trip tests
 * send a JobFixture job through ConvertV1ToQ27 and back through ReadBack. At most one
 * ConversionSettings instance may exist at a time, so the round trips also check that none is left
 * behind, and separate tests cover its lifetime and its change of spectra.
 */
#include "JobFixture.h"

#include "exchange/q27/ConversionSettings.h"
#include "exchange/q27/JobToQ27.h"
#include "exchange/q27/THMemoryStream.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/base/LogFile.h"
#include "platform/colour/IlluminantRepository.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace pellucor::jobtoq27;
using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

namespace
{
// The stream is handed over just as the write leaves it, with no rewind, so ConvertQ27ToV1 must
// find the start of the text by itself.
bool ReadBack(const std::string& rxText, AuftragId& rxJob)
{
    THMemoryStream alStream;
    alStream.write(rxText.data(), long(rxText.size()));
    return ConvertQ27ToV1(alStream, rxJob);
}

std::string IllumName(const MeasuringCondition& rxCondition)
{
    return rxCondition.GetIllum().GetIlluminant()->GetName();
}

// A reflectance of 0.5 is stored as 8192, so one stored step is 1/16384, and that is the largest
// difference allowed per value. The ASSERT leaves only this helper, not the test that called it.
void ExpectSpectraClose(const ReflectanceSpectrum& rxBack, const ReflectanceSpectrum& rxOriginal)
{
    ASSERT_TRUE(rxBack.IsValid());
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(rxBack[i], rxOriginal[i], 1.0 / 16384) << i;
}
} // namespace

TEST(JobToQ27Mapping, PhysicalFilterBothWays)
{
    // Program filters 0, 4, 7, 8 and 9 have no value of their own in the file and all become 0.
    // The way back turns 0 into -1, so these filters cannot be recovered, while 5 goes to 4 and
    // returns as 5.
    const std::pair<int, int> alToFile[] = {{1, 1}, {2, 2}, {3, 3},  {5, 4},  {6, 10}, {10, 11},
                                            {11, 12}, {0, 0}, {4, 0}, {7, 0}, {8, 0},  {9, 0}};
    for (auto [alProgram, alFile] : alToFile)
    {
        THPhysicalFilter alFilter;
        alFilter.SetFromValueFilterType(alProgram);
        EXPECT_EQ(alFilter.GetValue(), alFile) << alProgram;
    }
    const std::pair<int, int> alFromFile[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {10, 6}, {11, 10}, {12, 11}, {0, -1}, {13, -1}};
    for (auto [alFile, alProgram] : alFromFile)
        EXPECT_EQ(THPhysicalFilter(alFile).ToValueFilterType(), alProgram) << alFile;
}

TEST(JobToQ27Mapping, IlluminantBothWays)
{
    struct Case
    {
        int amProgram;
        int amFile;
        int amNumber;
    };
    // Program codes 24 to 35 stand for F1 to F12. Those without a file code of their own share
    // code 8 and are told apart by a number, the program code less 23: 26 gives 3 and 35 gives 12.
    // Codes 25, 30 and 34 have file codes of their own, and for them, as for the other
    // illuminants, the number stays at 8.
    const Case alCases[] = {{0, 0, 8},  {1, 1, 8},  {2, 2, 8},  {3, 3, 8},  {8, 9, 8},  {25, 5, 8},
                            {30, 6, 8}, {34, 7, 8}, {24, 8, 1}, {26, 8, 3}, {31, 8, 8}, {35, 8, 12}};
    for (const Case& rlCase : alCases)
    {
        THIllumination alIllum;
        alIllum.SetFromIllumType(rlCase.amProgram);
        EXPECT_EQ(alIllum.GetIlluminant(), rlCase.amFile) << rlCase.amProgram;
        EXPECT_EQ(alIllum.GetFluorescentNumber(), rlCase.amNumber) << rlCase.amProgram;
        EXPECT_EQ(alIllum.ToIllumType(), rlCase.amProgram) << rlCase.amProgram;
    }
    // Types the file does not know leave the illuminant at -1 instead of falling back to a known
    // one.
    for (int alOther : {-1, 4, 9, 17, 23, 36})
    {
        THIllumination alIllum;
        alIllum.SetFromIllumType(alOther);
        EXPECT_EQ(alIllum.GetIlluminant(), -1) << alOther;
    }
    THIllumination alDaylight;
    // Daylight is one type, 16, whose temperature is kept beside it. ToIllumType returns only the
    // type, so a caller must fetch the temperature separately or D55 and D75 become the same.
    alDaylight.SetFromIllumType(16, 75);
    EXPECT_EQ(alDaylight.GetIlluminant(), 4);
    EXPECT_EQ(alDaylight.GetTemperature(), 75);
    EXPECT_EQ(alDaylight.ToIllumType(), 16);
    EXPECT_EQ(THIllumination(10).ToIllumType(), -1);

    const std::pair<const char*, int> alNames[] = {{"A", 0},   {"C", 1},   {"D65", 2}, {"D50", 3}, {"D55", 16},
                                                   {"D75", 16}, {"F1", 24}, {"F12", 35}, {"F13", -1}, {"S0", -1}};
    for (auto [plName, alCode] : alNames)
    {
        int alTemperature = 0;
        EXPECT_EQ(IllumTypeOfName(plName, alTemperature), alCode) << plName;
        // D55 and D75 both have code 16, so the name can be rebuilt only with the temperature that
        // IllumTypeOfName has just filled in. Unknown names give -1 and have nothing to turn back.
        if (alCode >= 0)
        {
            EXPECT_EQ(IllumNameOfType(alCode, alTemperature), plName);
        }
    }
}

TEST(JobToQ27Mapping, ObserverWhiteBaseDensityStandard)
{
    // Valid observers have the same number on both sides, so one table serves both directions.
    const std::pair<int, int> alObservers[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}};
    for (auto [alProgram, alFile] : alObservers)
    {
        THObserver alObserver;
        alObserver.SetFromObserverType(alProgram);
        EXPECT_EQ(alObserver.GetValue(), alFile);
        EXPECT_EQ(THObserver(alProgram).ToObserverType(), alFile);
    }
    // Only file value 1 gives 0. Unknown values such as -1 and 3 are not reported but end up as 1,
    // the same as 0 and 2.
    const std::pair<int, int> alWhiteBases[] = {{0, 1}, {1, 0}, {2, 1}, {-1, 1}, {3, 1}};
    for (auto [alFile, alProgram] : alWhiteBases)
        EXPECT_EQ(THWhiteBase(alFile).ToStoredWBaseType(), alProgram) << alFile;

    // The two numberings are permuted, so a value passed on unconverted would still look valid:
    // program 0 is 2 in the file, while file 0 is program 2.
    const std::pair<int, int> alStandards[] = {{0, 2}, {1, 5}, {2, 0}, {3, 1}, {4, 6}, {8, 7}, {9, 3}, {10, 4}};
    for (auto [alProgram, alFile] : alStandards)
    {
        THDensityStd alStandard;
        alStandard.SetFromDStdType(alProgram);
        EXPECT_EQ(alStandard.GetValue(), alFile) << alProgram;
        EXPECT_EQ(THDensityStd(alFile).ToDStdType(), alProgram) << alFile;
    }
    THDensityStd alOther;
    alOther.SetFromDStdType(5);
    EXPECT_EQ(alOther.GetValue(), -1);
    EXPECT_EQ(THDensityStd(8).ToDStdType(), -1);
}

TEST(JobToQ27Mapping, ToleranceModesToTheFileAndBack)
{
    struct Case
    {
        int amMode;
        int amKind;
        int amFormula;
        int amBackMode;
        float amBackV0;
    };
    // The last two rows are modes without a counterpart in the file. They are written as kind 0
    // with formula 0 and come back as CIE_dE with a limit of 3 in place of the series' own 2. The
    // loss is silent at this level, which is why ValidateJobForQ27 has to turn such a mode away
    // beforehand, as its own test shows for the elliptical one.
    const Case alCases[] = {
        {CIE_dE, 0, 0, CIE_dE, 2.0f}, {CIE_dLab, 1, 0, CIE_dLab, 2.0f}, {FMC, 0, 2, FMC, 2.0f},
        {CMC, 0, 1, CMC, 2.0f},       {DE94, 0, 3, DE94, 2.0f},         {DE2000, 0, 4, DE2000, 2.0f},
        {CIE_dLCH_Elliptical, 0, 0, CIE_dE, 3.0f}, {LABQV, 0, 0, CIE_dE, 3.0f},
    };
    for (const Case& rlCase : alCases)
    {
        JobFixture alFixture;
        auto plSerie = alFixture.AddSeries("X", 0, rlCase.amMode);
        THToleranceSettings alTolerance;
        ToleranceToQ27(alTolerance, *plSerie);
        EXPECT_EQ(alTolerance.amDifferenceKind, rlCase.amKind) << rlCase.amMode;
        EXPECT_EQ(alTolerance.amFormula, rlCase.amFormula) << rlCase.amMode;

        // Limits by coordinate come back as both the upper and the lower limits.
        const float cgLimits[3] = {1.5f, 2.25f, 3.75f};
        // Three different limits replace the fixture's values, so a swapped coordinate shows. The
        // file has three and the program six, hence v % 3 below: V1 and V4 must both be 2.25.
        if (rlCase.amKind == 1)
            std::copy(std::begin(cgLimits), std::end(cgLimits), alTolerance.amLimits);

        // The file is assembled by hand, so only ApplySeries is under test and not the reading of
        // text. The 36 equal values give the reference a spectrum of half reflectance.
        THJob alFile;
        THSeries alSeries;
        THReference alReference;
        alReference.amTolerance = alTolerance;
        THSpectrum alSpectrum(alFile.GetSettings());
        alSpectrum.amValues.assign(36, THFixed16{8192});
        alReference.AddSpectrum(alSpectrum);
        alSeries.SetReference(alReference);
        alFile.AddSeries(alSeries);
        AuftragId alBack{boost::shared_ptr<Kunde>()};
        ASSERT_TRUE(ApplySeries(alFile, alBack));
        const Toleranz& rlBack = alBack.GetAuftrag()->GetSeries().at(0)->GetToleranz();
        EXPECT_EQ(rlBack.GetToleranceModus(), rlCase.amBackMode) << rlCase.amMode;
        if (rlCase.amKind == 1)
            for (unsigned short v = 0; v < 6; ++v)
                EXPECT_FLOAT_EQ(rlBack[v], cgLimits[v % 3]) << "V" << v;
        else
            EXPECT_FLOAT_EQ(rlBack[0], rlCase.amBackV0) << rlCase.amMode;
    }
}

TEST(JobToQ27Mapping, CmcToleranceKeepsItsValues)
{
    JobFixture alFixture;
    auto plSerie = alFixture.AddSeries("X", 0, CMC);
    THToleranceSettings alTolerance;
    ToleranceToQ27(alTolerance, *plSerie);
    // The limits equal V0, V1 and V2 of the fixture, and the two CMC weights repeat the 2 and 1
    // found in V1 and V2. After the trip through the text all three values must still be there.
    EXPECT_FLOAT_EQ(alTolerance.amLimits[0], 2.0f);
    EXPECT_FLOAT_EQ(alTolerance.amLimits[1], 2.0f);
    EXPECT_FLOAT_EQ(alTolerance.amLimits[2], 1.0f);
    EXPECT_FLOAT_EQ(alTolerance.amCmcWeight1, 2.0f);
    EXPECT_FLOAT_EQ(alTolerance.amCmcWeight2, 1.0f);
    AuftragId alBack{boost::shared_ptr<Kunde>()};
    ASSERT_TRUE(ReadBack(alFixture.Written(), alBack));
    const Toleranz& rlBack = alBack.GetAuftrag()->GetSeries().at(0)->GetToleranz();
    EXPECT_EQ(rlBack.GetToleranceModus(), CMC);
    EXPECT_FLOAT_EQ(rlBack[0], 2.0f);
    EXPECT_FLOAT_EQ(rlBack[1], 2.0f);
    EXPECT_FLOAT_EQ(rlBack[2], 1.0f);
}

TEST(JobToQ27Mapping, DensityToleranceSetsItsClass)
{
    JobFixture alFixture;
    auto plSerie = alFixture.AddSeries("X", 0, D);
    THToleranceSettings alTolerance;
    // The class starts at another value, so the 5 below can only come from ToleranceToQ27.
    alTolerance.amClass = 1;
    ToleranceToQ27(alTolerance, *plSerie);
    EXPECT_EQ(alTolerance.amClass, 5);
    EXPECT_FLOAT_EQ(alTolerance.amClassValue, 0.1f);
    // For density the limit is 3, not the 2 the series has in V0, so the series' own value is not
    // what gets stored.
    EXPECT_FLOAT_EQ(alTolerance.amLimits[0], 3.0f);
}

TEST(JobToQ27Validate, Cases)
{
    struct Case
    {
        const char* pmWhat;
        ValueFilterType amFilter;
        bool amLabPaperWhite;
        bool amLabReference;
        int amMode;
        JobCheck amResult;
    };
    // The fifth row fixes the order of the checks: a job with both a colour-only paper white and a
    // sphere filter is reported as NotSpectral. Swapping the checks would change which message the
    // user gets.
    const Case alCases[] = {
        {"spectral", NoFilter, false, false, CMC, JobWritable},
        {"sphere filter", D8eFilter, false, false, CMC, SphereFilter},
        {"D8i filter", D8iFilter, false, false, CMC, SphereFilter},
        {"colour-only paper white", NoFilter, true, false, CMC, NotSpectral},
        {"colour-only paper white beats the filter", D8tFilter, true, false, CMC, NotSpectral},
        {"colour-only reference", NoFilter, false, true, CMC, NotSpectral},
        {"elliptical tolerance", NoFilter, false, false, CIE_dLCH_Elliptical, UnsupportedTolerance},
        {"maker's Lab tolerance", NoFilter, false, false, DEQV, UnsupportedTolerance},
        {"density tolerance", NoFilter, false, false, D, JobWritable},
    };
    for (const Case& rlCase : alCases)
    {
        JobFixture alFixture("D65", rlCase.amFilter);
        if (rlCase.amLabPaperWhite)
        {
            Serie alWhite;
            alWhite.SetLab(LABVector());
            alFixture.Body().SetPaperWhite(alWhite);
        }
        auto plSerie = alFixture.AddSeries("S", 1, rlCase.amMode);
        if (rlCase.amLabReference)
        {
            // AddSeries has already given the reference a spectrum, so it must be cleared first to
            // leave a reference that has colour values only.
            plSerie->ClearValues();
            plSerie->SetLab(LABVector());
        }
        EXPECT_EQ(ValidateJobForQ27(alFixture.amJob), rlCase.amResult) << rlCase.pmWhat;
    }
    // A job without a body passes validation, yet FillJobSettings returns false for the same kind
    // of job. JobWritable therefore does not prove that there is a body to write.
    AuftragId alWithoutBody;
    EXPECT_EQ(ValidateJobForQ27(alWithoutBody), JobWritable);
}

TEST(JobToQ27Fill, SettingsCarryTheJobsConditions)
{
    struct Case
    {
        const char* pmIllum;
        int amTemperature;
        int amCode;
    };
    // D75 is carried as type 16 with temperature 75. Illuminant A has no such temperature, and the
    // setting stays at 65.
    const Case alCases[] = {{"D65", 65, 2}, {"D75", 75, 16}, {"A", 65, 0}};
    for (auto [plIllum, alTemperature, alCode] : alCases)
    {
        JobFixture alFixture(plIllum, PolFilter);
        alFixture.AddSeries("S", 0, DE2000);
        THJobSettings alSettings;
        ASSERT_TRUE(FillJobSettings(alSettings, alFixture.amJob));
        EXPECT_EQ(alSettings.amIllumination.GetTemperature(), alTemperature) << plIllum;
        EXPECT_EQ(alSettings.amIllumination.ToIllumType(), alCode) << plIllum;
        EXPECT_EQ(alSettings.amFilter.GetValue(), 2);
        EXPECT_EQ(alSettings.amObserver.GetValue(), 0);
        EXPECT_EQ(alSettings.amDensityStd.GetValue(), 5);
        EXPECT_EQ(alSettings.amWhiteBase.ToString().ToStdString(), "Pap") << "the job's own white base";
        // Formula 4 belongs to the DE2000 mode of the series added above, and the weights 2 and
        // 0.5 match values in its tolerance. The limit of 3 does not come from the series, whose
        // V0 is 2.
        EXPECT_EQ(alSettings.amFormula, 4);
        EXPECT_FLOAT_EQ(alSettings.amWeight1, 2.0f);
        EXPECT_FLOAT_EQ(alSettings.amWeight3, 0.5f);
        EXPECT_FLOAT_EQ(alSettings.amLimits[0], 3.0f);
    }
    JobFixture alAbsolute("D65", NoFilter, Abs);
    THJobSettings alAbsoluteSettings;
    ASSERT_TRUE(FillJobSettings(alAbsoluteSettings, alAbsolute.amJob));
    EXPECT_EQ(alAbsoluteSettings.amWhiteBase.ToString().ToStdString(), "Abs");
    AuftragId alWithoutBody;
    THJobSettings alSettings;
    EXPECT_FALSE(FillJobSettings(alSettings, alWithoutBody));
}

TEST(JobToQ27Fill, ReferenceNameDropsTheVerantoPrefix)
{
    // The prefix counts only at the very start and only with the blank after it. The word alone,
    // or joined to the next letters, is kept whole.
    const std::pair<const char*, const char*> alCases[] = {
        {"VERANTO X1", "X1"}, {"VERANTO", "VERANTO"}, {"VERANTOX1", "VERANTOX1"}, {"X VERANTO 1", "X VERANTO 1"}};
    for (auto [plName, plReference] : alCases)
    {
        JobFixture alFixture;
        alFixture.AddSeries(plName, 1);
        THJob alFile;
        ASSERT_TRUE(FillSeries(alFile, alFixture.amJob));
        EXPECT_EQ(alFile.GetSeries(0)->GetReference().amName.ToStdString(), plReference);
        // The name moves to the reference and the series' own name field stays empty, so a reader
        // has to look for it in the reference.
        EXPECT_TRUE(alFile.GetSeries(0)->amName.IsEmpty());
        EXPECT_EQ(alFile.GetSeries(0)->GetReference().amId, 0);
    }
}

TEST(JobToQ27Fill, HalfReflectanceIsStoredAs8192)
{
    JobFixture alFixture;
    auto plSerie = alFixture.AddSeries("S", 0);
    // The job shares this series, so a spectrum replaced after AddSeries is the one FillSeries
    // sees.
    plSerie->SetSpectrum(ReflectanceSpectrum(0.5));
    THJob alFile;
    ASSERT_TRUE(FillSeries(alFile, alFixture.amJob));
    const THSpectrum* plSpectrum = alFile.GetSeries(0)->GetReference().GetSpectrum(0);
    ASSERT_NE(plSpectrum, nullptr);
    ASSERT_EQ(plSpectrum->amValues.size(), 36u);
    for (THFixed16 alValue : plSpectrum->amValues)
        EXPECT_EQ(alValue.amValue, 8192);
    ReflectanceSpectrum alBack;
    ASSERT_TRUE(SpectrumFromQ27(*plSpectrum, PhysicalConditions(), alBack));
    // 8192/16384 is exactly 0.5 in binary, so this comparison can be stricter than the one-step
    // tolerance used for ramps.
    EXPECT_DOUBLE_EQ(alBack[17], 0.5);
}

TEST(JobToQ27Fill, NonSpectralReferenceStopsTheSeries)
{
    JobFixture alFixture;
    alFixture.AddSeries("first", 1);
    auto plSecond = alFixture.AddSeries("second", 1);
    plSecond->ClearValues();
    THJob alFile;
    EXPECT_FALSE(FillSeries(alFile, alFixture.amJob));
    // The first series stays in the file after the failure. FillSeries does not roll back, so a
    // caller must discard the file when it returns false.
    EXPECT_EQ(alFile.GetSeriesCount(), 1u);
}

TEST(JobToQ27Apply, JobNameEndsAtTheFirstDot)
{
    // The cut is at the first dot, not the last: "A.B.C" gives "A", and ".JOB" gives an empty
    // name.
    const std::pair<const char*, const char*> alCases[] = {{"ABC.JOB", "ABC"}, {"ABC", "ABC"}, {"A.B.C", "A"}, {".JOB", ""}};
    for (auto [plFile, plJob] : alCases)
    {
        THJob alFile;
        alFile.amName = String(plFile);
        AuftragId alJob{boost::shared_ptr<Kunde>()};
        // A file without series is accepted, and the job still gets its name.
        ASSERT_TRUE(ApplySeries(alFile, alJob));
        EXPECT_EQ(alJob.GetBezeichnung().ToStdString(), plJob);
    }
}

TEST(JobToQ27RoundTrip, TwoSeriesOfThreeSamplesWithPaperWhite)
{
    // D75 and PolFilter differ from the fixture's defaults, so a reader that fell back to defaults
    // would be noticed.
    JobFixture alFixture("D75", PolFilter);
    alFixture.AddPaperWhite();
    alFixture.AddSeries("VERANTO Blue", 3, CMC);
    alFixture.AddSeries("Red", 3, DE94);
    const std::string alText = alFixture.Written();

    AuftragId alBack{boost::shared_ptr<Kunde>()};
    ASSERT_TRUE(ReadBack(alText, alBack));
    EXPECT_EQ(alBack.GetBezeichnung().ToStdString(), "Press 4");
    EXPECT_EQ(alBack.GetDate(), PtDate(2026, 5, 6));
    EXPECT_EQ(alBack.GetTime(), PtTime(7, 8, 9));

    Auftrag& rlBody = *alBack.GetAuftrag();
    const MeasuringCondition alJobCondition = rlBody.MakeMeasuringCondition();
    EXPECT_EQ(IllumName(alJobCondition), "D75");
    EXPECT_EQ(alJobCondition.GetObserver().GetObserverType(), TwoDeg);
    EXPECT_EQ(alJobCondition.GetDStd().GetDensityStandard()->GetName(), "Status T");
    EXPECT_EQ(alJobCondition.GetPhysicalConditions().GetActualFilter().GetFilterType(), PolFilter);
    // A paper-relative job comes back paper-relative.
    EXPECT_EQ(alJobCondition.GetPhysicalConditions().GetWBase().GetWBaseType(), Pap);

    const Serie& rlWhite = rlBody.GetPaperWhite();
    EXPECT_EQ(rlWhite.GetBezeichnung().ToStdString(), "Paper");
    EXPECT_EQ(rlWhite.GetDate(), PtDate(2026, 5, 1));
    EXPECT_EQ(rlWhite.GetTime(), PtTime(1, 2, 3));
    ExpectSpectraClose(rlWhite.GetSpectrum(), Ramp(0.2));

    const Auftrag& rlOriginal = *alFixture.amJob.GetAuftrag();
    ASSERT_EQ(rlBody.GetNrOfSeries(), 2);
    // The first series was written as "VERANTO Blue". Its prefix is dropped on the way to the
    // file, so the source name cannot be compared directly.
    const char* const alNames[] = {"Blue", "Red"};
    for (int s = 0; s < 2; ++s)
    {
        const Serie& rlSerie = *rlBody.GetSeries()[size_t(s)];
        const Serie& rlSource = *rlOriginal.GetSeries()[size_t(s)];
        EXPECT_EQ(rlSerie.GetBezeichnung().ToStdString(), alNames[s]);
        EXPECT_EQ(rlSerie.GetDate(), rlSource.GetDate());
        EXPECT_EQ(rlSerie.GetTime(), rlSource.GetTime());
        EXPECT_EQ(IllumName(rlSerie.GetMeasuringCondition()), "D75");
        EXPECT_EQ(rlSerie.GetMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType(),
                  PolFilter);
        EXPECT_EQ(rlSerie.GetToleranz().GetToleranceModus(), rlSource.GetToleranz().GetToleranceModus());
        // The number of values compared depends on the mode: V0 to V2 for the CMC series and V0 to
        // V3 for the DE94 series.
        for (unsigned short v = 0; v < (s == 0 ? 3 : 4); ++v)
            EXPECT_FLOAT_EQ(rlSerie.GetToleranz()[v], rlSource.GetToleranz()[v]) << s << ":" << v;
        ExpectSpectraClose(rlSerie.GetSpectrum(), rlSource.GetSpectrum());
        ASSERT_EQ(rlSerie.GetNrOfSamples(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const Sample& rlSample = *rlSerie.GetSamples()[size_t(i)];
            const Sample& rlSourceSample = *rlSource.GetSamples()[size_t(i)];
            EXPECT_EQ(rlSample.GetBezeichnung(), rlSourceSample.GetBezeichnung());
            EXPECT_EQ(rlSample.GetDate(), rlSourceSample.GetDate());
            EXPECT_EQ(rlSample.GetTime(), rlSourceSample.GetTime());
            ExpectSpectraClose(rlSample.GetSpectrum(), rlSourceSample.GetSpectrum());
        }
    }
    // Neither direction may leave its settings behind, or the next conversion would run with the
    // old ones.
    EXPECT_FALSE(ConversionSettings::Instance());
}

TEST(JobToQ27RoundTrip, SampleWithoutNameIsNamedByItsDateAndTime)
{
    JobFixture alFixture;
    auto plSerie = alFixture.AddSeries("S", 1);
    // The sample is shared with the job, so clearing its name here changes what gets written.
    plSerie->GetSamples()[0]->SetBezeichnung(String());
    AuftragId alBack{boost::shared_ptr<Kunde>()};
    ASSERT_TRUE(ReadBack(alFixture.Written(), alBack));
    const Sample& rlSample = *alBack.GetAuftrag()->GetSeries()[0]->GetSamples()[0];
    EXPECT_EQ(rlSample.GetBezeichnung(), rlSample.GetDateTimeStr());
    // Without this check the comparison above would also pass if both strings were empty.
    EXPECT_FALSE(rlSample.GetBezeichnung().IsEmpty());
}

TEST(JobToQ27RoundTrip, BadJobFilesAreRefused)
{
    JobFixture alFixture;
    alFixture.AddPaperWhite();
    alFixture.AddSeries("S", 2);
    const std::string alGood = alFixture.Written();
    const std::vector<BadJobFile> alCases = BadJobFiles(alGood);
    for (const BadJobFile& rlCase : alCases)
    {
        AuftragId alBack{boost::shared_ptr<Kunde>()};
        // Clearing the log ties the lines found below to this case; otherwise a reason logged for
        // an earlier one could satisfy the search.
        LogFile::Instance().ClearRecent();
        EXPECT_FALSE(ReadBack(rlCase.amText, alBack)) << rlCase.pmWhat;
        std::string alLog;
        for (const std::string& rlLine : LogFile::Instance().RecentLines())
            alLog += rlLine + "\n";
        // Refusal alone is not enough: the log must contain the expected reason, so a file turned
        // down for some other cause fails the test.
        EXPECT_NE(alLog.find(rlCase.pmReason), std::string::npos) << rlCase.pmWhat << "\n" << alLog;
        EXPECT_FALSE(ConversionSettings::Instance()) << rlCase.pmWhat;
    }
    AuftragId alBack{boost::shared_ptr<Kunde>()};
    // Reading the good text last shows that the refusals before it left no state that blocks a
    // later read, and that the spoiling is what caused them.
    EXPECT_TRUE(ReadBack(alGood, alBack));
}

TEST(ConversionSettings, OneAtATime)
{
    {
        // The outer scope creates the settings. An inner scope joins them instead of creating its
        // own, whereas a direct Create throws as long as they exist. Once both scopes have ended
        // there is no instance any more.
        ConversionSettingsScope alScope;
        EXPECT_EQ(alScope.Settings().GetCalibrationSpace(), QNRA);
        EXPECT_THROW(ConversionSettings::Create(), std::logic_error);
        ConversionSettingsScope alInner;
        EXPECT_EQ(&alInner.Settings(), &alScope.Settings());
    }
    EXPECT_FALSE(ConversionSettings::Instance());
}

TEST(ConversionSettings, OlderSpacesClampNegativeValuesTowardsTheInstrument)
{
    ConversionSettingsScope alScope;
    alScope.Settings().SetCalibrationSpace(Torvel);
    std::vector<double> alValues(36, 0.3);
    alValues[5] = -0.2;
    ReflectanceSpectrum alDevice = alScope.Settings().ToDeviceSpace(ReflectanceSpectrum(alValues));
    // In the Torvel space -0.2 goes out as exactly 0, while 0.3 goes out as 0.30001. The clamped
    // value therefore does not carry the small shift seen on the others.
    EXPECT_DOUBLE_EQ(alDevice[5], 0);
    EXPECT_NEAR(alDevice[0], 0.30001, 1e-12);
    ReflectanceSpectrum alBack = alScope.Settings().FromDeviceSpace(ReflectanceSpectrum(alValues));
    // Clamping applies in one direction only: values coming from the instrument keep their sign,
    // and QNRA does not clamp on the way out either.
    EXPECT_DOUBLE_EQ(alBack[5], -0.2);
    alScope.Settings().SetCalibrationSpace(QNRA);
    EXPECT_DOUBLE_EQ(alScope.Settings().ToDeviceSpace(ReflectanceSpectrum(alValues))[5], -0.2);
}

TEST(ConversionSettings, FirmwareVersionDigits)
{
    // The result is the main number times 100 plus the decimals read as hundredths, so "2.9" is
    // 290 and not 209. A leading blank and trailing letters are ignored, and text without digits
    // gives -1.
    const std::pair<const char*, int> alCases[] = {{"1.18", 118}, {"1.17", 117}, {"2.9", 290}, {"3.0", 300},
                                                   {"3", 300},    {" 10.05b", 1005}, {"ab c", -1}, {"", -1}};
    for (auto [plText, alValue] : alCases)
        EXPECT_EQ(FirmwareVersionHundredths(plText), alValue) << plText;
}
