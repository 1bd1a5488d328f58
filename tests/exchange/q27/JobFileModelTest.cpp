#include "exchange/q27/Q27Objects.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
THSpectrum Spectrum(uint16_t axValue, int axFilter = 1)
{
    THPhysMeasCond alConditions;
    alConditions.SetDefaults();
    alConditions.amFilter.SetValue(axFilter);
    THSpectrum alSpectrum(alConditions);
    alSpectrum.amValues.assign(36, THFixed16{axValue});
    return alSpectrum;
}
} // namespace

TEST(JobFileSample, ValuesAreAllOfOneClass)
{
    THSample alSample;
    EXPECT_EQ(alSample.GetValueClass(), -1);
    EXPECT_EQ(alSample.GetMeasurementCount(), 0);
    ASSERT_TRUE(alSample.AddColorVector(THColorVector(50, 1, 2, THMeasureConditions())));
    EXPECT_EQ(alSample.GetValueClass(), 5);
    EXPECT_EQ(alSample.GetMeasurementCount(), 1);
    EXPECT_FALSE(alSample.AddSpectrum(Spectrum(100)));
    EXPECT_EQ(alSample.GetColorVectorCount(), 1u);
    EXPECT_EQ(alSample.GetSpectrumCount(), 0u);
    EXPECT_EQ(alSample.GetSpectrum(0), nullptr);
    EXPECT_FALSE(alSample.RemoveSpectrum(0));

    THSample alSpectral;
    ASSERT_TRUE(alSpectral.AddSpectrum(Spectrum(100)));
    ASSERT_TRUE(alSpectral.RemoveSpectrum(0));
    EXPECT_FALSE(alSpectral.RemoveSpectrum(0));
    EXPECT_EQ(alSpectral.GetValueClass(), 26);
    EXPECT_TRUE(alSpectral.AddColorVector(THColorVector()));
    EXPECT_EQ(alSpectral.GetValueClass(), 5);
}

TEST(JobFileSample, ChecksTheMeasurementCount)
{
    const std::pair<uint16_t, bool> alCases[] = {{0, true}, {1000, true}, {1001, false}};
    for (auto [alCount, alValid] : alCases)
    {
        THSample alSample;
        alSample.SetMeasurementCount(alCount);
        EXPECT_EQ(alSample.CheckData(), alValid) << alCount;
    }
}

TEST(JobFileSample, FindsTheSpectrumOfEqualConditions)
{
    THSample alSample;
    alSample.AddSpectrum(Spectrum(100, 1));
    alSample.AddSpectrum(Spectrum(200, 2));
    THPhysMeasCond alWanted = Spectrum(0, 2).amConditions;
    ASSERT_NE(alSample.FindSpectrum(alWanted), nullptr);
    EXPECT_EQ(alSample.FindSpectrum(alWanted)->amValues[0].amValue, 200);
    alWanted.amMode.SetValue(1);
    EXPECT_EQ(alSample.FindSpectrum(alWanted), nullptr);
}

TEST(JobFileSample, AveragesAMeasurementIn)
{
    THSample alSample;
    alSample.AddSpectrum(Spectrum(8192));
    THSample alNew;
    alNew.AddSpectrum(Spectrum(16384));
    EXPECT_EQ(alSample.AddMeasurement(alNew), 2);
    EXPECT_EQ(alSample.GetSpectrum(0)->amValues[35].amValue, 12288);

    THSample alOtherFilter;
    alOtherFilter.AddSpectrum(Spectrum(16384, 3));
    EXPECT_EQ(alSample.AddMeasurement(alOtherFilter), -1);
    THSample alColour;
    alColour.AddColorVector(THColorVector());
    EXPECT_EQ(alSample.AddMeasurement(alColour), -1);
    EXPECT_EQ(alSample.GetMeasurementCount(), 2);
}

TEST(JobFileSpectrum, IndexAndWavelength)
{
    THSpectrum alSpectrum(THPhysMeasCond{});
    const std::pair<int, int> alIndexes[] = {{430, 5}, {300, 0}, {380, 0}, {730, 35}, {740, 0}, {435, 5}};
    for (auto [alWavelength, alIndex] : alIndexes)
        EXPECT_EQ(alSpectrum.GetIndexOfWavelength(alWavelength), alIndex) << alWavelength;
    EXPECT_EQ(alSpectrum.GetWavelengthOfIndex(35), 730);
    EXPECT_EQ(alSpectrum.GetWavelengthOfIndex(5), 430);
    EXPECT_EQ(alSpectrum.GetWavelengthOfIndex(36), 0);
}

