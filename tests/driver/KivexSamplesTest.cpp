/*
 * Checks how the driver library reads samples stored in a simulated instrument. Samples are added
 * through the simulator's control commands before the connection is made; a test then selects one
 * by number and compares values, attribute text and error state with what the simulator holds. The
 * value and attribute getters answer for the sample selected last, so the order of selecting and
 * reading matters. The command log shows which requests a selection caused.
 */
#include "tests/driver/KivexFixture.h"

#include "driver/DriverErrors.h"

class KivexSamples : public KivexFixture
{
protected:
    // Samples are numbered from 1, while sets and wavelength indexes start at 0. The result is 1
    // or 0, and a sample without data still counts as selected.
    int Select(int axNumber) { return Fn<int(int)>("SetCurrentSample")(axNumber); }
    float Value(int axSet, int axIndex) { return Fn<float(int, int)>("GetSampleData")(axSet, axIndex); }
};

TEST_F(KivexSamples, ReadsThreeSetsAndAnM1Sample)
{
    amEngine.Control("addsample M0 4");
    amEngine.Control("addsample M1 6");
    LoadAndConnect();
    EXPECT_EQ(Call("GetSampleCount"), 2);
    ASSERT_EQ(Select(1), 1) << Text("GetLastErrorString");
    // The filter is asked first because its answer decides which sets follow: M0 leads to three
    // requests, M0, M2 and M3. The aperture comes last.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Sample Get Count", "Sample Get IllumFilter 1",
                                                    "Sample Get Refl 1 M0", "Sample Get Refl 1 M2",
                                                    "Sample Get Refl 1 M3", "Sample Get Aperture 1"}));
    EXPECT_EQ(Value(3, 0), -1.0f);
    EXPECT_EQ(Value(-1, 0), -1.0f);
    EXPECT_FLOAT_EQ(Value(2, 30), SimStore::StoredValue(1, 2, 30)); // M3 at 700 nm
    EXPECT_FLOAT_EQ(Value(0, 0), SimStore::StoredValue(1, 0, 0));
    // In percent, as the measurements are.
    EXPECT_FLOAT_EQ(Value(2, 30), 81.32f);
    EXPECT_FLOAT_EQ(Value(0, 0), 10.0f);
    EXPECT_EQ(Text("GetSampleAttributes"), "Mfg=Pellucor:Model=Kivex:Serial Number=KV0042137:Mode=Reflectance:"
                                           "Angles=M0 / M2 / M3:Calibration Status=Calibrated:Aperture=4");
    EXPECT_EQ(Call("GetSampleTagCount"), 0);
    EXPECT_EQ(Text("GetSampleReference"), "");
    EXPECT_EQ(Text("GetSampleGroup"), "");
    auto Tag = Fn<const char*(int)>("GetSampleTag");
    EXPECT_STREQ(Tag(0), "");
    EXPECT_STREQ(Tag(6), "");
    EXPECT_STREQ(Tag(-1), "");
    const int* plDate = Fn<int*()>("GetSampleDateTime")();
    ASSERT_NE(plDate, nullptr);
    EXPECT_EQ(std::vector<int>(plDate, plDate + 6), std::vector<int>(6, 0));

    ASSERT_EQ(Select(2), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Call("GetSpectralSetCount"), 1);
    // The simulator keeps its spectra in the order M0, M2, M3, M1. The driver's set 0 of an M1
    // sample is therefore the simulator's spectrum 3.
    EXPECT_FLOAT_EQ(Value(0, 30), SimStore::StoredValue(2, 3, 30));
    EXPECT_EQ(Value(1, 0), -1.0f);
    EXPECT_NE(Text("GetSampleAttributes").find(":Angles=M1:Calibration Status=Calibrated:Aperture=6"),
              std::string::npos);

    EXPECT_EQ(Call("ClearSamples"), 1);
    EXPECT_EQ(Call("GetSampleCount"), 0);
}

TEST_F(KivexSamples, FailedReadsAndSelections)
{
    amEngine.Control("addsample M0 -");
    amEngine.Control("addsample M0 4 nodata");
    LoadAndConnect();
    // A failed aperture query still reads the sample.
    ASSERT_EQ(Select(1), 1) << Text("GetLastErrorString");
    EXPECT_NE(Text("GetSampleAttributes").find(":Aperture=Unknown"), std::string::npos);
    EXPECT_EQ(Call("GetLastErrorCode"), 0);

    // Sample 0 changes nothing and sends nothing.
    amEngine.ClearLog();
    EXPECT_EQ(Select(0), 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FLOAT_EQ(Value(0, 0), SimStore::StoredValue(1, 0, 0));

    // No data: a sample without values, no set to read.
    EXPECT_EQ(Select(2), 1);
    EXPECT_EQ(Call("GetLastErrorCode"), 0);
    // Sample 1 was readable just before, so -1 here also shows that its values do not linger after
    // sample 2 is selected.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(Value(s, 0), -1.0f) << s;
    EXPECT_EQ(Text("GetSampleAttributes"), "");

    EXPECT_EQ(Select(3), 0);
    EXPECT_NE(Call("GetLastErrorCode"), 0);
}

TEST_F(KivexSamples, ShortSpectraAndCountsWithoutANumber)
{
    amEngine.Control("addsample M0 4");
    amEngine.Control("reply Sample Sample 0x00 0.5 0.6");
    LoadAndConnect();
    EXPECT_EQ(Select(1), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20498);
    // The reply holds two values where a spectrum needs 31, so reading ends at M0 and the text
    // gives the number reached, 2.
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED GetMeasData: Insufficient spectral data - Angle=M0, Last WL=2");
    EXPECT_EQ(Value(0, 0), -1.0f);

    // The status is good but the count is not a number, which must not pass for an empty store:
    // the result is -1, not 0.
    amEngine.Control("reply Sample Sample 0x00 many");
    EXPECT_EQ(Call("GetSampleCount"), -1);
    EXPECT_EQ(Call("GetLastErrorCode"), 20506);
}
