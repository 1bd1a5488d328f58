#include "JobFixture.h"

#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"

using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

MeasuringCondition Condition(const char* pxIllum, ValueFilterType axFilter, StoredWBaseType axWBase,
                             ObserverType axObserver)
{
    return MeasuringCondition(IllumClass(IlluminantRepository::Get(pxIllum)), ObserverClass(axObserver),
                              DStdClass(DensityStandardRepository::Get("Status T")),
                              PhysicalConditions(ActualFilterClass(axFilter), WBaseClass(axWBase), 4));
}

ReflectanceSpectrum Ramp(double axOffset)
{
    std::vector<double> alValues(36);
    for (int i = 0; i < 36; ++i)
        alValues[size_t(i)] = axOffset + i * 0.0213;
    return ReflectanceSpectrum(alValues);
}

std::vector<BadJobFile> BadJobFiles(const std::string& rxGood)
{
    auto Replace = [&](const std::string& rxFrom, const std::string& rxTo, size_t axFrom = 0) {
        std::string alText = rxGood;
        size_t alPos = alText.find(rxFrom, axFrom);
        EXPECT_NE(alPos, std::string::npos) << rxFrom;
        return alPos == std::string::npos ? alText : alText.replace(alPos, rxFrom.size(), rxTo);
    };
    const size_t alSamples = rxGood.find("\r\n[ 2\r\n{ 24\r\n");
    EXPECT_NE(alSamples, std::string::npos);
    const std::string alSpectrumList = "\r\n26\r\n[ 1\r\n";
    // The good file with its first sample changed.
    auto WithFirstSample = [&](void (*pxChange)(THSample&)) {
        THBuilder::NewObjectFunction plPrevious = THBuilder::SetNewObjectFunction(&CreateJobFileObject);
        THMemoryStream alIn;
        alIn.write(rxGood.data(), long(rxGood.size()));
        THJob alFile;
        EXPECT_TRUE(THASCIIBuilder::Load(alFile, alIn));
        pxChange(*alFile.GetSeries(0)->GetSample(0));
        THMemoryStream alOut;
        EXPECT_TRUE(THASCIIBuilder::Save(alFile, alOut));
        THBuilder::SetNewObjectFunction(plPrevious);
        return std::string(reinterpret_cast<const char*>(alOut.GetData()), size_t(alOut.length()));
    };
    const std::string alShort = WithFirstSample([](THSample& rxSample) {
        THSpectrum alSpectrum = *rxSample.GetSpectrum(0);
        alSpectrum.amCount = 35;
        alSpectrum.amValues.resize(35);
        rxSample.ClearValues();
        rxSample.AddSpectrum(alSpectrum);
    });
    const std::string alWithoutSpectrum = WithFirstSample([](THSample& rxSample) { rxSample.ClearValues(); });
    return {
        {"truncated", rxGood.substr(0, rxGood.size() * 2 / 3), "truncated"},
        {"padded with NULs", rxGood + std::string(512 - rxGood.size() % 512, '\0'), "after the end"},
        {"unknown class id", Replace(alSpectrumList + "{ 26", "\r\n30\r\n[ 1\r\n{ 30", alSamples), "class 30"},
        {"settings over their limits", Replace("\r\n21\r\n5\r\n", "\r\n200\r\n5\r\n"), "out of range"},
        {"sample without spectrum", alWithoutSpectrum, "sample 0: no spectrum"},
        {"spectrum of 35 values", alShort, "sample 0: no spectrum of 36 values"},
    };
}