TEST(JobFileSpectrum, Checks)
{
    THSpectrum alWhite;
    alWhite.amConditions.SetDefaults();
    EXPECT_FALSE(alWhite.CheckData());
    alWhite.SetToWhite();
    EXPECT_TRUE(alWhite.CheckData());
    EXPECT_EQ(alWhite.amValues.size(), 36u);
    alWhite.amCount = 1001;
    EXPECT_FALSE(alWhite.CheckData());
}

TEST(JobFileObjects, FactoryMakesTheListedClasses)
{
    const int alMade[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21, 24, 25, 26, 29, 31};
    for (int alId : alMade)
    {
        std::unique_ptr<THBaseObject> plObject(CreateJobFileObject(alId));
        ASSERT_NE(plObject, nullptr) << alId;
        EXPECT_EQ(plObject->GetClassID(), alId);
    }
    for (int alId : {-1, 0, 3, 12, 28, 32, 33, 100})
        EXPECT_EQ(CreateJobFileObject(alId), nullptr) << alId;
}

TEST(JobFileObjects, MemberCountsAndDescriptions)
{
    struct Case
    {
        int amId;
        short amMembers;
    };
    const Case alCases[] = {{1, 2},  {2, 4},  {5, 3},  {6, 4},  {7, 1},  {9, 3},  {10, 7},  {11, 31},
                            {13, 9}, {14, 4}, {20, 5}, {21, 9}, {24, 7}, {25, 6}, {26, 5}, {29, 10}};
    for (const Case& rlCase : alCases)
    {
        std::unique_ptr<THBaseObject> plObject(CreateJobFileObject(rlCase.amId));
        ASSERT_EQ(plObject->GetNrOfMemberVars(), rlCase.amMembers) << rlCase.amId;
        MemberVarSTRUCT alMember;
        for (int i = 0; i < rlCase.amMembers; ++i)
        {
            ASSERT_TRUE(plObject->GetStructure(i, alMember)) << rlCase.amId << ":" << i;
            EXPECT_NE(alMember.amLocation, nullptr);
        }
        EXPECT_FALSE(plObject->GetStructure(rlCase.amMembers, alMember)) << rlCase.amId;
    }
    THJobSettings alSettings;
    MemberVarSTRUCT alMember;
    ASSERT_TRUE(alSettings.GetStructure(9, alMember));
    EXPECT_EQ(alMember.amKind, MemberKind::FixedArray);
    EXPECT_EQ(alMember.amCount, 5);
    EXPECT_EQ(alMember.amLocation, alSettings.amClassValues);
    ASSERT_TRUE(alSettings.GetStructure(18, alMember));
    EXPECT_EQ(alMember.amLocation, &alSettings.amAveraging);
    EXPECT_EQ(alMember.amCount, 4);
}

TEST(JobFileObjects, SampleListTakesItsClassFromTheValueClass)
{
    THSample alSample;
    MemberVarSTRUCT alMember;
    alSample.GetStructure(5, alMember);
    EXPECT_EQ(alMember.amClassID, -1);
    alSample.AddSpectrum(Spectrum(1));
    alSample.GetStructure(5, alMember);
    EXPECT_EQ(alMember.amKind, MemberKind::ObjectList);
    EXPECT_EQ(alMember.amClassID, 26);
    EXPECT_EQ(alMember.amElementKind, MemberKind::Object);
}

TEST(JobFileObjects, JobsAndSeriesShareOneIdCounter)
{
    THJob alJob;
    THSeries alSeries;
    THJob alNext;
    EXPECT_EQ(alSeries.amId, alJob.amId + 1);
    EXPECT_EQ(alNext.amId, alJob.amId + 2);
    THJob alCopy(alNext);
    EXPECT_EQ(alCopy.amId, alNext.amId);
}

