#include "exchange/q27/Q27Objects.h"
#include "exchange/q27/THMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Installs the job-file factory for one test and puts the previous one back.
struct FactoryScope
{
    FactoryScope() : pmPrevious(THBuilder::SetNewObjectFunction(&CreateJobFileObject)) {}
    ~FactoryScope() { THBuilder::SetNewObjectFunction(pmPrevious); }
    THBuilder::NewObjectFunction pmPrevious;
};

std::string Text(const THMemoryStream& rxStream)
{
    return std::string(reinterpret_cast<const char*>(rxStream.GetData()), size_t(rxStream.length()));
}

std::string Saved(const THBaseObject& rxObject)
{
    THMemoryStream alStream;
    EXPECT_TRUE(THASCIIBuilder::Save(rxObject, alStream));
    return Text(alStream);
}

bool LoadText(THBaseObject& rxObject, const std::string& rxText)
{
    THMemoryStream alStream;
    alStream.write(rxText.data(), long(rxText.size()));
    return THASCIIBuilder::Load(rxObject, alStream);
}

THJob SampleJob()
{
    THJob alJob;
    alJob.amName = String(u"Jöb\u20AC 1\r\n\u4E00");
    alJob.amDate = PtDate(2026, 3, 4);
    alJob.amTime = PtTime(9, 8, 7);
    THPhysMeasCond alConditions;
    alConditions.SetDefaults();
    THSample alWhite;
    THSpectrum alSpectrum(alConditions);
    alSpectrum.SetToWhite();
    alWhite.AddSpectrum(alSpectrum);
    alJob.SetPaperWhite(alWhite);
    for (int s = 0; s < 2; ++s)
    {
        THSeries alSeries;
        THReference alReference;
        alReference.amName = String("Ref " + std::to_string(s));
        alReference.amTolerance.amLimits[1] = 0.25f + s;
        alSpectrum.amValues.assign(36, THFixed16{uint16_t(1000 + s)});
        alReference.AddSpectrum(alSpectrum);
        alSeries.SetReference(alReference);
        for (int i = 0; i < 3; ++i)
        {
            THSample alSample;
            alSample.amName = String("S" + std::to_string(i));
            alSpectrum.amValues.assign(36, THFixed16{uint16_t(2000 + i)});
            alSample.AddSpectrum(alSpectrum);
            alSeries.AddSample(alSample);
        }
        alJob.AddSeries(alSeries);
    }
    return alJob;
}
} // namespace

TEST(ASCIIBuilder, WritesOneLinePerMember)
{
    THIllumination alIllumination(4);
    alIllumination.SetTemperature(55);
    EXPECT_EQ(Saved(alIllumination), "{ 9\r\n4\r\n55\r\n8\r\n}\r\n");
    THObject alObject;
    alObject.amId = -3;
    alObject.amName = String(u"a\rb\u00E9\u0100");
    alObject.amDate = PtDate(2026, 1, 2);
    alObject.amTime = PtTime(3, 4, 5);
    EXPECT_EQ(Saved(alObject), "{ 14\r\n-3\r\na b\xE9?\r\n20260102\r\n030405\r\n}\r\n");
    THToleranceSettings alTolerance;
    EXPECT_NE(Saved(alTolerance).find("\r\n3 1.5 1.5\r\n"), std::string::npos);
}

TEST(ASCIIBuilder, JobRoundTrip)
{
    FactoryScope alFactory;
    THJob alJob = SampleJob();
    std::string alText = Saved(alJob);
    THJob alBack;
    ASSERT_TRUE(LoadText(alBack, alText));
    EXPECT_EQ(Saved(alBack), alText);
    EXPECT_EQ(alBack.amName, String(u"Jöb\u20AC 1  ?"));
    ASSERT_EQ(alBack.GetSeriesCount(), 2u);
    ASSERT_EQ(alBack.GetSeries(1)->GetSampleCount(), 3u);
    EXPECT_EQ(alBack.GetSeries(1)->GetSample(2)->GetSpectrum(0)->amValues[35].amValue, 2002);
    EXPECT_FLOAT_EQ(alBack.GetSeries(1)->GetReference().amTolerance.amLimits[1], 1.25f);
    EXPECT_EQ(alBack.GetPaperWhite().GetSpectrum(0)->amValues[0].amValue, 16384);
    EXPECT_TRUE(alBack.CheckData());
}

TEST(ASCIIBuilder, LoadReadsFromTheReadPositionToTheEnd)
{
    FactoryScope alFactory;
    const std::string alText = Saved(SampleJob());
    THMemoryStream alStream;
    alStream.write("ab", 2);
    alStream.write(alText.data(), long(alText.size()));
    char alPrefix[2];
    ASSERT_EQ(alStream.read(alPrefix, 2), 2);
    THJob alBack;
    ASSERT_TRUE(THASCIIBuilder::Load(alBack, alStream));
    EXPECT_EQ(Saved(alBack), alText);
    EXPECT_EQ(alStream.Remaining(), 0u);
    THJob alAgain;
    EXPECT_FALSE(THASCIIBuilder::Load(alAgain, alStream));
}

