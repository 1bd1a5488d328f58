/*
 * Checks a measured value in memory: its text record, its copies and moves, the colour it answers
 * with, and the conditions it holds. The fixture's SpectralValue and LabValue supply the values,
 * and ExpectSameMeasurement compares them after an operation. That comparison leaves out database
 * ids, the stored flag and the owner, so tests that care about these ask for them separately. The
 * record tests write through an ASCIIFile onto a string stream and read the text back, either as
 * written or with one field replaced. The last test loads the colour repositories again, which
 * changes defaults shared beyond a single value.
 */
#include "MeasurementFixture.h"

#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/util/ASCIIFile.h"
#include "tests/platform/colour/ForeignIlluminant.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <sstream>

namespace
{
// Writes the values as records of one file and reads them back in order.
std::vector<TPtMesswert> RoundTrip(std::vector<TPtMesswert> axValues)
{
    // Declared outside the inner block, so the text outlives the writer and the reader can start
    // on it.
    std::stringstream alStream;
    {
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        // The vector is taken by value: write gets modifiable elements, while the caller may pass
        // a const list.
        for (TPtMesswert& rlValue : axValues)
            EXPECT_TRUE(rlValue.write(*plFile));
        // Closing is checked too, and the writer is released at the end of the block before a
        // reader is made on the same stream.
        EXPECT_TRUE(plFile->Close());
    }
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    std::vector<TPtMesswert> alRead;
    // Stops at the first read that returns false, whether at the end of the text or at a record it
    // cannot take, so callers must compare the number of values. The step expression puts a fresh
    // value in place before the next read, so that nothing of one record can linger in the
    // following one.
    for (TPtMesswert alValue; alValue.read(*plFile); alValue = TPtMesswert())
        alRead.push_back(alValue);
    return alRead;
}
} // namespace

TEST(TPtMesswertRecord, EveryKindOfValueReadsBackInOrder)
{
    // The spectral part has the condition D50, TwoDeg, PolFilter, and the L*a*b* part gets A,
    // TenDeg, D65Filter. Since the two differ in each of these, a reader that gives one part the
    // condition of the other is noticed.
    TPtMesswert alBoth = SpectralValue("Both");
    alBoth.SetLab(LABVector(10.0f, 20.0f, 30.0f, TestCondition("A", TenDeg, D65Filter)));
    // Has a name and a status but neither spectrum nor L*a*b*. As the last of four records it
    // would be missing from the result if the reader took a record without data for the end.
    TPtMesswert alEmpty;
    alEmpty.SetBezeichnung(String("Nothing measured"));
    alEmpty.SetAuditrixStatus(AuditrixStatus4);
    const std::vector<TPtMesswert> alValues = {SpectralValue("Red 12"), LabValue("Lab only"), alBoth, alEmpty};

    const std::vector<TPtMesswert> alRead = RoundTrip(alValues);

    // Must be an ASSERT, as the loop below indexes alRead with the positions of alValues.
    ASSERT_EQ(alValues.size(), alRead.size());
    for (std::size_t i = 0; i < alValues.size(); ++i)
    {
        SCOPED_TRACE(alValues[i].GetBezeichnung().ToStdString());
        ExpectSameMeasurement(alValues[i], alRead[i]);
    }
}