TEST(JobFileObjects, CopiesAreDeep)
{
    THSeries alSeries;
    THSample alSample;
    alSample.AddSpectrum(Spectrum(5));
    alSeries.AddSample(alSample);
    THJob alJob;
    alJob.AddSeries(alSeries);
    THJob alCopy(alJob);
    alJob.GetSeries(0)->RemoveSample(0);
    ASSERT_EQ(alCopy.GetSeriesCount(), 1u);
    ASSERT_EQ(alCopy.GetSeries(0)->GetSampleCount(), 1u);
    EXPECT_EQ(alCopy.GetSeries(0)->GetSample(0)->GetSpectrum(0)->amValues[0].amValue, 5);
    EXPECT_EQ(alCopy.GetSeries(3), nullptr);
}

TEST(JobFileConditions, DefaultsAndChecks)
{
    THJobSettings alSettings;
    EXPECT_TRUE(alSettings.CheckData());
    EXPECT_EQ(alSettings.amIllumination.GetIlluminant(), 3);
    EXPECT_EQ(alSettings.amWhiteBase.GetValue(), 2);
    EXPECT_EQ(alSettings.amGeometry.GetValue(), 35);
    EXPECT_EQ(alSettings.amMeasurements, 5);
    EXPECT_EQ(alSettings.am30, 10);
    alSettings.am30 = 0;
    EXPECT_FALSE(alSettings.CheckData());

    THPhysMeasCond alPlain;
    EXPECT_EQ(alPlain.amFilter.GetValue(), 0);
    EXPECT_EQ(alPlain.amIlluminant.GetValue(), -1);
    EXPECT_TRUE(alPlain.CheckData());
    alPlain.amGlossTrap.SetValue(5);
    EXPECT_FALSE(alPlain.CheckData());

    THToleranceSettings alTolerance;
    EXPECT_EQ(alTolerance.amClass, 5);
    EXPECT_FLOAT_EQ(alTolerance.amClassValue, 0.1f);
    EXPECT_FLOAT_EQ(alTolerance.amLimits[0], 3.0f);
    EXPECT_FLOAT_EQ(alTolerance.amCmcWeight1, 2.0f);
    EXPECT_TRUE(alTolerance == THToleranceSettings());
    alTolerance.amWeight3 = 2;
    EXPECT_FALSE(alTolerance == THToleranceSettings());

    THAverageSettings alAverage;
    EXPECT_EQ(alAverage.amAveraging, -1);
    alAverage.SetDefaults();
    EXPECT_EQ(alAverage.amMeasurements, 5);
}

TEST(JobFileConditions, Illumination)
{
    THIllumination alDaylight(4);
    alDaylight.SetTemperature(55);
    EXPECT_EQ(alDaylight.ToString().ToStdString(), "D55");
    alDaylight.SetTemperature(301);
    EXPECT_EQ(alDaylight.GetTemperature(), 55);
    THIllumination alFluorescent(8);
    alFluorescent.SetFluorescentNumber(13);
    EXPECT_EQ(alFluorescent.ToString().ToStdString(), "F8");
    EXPECT_EQ(THIllumination(5).ToString().ToStdString(), "F2");
    EXPECT_EQ(THIllumination(10).ToString().ToStdString(), "not def.");

    THMeasureConditions alFirst, alSecond;
    alFirst.SetDefaults();
    alSecond.SetDefaults();
    alSecond.amIllumination.SetFluorescentNumber(3);
    EXPECT_TRUE(alFirst == alSecond);
    alFirst.amIllumination.SetIlluminant(8);
    alSecond.amIllumination.SetIlluminant(8);
    EXPECT_FALSE(alFirst == alSecond);
}

TEST(JobFileConditions, Texts)
{
    EXPECT_EQ(THObserver(0).ToString().ToStdString(), "2\u00B0");
    EXPECT_EQ(THPhysicalFilter(12).ToString().ToStdString(), "ND 0");
    EXPECT_EQ(THOpticalGeometry(35).ToString().ToStdString(), "45/0");
    EXPECT_EQ(THOpticalGeometry(33).ToString().ToStdString(), "");
    EXPECT_EQ(THDensityStd(1).ToString().ToStdString(), "DIN NB");
    EXPECT_EQ(THWhiteBase(3).ToString().ToStdString(), "not def.");
}
