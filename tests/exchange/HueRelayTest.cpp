/*
 * Checks that a sample with its tolerance survives the trip through the relay's text form, and
 * that the relay hands out objects only when it has both an adapter and a source. Two helpers
 * build one sample and turn it into text; the adapter tests load that text back, whole or damaged.
 * The last test goes through the HueRelay singleton instead, which gets its text from a source by
 * type number. That singleton outlives each test, so its source and adapter are removed
 * afterwards.
 */
#include "ExchangeFixture.h"

#include "domain/SampleMitToleranz.h"
#include "exchange/hue/SampleWithToleranceHueRelayAdapter.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"

#include <boost/make_shared.hpp>

#include <sstream>

namespace
{
class HueRelayTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard",
                               ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
    }
    void TearDown() override
    {
        // HueRelay is one instance for the whole process. Without this,
        // ServiceFetchesOnlyWhenConfigured could find a source left behind by a test that ran
        // before it.
        HueRelay::Instance().SetSource({});
        HueRelay::Instance().UnregisterHueRelayAdapter(SampleWithToleranceHueRelayAdapter::OBJECT_TYPE);
        ExchangeTest::TearDown();
    }

    static SampleMitToleranz Sample()
    {
        // 0.123456 has one decimal more than the stream keeps. It comes back as about 0.12346, off
        // by 0.000004 and so within the 1e-5 that the round trip allows.
        SampleMitToleranz alSample(TPtMesswert(ReflectanceSpectrum(0.123456f)));
        Fix(alSample, "Relayed");
        alSample.GetToleranz().SetToleranceModus(CXFToleranceModusType(3));
        alSample.GetToleranz().SetV(1.23456f, 2.5f, 0.75f, 0.0f, 0.0f, 0.0f);
        return alSample;
    }
    static std::string Stream(SampleMitToleranz& rxSample)
    {
        SampleWithToleranceHueRelayAdapter alAdapter;
        std::stringstream alStream;
        alAdapter.StoreObject(alStream, &rxSample);
        return alStream.str();
    }
};
} // namespace

TEST_F(HueRelayTest, RoundTripKeepsTheValueAndTheToleranceToFiveDecimals)
{
    SampleMitToleranz alSample = Sample();
    const std::string alText = Stream(alSample);
    EXPECT_NE(alText.find("HueRelayObject"), std::string::npos);
    SampleWithToleranceHueRelayAdapter alAdapter;
    EXPECT_EQ(alAdapter.GetObjectType(), 20);
    boost::shared_ptr<objectId> plNew = alAdapter.CreateObject();
    std::stringstream alStream(alText);
    ASSERT_TRUE(alAdapter.LoadObject(alStream, plNew.get()));
    auto plRead = boost::dynamic_pointer_cast<SampleMitToleranz>(plNew);
    ASSERT_TRUE(plRead);
    EXPECT_EQ(plRead->GetBezeichnung().ToStdString(), "Relayed");
    EXPECT_NEAR(plRead->GetSpectrum()[10], 0.123456f, 1e-5);
    EXPECT_EQ(int(plRead->GetToleranz().GetToleranceModus()), 3);
    EXPECT_NEAR(plRead->GetToleranz()[0], 1.23456f, 1e-5);
    EXPECT_NEAR(plRead->GetToleranz()[1], 2.5f, 1e-5);
}

// Loading reads into the given object in place: its owner and group stay.
TEST_F(HueRelayTest, LoadingIntoAnObjectKeepsItsOwnerAndGroup)
{
    SampleMitToleranz alSample = Sample();
    const std::string alText = Stream(alSample);
    SampleMitToleranz alTarget;
    alTarget.SetOwner("alice");
    alTarget.SetOwnerGroup("GroupA");
    SampleWithToleranceHueRelayAdapter alAdapter;
    std::stringstream alStream(alText);
    ASSERT_TRUE(alAdapter.LoadObject(alStream, &alTarget));
    EXPECT_EQ(alTarget.GetBezeichnung().ToStdString(), "Relayed");
    EXPECT_EQ(alTarget.GetOwner(), "alice");
    EXPECT_EQ(alTarget.GetOwnerGroup(), "GroupA");
}

TEST_F(HueRelayTest, ABadStreamLeavesTheObjectUnchanged)
{
    SampleMitToleranz alSample = Sample();
    const std::string alGood = Stream(alSample);
    const std::size_t alType = alGood.find("<Type>");
    ASSERT_NE(alType, std::string::npos) << alGood;
    std::string alBadType = alGood;
    // <Type> is six characters long, so the word lands right behind the opening tag, in front of
    // the value.
    alBadType.insert(alType + 6, "Nonsense");
    for (const std::string& rlText : {alBadType, alGood.substr(0, alGood.size() / 2), std::string("no XML"),
                                      std::string("<?xml version=\"1.0\"?><Document name=\"HueRelayObject\"/>")})
    {
        SampleMitToleranz alTarget;
        // The name is set before the load, so a load that fails after it has begun to fill the
        // object would show.
        Fix(alTarget, "Untouched");
        SampleWithToleranceHueRelayAdapter alAdapter;
        std::stringstream alStream(rlText);
        EXPECT_FALSE(alAdapter.LoadObject(alStream, &alTarget)) << rlText.substr(0, 60);
        EXPECT_EQ(alTarget.GetBezeichnung().ToStdString(), "Untouched");
    }
}

TEST_F(HueRelayTest, ServiceFetchesOnlyWhenConfigured)
{
    HueRelay& rlRelay = HueRelay::Instance();
    RegisterHueRelayAdapter();
    EXPECT_TRUE(rlRelay.GetAdapter(20));
    // A registered adapter alone is not enough: without a source GetObject returns null even for a
    // known type.
    EXPECT_FALSE(rlRelay.IsConfigured());
    EXPECT_FALSE(rlRelay.GetObject(20)) << "no source: not configured";
    SampleMitToleranz alSample = Sample();
    const std::optional<std::string> alStream = rlRelay.MakeStream(20, alSample);
    ASSERT_TRUE(alStream);
    // The source holds alStream by reference, so it may be called only while this test body runs;
    // TearDown removes it.
    rlRelay.SetSource([&](int axType) -> std::optional<std::string> {
        return axType == 20 ? alStream : std::nullopt;
    });
    rlRelay.SetRoot("colour-data/line-3");
    EXPECT_EQ(rlRelay.GetRoot(), "colour-data/line-3");
    boost::shared_ptr<objectId> plFetched = rlRelay.GetObject(20);
    ASSERT_TRUE(plFetched);
    EXPECT_EQ(plFetched->GetBezeichnung().ToStdString(), "Relayed");
    EXPECT_FALSE(rlRelay.GetObject(21)) << "no adapter of that kind";
}