// A record holding what the program could not write back as it was read:
// the read fails and the target keeps its measurement.
TEST(TPtMesswertRecord, ARecordWithAValueItCannotWriteBackFailsTheReadAndLeavesTheMeasurement)
{
    struct Case
    {
        const char* pmName;
        bool amSpectral; // else the L*a*b* value
        // Text to look for in the written record, including the separators around it, so that a
        // part of a longer number is not hit. It depends on the numbers in the fixture.
        const char* pmFrom;
        const char* pmTo;
    };
    // 0.0713 is band 1 of SpectralValue: 0.05 + 0.0213 * 1. The numbers 52.25, -12.5 and 33.125
    // are those of LabValue. Float ends near 3.4e38, so 1e39 and -3.5e38 are beyond it although a
    // double holds them. Its normal numbers begin near 1.2e-38: 1e-40 would survive with fewer
    // digits, and 1e-46 would become zero.
    const Case clCases[] = {
        {"an unknown illuminant", true, "\tD50\t", "\tX99\t"},
        {"an observer without weights", true, "\tTwoDeg\t", "\tCustom\t"},
        {"a reflectance beyond float", true, ",0.0713,", ",1e39,"},
        {"a reflectance below float's normal size", true, ",0.0713,", ",1e-46,"},
        {"a reflectance of -500 %", true, ",0.0713,", ",-5,"},
        {"an L* beyond float", false, "\t52.25,", "\t1e39,"},
        {"a b* beyond float", false, ",33.125", ",-3.5e38"},
        {"an a* below float's normal size", false, ",-12.5,", ",1e-40,"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        std::stringstream alStream;
        {
            // The writer lives in a block of its own, so it is gone before the text is taken from
            // the stream.
            boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
            TPtMesswert alValue = rlCase.amSpectral ? SpectralValue("Red") : LabValue("Red");
            alValue.write(*plFile);
        }
        std::string alText = alStream.str();
        const std::size_t alAt = alText.find(rlCase.pmFrom);
        // Stops with the whole text shown if the record no longer contains the field. Without it,
        // replace would throw std::out_of_range at npos.
        ASSERT_NE(std::string::npos, alAt) << alText;
        alText.replace(alAt, std::string(rlCase.pmFrom).size(), rlCase.pmTo);
        std::stringstream alChanged(alText);
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alChanged, ASCIIFile::READ);

        // The target starts with L*a*b* values under its own condition. A spectral record taken
        // over in part would change its data type or conditions, and a partly read L*a*b* record
        // its numbers.
        TPtMesswert alTarget = LabValue("Kept");
        EXPECT_FALSE(alTarget.read(*plFile));
        // The information before the measurement is read as far as it goes.
        alTarget.SetBezeichnung(String("Kept"));
        alTarget.SetZusatzInfo(String());
        ExpectSameMeasurement(LabValue("Kept"), alTarget);
    }
}

TEST(TPtMesswert, CopiesCarryTheMeasurementButNoDatabaseIdentity)
{
    TPtMesswert alSource = SpectralValue("Source");
    alSource.SetDbId("Measurement", 7);
    alSource.SetIsStored(true);

    TPtMesswert alCopy(alSource);
    TPtMesswert alAssigned;
    // Gets an id of its own before the assignment, so that keeping 9, taking over 7 and falling
    // back to 0 can be told apart.
    alAssigned.SetDbId("Measurement", 9);
    alAssigned = alSource;
    TPtMesswert alTarget;
    alSource.CopyThisTo(alTarget);

    // Copy constructor, assignment and CopyThisTo must agree on what counts as the measurement,
    // hence one comparison for the three results.
    for (const TPtMesswert* plValue : {&alCopy, &alAssigned, &alTarget})
        ExpectSameMeasurement(alSource, *plValue);
    // 0 stands for no row. The source had 7 and was marked as stored, and neither may pass to the
    // copy, or two objects would claim the same row.
    EXPECT_EQ(0, alCopy.GetDbId("Measurement"));
    EXPECT_FALSE(alCopy.GetIsStored());
    EXPECT_EQ(9, alAssigned.GetDbId("Measurement")) << "assignment keeps the target's own row";
    EXPECT_EQ(0, alTarget.GetDbId("Measurement"));
}

TEST(TPtMesswert, TheSpectrumDecidesTheColourOverMeasuredLab)
{
    // The perfect reflecting diffuser is the white of every condition:
    // L* = 100, a* = b* = 0 (CIE 15, the definition of CIELAB).
    TPtMesswert alWhite(ReflectanceSpectrum(1.0));
    // Far from the white expected below: an answer taken from these numbers would miss L* by 60.
    // Their condition, D65 with TenDeg and NoFilter, is also among the eight asked for in the
    // loop, so the spectrum has to win even where the measured L*a*b* fits exactly.
    alWhite.SetLab(LABVector(40.0f, 10.0f, 10.0f, TestCondition("D65", TenDeg, NoFilter)));
    for (const char* plIlluminant : {"A", "D50", "D65", "F11"})
        for (ObserverType alObserver : {TwoDeg, TenDeg})
        {
            LABVector alLab;
            alWhite.GetLab(alLab, TestCondition(plIlluminant, alObserver, NoFilter));
            EXPECT_NEAR(100.0, alLab[0], 1e-3) << plIlluminant;
            EXPECT_NEAR(0.0, alLab[1], 1e-3) << plIlluminant;
            EXPECT_NEAR(0.0, alLab[2], 1e-3) << plIlluminant;
        }
    // With both kinds of data present the type is still spectral, in line with where the colour
    // comes from.
    EXPECT_EQ(TPtMesswert::eSpectral, alWhite.GetDataType());
}