// A caller's own stream on THStream's operations alone: read by its reader,
// in parts smaller than the text.
TEST(ASCIIBuilder, LoadReadsACallersStreamThroughItsReader)
{
    struct CallerStream final : THStream
    {
        THMemoryStream amInner;
        long write(const void* pxBytes, long axLength) override { return amInner.write(pxBytes, axLength); }
        long read(void* pxBuffer, long axLength) override { return amInner.read(pxBuffer, std::min(axLength, 7L)); }
        long length() const override { return amInner.length(); }
        THStream& operator<<(THFixed16 axValue) override { return amInner << axValue; }
        THStream& operator<<(double axValue) override { return amInner << axValue; }
        THStream& operator<<(float axValue) override { return amInner << axValue; }
        THStream& operator<<(long axValue) override { return amInner << axValue; }
        THStream& operator<<(short axValue) override { return amInner << axValue; }
        THStream& operator<<(const String& rxValue) override { return amInner << rxValue; }
        THStream& operator<<(const char* pxValue) override { return amInner << pxValue; }
        THStream& operator<<(char axValue) override { return amInner << axValue; }
        THStream& operator>>(THFixed16& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(double& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(float& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(long& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(short& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(String& rxValue) override { return amInner >> rxValue; }
        THStream& operator>>(char* pxValue) override { return amInner >> pxValue; }
        THStream& operator>>(char& rxValue) override { return amInner >> rxValue; }
    };
    FactoryScope alFactory;
    const std::string alText = Saved(SampleJob());
    CallerStream alStream;
    alStream.write(alText.data(), long(alText.size()));
    THJob alBack;
    ASSERT_TRUE(THASCIIBuilder::Load(alBack, alStream));
    EXPECT_EQ(Saved(alBack), alText);
    EXPECT_EQ(alStream.amInner.Remaining(), 0u);
}

TEST(ASCIIBuilder, RefusesTextThatDoesNotFitTheTree)
{
    FactoryScope alFactory;
    const std::string alGood = Saved(SampleJob());
    auto Replace = [&](const std::string& rxFrom, const std::string& rxTo) {
        std::string alText = alGood;
        size_t alPos = alText.find(rxFrom);
        EXPECT_NE(alPos, std::string::npos) << rxFrom;
        return alText.replace(alPos, rxFrom.size(), rxTo);
    };
    const std::string alSpectrumLine = "\r\n" + std::string("1000") + " 1000";
    struct Case
    {
        const char* pmWhat;
        std::string amText;
    };
    const Case alCases[] = {
        {"empty", ""},
        {"truncated", alGood.substr(0, alGood.size() / 2)},
        {"last line end missing", alGood.substr(0, alGood.size() - 1)},
        {"padded with NULs", alGood + std::string(16, '\0')},
        {"extra line", alGood + "}\r\n"},
        {"wrong root class", Replace("{ 10\r\n", "{ 25\r\n")},
        {"unknown value class", Replace("\r\n26\r\n[ 1\r\n{ 26\r\n", "\r\n12\r\n[ 1\r\n{ 12\r\n")},
        {"element of another class", Replace("[ 1\r\n{ 26\r\n", "[ 1\r\n{ 24\r\n")},
        {"list over the limit", Replace("[ 2\r\n", "[ 10001\r\n")},
        {"spectrum count over the limit", Replace("\r\n36\r\n{ 20", "\r\n1001\r\n{ 20")},
        {"fewer values than counted", Replace(" 1000\r\n", "\r\n")},
        {"value beyond its kind", Replace("16384 ", "65536 ")},
        {"negative unsigned", Replace("\r\n380\r\n", "\r\n-380\r\n")},
        {"text for a number", Replace("\r\n730\r\n", "\r\nabc\r\n")},
        {"float not finite", Replace("3 1.5 1.5", "3 inf 1.5")},
        {"bad date", Replace("\r\n20260304\r\n", "\r\n2026034\r\n")},
        {"bad time", Replace("\r\n090807\r\n", "\r\n096007\r\n")},
        {"bare line feeds", Replace("\r\n", "\n")},
    };
    for (const Case& rlCase : alCases)
    {
        THJob alJob;
        EXPECT_FALSE(LoadText(alJob, rlCase.amText)) << rlCase.pmWhat;
    }
}

TEST(ASCIIBuilder, LoadNeedsTheFactoryForListElements)
{
    std::string alText;
    {
        FactoryScope alFactory;
        alText = Saved(SampleJob());
    }
    THBuilder::NewObjectFunction plPrevious = THBuilder::SetNewObjectFunction(nullptr);
    THJob alJob;
    EXPECT_FALSE(LoadText(alJob, alText));
    THJob alEmpty;
    EXPECT_TRUE(LoadText(alEmpty, Saved(THJob())));
    EXPECT_EQ(THBuilder::SetNewObjectFunction(plPrevious), nullptr);
}

TEST(ASCIIBuilder, SetNewObjectFunctionAnswersThePreviousFactory)
{
    THBuilder::NewObjectFunction plOriginal = THBuilder::SetNewObjectFunction(&CreateJobFileObject);
    EXPECT_EQ(THBuilder::SetNewObjectFunction(plOriginal), &CreateJobFileObject);
    EXPECT_EQ(THBuilder::GetNewObjectFunction(), plOriginal);
}

TEST(ASCIIBuilder, SaveRefusesASpectrumWithoutItsValues)
{
    THSpectrum alSpectrum(THPhysMeasCond{});
    THMemoryStream alStream;
    EXPECT_FALSE(THASCIIBuilder::Save(alSpectrum, alStream));
}