TEST(TPtMesswert, MeasuredLabComesBackAsMeasuredUnderAnyCondition)
{
    const TPtMesswert alValue = LabValue("Lab");
    LABVector alLab;
    // Asks for A and TwoDeg although the value was measured under F11 and TenDeg. With no spectrum
    // there is nothing to compute from, so the numbers come back unconverted, labelled with the
    // condition they were measured under and not the one requested. Callers have to look at the
    // condition of the result.
    alValue.GetLab(alLab, TestCondition("A", TwoDeg, NoFilter));
    EXPECT_FLOAT_EQ(52.25f, alLab[0]);
    EXPECT_FLOAT_EQ(-12.5f, alLab[1]);
    EXPECT_EQ(alValue.GetMeasuredLab().GetMeasuringCondition(), alLab.GetMeasuringCondition());
    EXPECT_EQ(UVCutFilter, alValue.GetPhysicalFilter());
    EXPECT_TRUE(alValue.IsValid());
    // A default value is the counterpart: no data, and therefore not valid.
    EXPECT_FALSE(TPtMesswert().IsValid());
    EXPECT_EQ(TPtMesswert::eNoData, TPtMesswert().GetDataType());
}

TEST(TPtMesswert, MovesCarryTheMeasurementButNoDatabaseIdentity)
{
    for (const TPtMesswert& rlSource : {SpectralValue("Spectral"), LabValue("Lab")})
    {
        SCOPED_TRACE(rlSource.GetBezeichnung().ToStdString());
        // Elements of an initializer list are const and cannot be moved from. The modifiable copy
        // is given up instead, and rlSource stays intact for the comparisons. Id and stored flag
        // are set afterwards, because copying does not carry them.
        TPtMesswert alFrom(rlSource);
        alFrom.SetDbId("Measurement", 7);
        alFrom.SetIsStored(true);
        TPtMesswert alMoved(std::move(alFrom));
        ExpectSameMeasurement(rlSource, alMoved);
        EXPECT_EQ(0, alMoved.GetDbId("Measurement"));
        EXPECT_FALSE(alMoved.GetIsStored());

        TPtMesswert alAssigned;
        alAssigned.SetDbId("Measurement", 9);
        // The result of the first move is the source of the second, so a value that was itself
        // moved into must still be complete. It is not looked at again afterwards.
        alAssigned = std::move(alMoved);
        ExpectSameMeasurement(rlSource, alAssigned);
        EXPECT_EQ(9, alAssigned.GetDbId("Measurement")) << "assignment keeps the target's own row";
    }
}

// Values share their condition and instrument: a change to one never shows in another.
TEST(TPtMesswert, AChangeToOneValueLeavesItsCopiesAlone)
{
    const TPtMesswert alOriginal = LabValue("Lab");
    TPtMesswert alChanged(alOriginal);
    TPtMesswert alAssigned;
    alAssigned = alOriginal;
    const MeasuringCondition alOther = TestCondition("A", TwoDeg, PolFilter);
    // The new condition has to differ from the old one; otherwise a change leaking into the copies
    // would go unseen.
    ASSERT_FALSE(alOther == alOriginal.GetMeasuringCondition());
    // Changes a copy through one setter after another. If a setter wrote into a part still shared
    // with the original instead of detaching first, the original or alAssigned would show it
    // below.
    alChanged.SetMeasuringCondition(alOther);
    alChanged.SetInstrumentInfo(InstrumentInfo("Other", "2", "3.0"));
    alChanged.SetLab(LABVector(1.0f, 2.0f, 3.0f, alOther));
    alChanged.SetOwner("someone else");
    alChanged.SetZusatzInfo(String("changed"));
    // The cast gives both pointers the same type, without which the braced list has no common
    // element type.
    for (const TPtMesswert* plValue : {&alOriginal, const_cast<const TPtMesswert*>(&alAssigned)})
    {
        ExpectSameMeasurement(LabValue("Lab"), *plValue);
        // Compared apart, since ExpectSameMeasurement does not look at the owner.
        EXPECT_EQ(LabValue("Lab").GetOwner(), plValue->GetOwner());
    }
    EXPECT_EQ(alOther, alChanged.GetMeasuringCondition());
    EXPECT_EQ(InstrumentInfo("Other", "2", "3.0"), alChanged.GetInstrumentInfo());
    EXPECT_FLOAT_EQ(1.0f, alChanged.GetMeasuredLab()[0]);

    // Cleared values keep nothing of their L*a*b* values.
    alChanged.ClearValues();
    // L* was 1 before and must read as 0 now, while the original keeps its L*a*b* data.
    EXPECT_FALSE(alChanged.IsLab());
    EXPECT_EQ(TPtMesswert::eNoData, alChanged.GetDataType());
    EXPECT_FLOAT_EQ(0.0f, alChanged.GetMeasuredLab()[0]);
    EXPECT_TRUE(alOriginal.IsLab());
}

// Two illuminants of one name are equal conditions, yet each value keeps the
// very illuminant it was given (a redefined one computes differently).
TEST(TPtMesswert, ValuesOfEqualConditionsKeepTheirOwnIlluminant)
{
    // Two separate objects of the same class, so they agree in name but not in address.
    const boost::shared_ptr<pellucor::cmetry::IIlluminant> alIlluminants[] = {boost::make_shared<Moonlight>(),
                                                                              boost::make_shared<Moonlight>()};
    TPtMesswert alValues[2];
    for (int i = 0; i < 2; ++i)
    {
        MeasuringCondition alCondition;
        alCondition.SetIllum(IllumClass(alIlluminants[i]));
        alValues[i].SetMeasuringCondition(alCondition);
    }
    // Makes sure the conditions do compare equal. Only then does the next loop show that equality
    // is not used to replace one value's illuminant with the other's.
    ASSERT_EQ(alValues[0].GetMeasuringCondition(), alValues[1].GetMeasuringCondition());
    // Compares the shared pointers, and thus which object is held, not its name.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(alValues[i].GetMeasuringCondition().GetIllum().GetIlluminant(), alIlluminants[i]) << i;
}

// A measurement made after the data files were read again holds the new
// default illuminant and density standard, not those of the one before.
TEST(TPtMesswert, ADefaultMeasurementFollowsTheRepositoriesDefaults)
{
    using namespace pellucor::cmetry;
    // Made before anything is loaded again and kept to the end, so it holds on to the earlier
    // illuminant and density standard.
    const TPtMesswert alBefore;
    for (int i = 0; i < 2; ++i)
    {
        // The repositories are loaded one at a time. A default condition remembered from earlier
        // must be given up after either load, not just after both: pass 0 reads the filters, pass
        // 1 the density standards.
        if (i == 0)
            CMetryFilter::Initialize(TestPaths::Source("resources/Data/CMetryFilters.xml"));
        else
            DensityStandardRepository::Initialize(TestPaths::Source("resources/Data/DensityStandards.xml"));
        const TPtMesswert alAfter;
        SCOPED_TRACE(i);
        EXPECT_EQ(alAfter.GetMeasuringCondition().GetIllum().GetIlluminant(), IlluminantRepository::GetDefault());
        EXPECT_EQ(alAfter.GetMeasuringCondition().GetDStd().GetDensityStandard(),
                  DensityStandardRepository::GetDefault());
        EXPECT_TRUE(alAfter.GetMeasuringCondition() == MeasuringCondition());
    }
    // Proves that the loads really brought new default objects. If they were still the old ones,
    // the checks in the loop would hold even for a value built from a stale default.
    EXPECT_NE(alBefore.GetMeasuringCondition().GetIllum().GetIlluminant(), IlluminantRepository::GetDefault());
    EXPECT_NE(alBefore.GetMeasuringCondition().GetDStd().GetDensityStandard(),
              DensityStandardRepository::GetDefault());
}
