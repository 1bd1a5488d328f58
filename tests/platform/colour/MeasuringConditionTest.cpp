/*
 * Checks the value classes that make up a MeasuringCondition (illuminant, observer, density
 * standard and physical conditions), their texts, and how CMetry holds and swaps the current
 * condition. The texts matter beyond display, since stored records are read back by searching for
 * them. Some tests change static texts or the condition in the CMetry singleton, which outlive the
 * objects they were set through.
 */
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/CMetry.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

class MeasuringConditionTest : public ColourTest
{
};

// Text records find the filter as the first kind, from 1 upwards, whose text
// the stored field contains; so no text may contain an earlier kind's text.
TEST_F(MeasuringConditionTest, EachFilterTextFindsItsOwnKindFirst)
{
    for (int alStored = NoFilter; alStored <= ND0Filter; ++alStored)
    {
        // The letters around the text make sure that a search inside the field is tested, not an
        // equal string. If one kind's text were "D65" and a later one's "D65Filter", the later
        // kind would be read back as the earlier.
        const String alField = String("x") + ActualFilterClass(ValueFilterType(alStored)).GetText() + "y";
        int alFound = -1;
        for (int alKind = NoFilter; alKind <= ND0Filter && alFound < 0; ++alKind)
            if (alField.Search(ActualFilterClass(ValueFilterType(alKind)).GetText()) != String::NOTFOUND)
                alFound = alKind;
        EXPECT_EQ(alFound, alStored);
    }
}

TEST_F(MeasuringConditionTest, WhiteBaseAndObserverTextsAreTellable)
{
    const String alPaper = WBaseClass(Pap).GetText();
    const String alAbsolute = WBaseClass(Abs).GetText();
    // Neither text may occur inside the other, or a stored white base could be taken for the wrong
    // one whichever is looked for first.
    EXPECT_EQ(alAbsolute.Search(alPaper), String::NOTFOUND);
    EXPECT_EQ(alPaper.Search(alAbsolute), String::NOTFOUND);
    EXPECT_EQ(WBaseClass(BothW).GetText().Search(alPaper), String::NOTFOUND);

    // Read back as two degrees when the text holds "2", else ten when it holds "10".
    EXPECT_NE(ObserverClass(TwoDeg).GetText().Search(String("2")), String::NOTFOUND);
    // The search for "2" comes first, so a "2" anywhere in this text would turn ten degrees into
    // two on reading.
    EXPECT_EQ(ObserverClass(TenDeg).GetText().Search(String("2")), String::NOTFOUND);
    EXPECT_NE(ObserverClass(TenDeg).GetText().Search(String("10")), String::NOTFOUND);
    EXPECT_EQ(ObserverClass(Custom).GetText().Search(String("2")), String::NOTFOUND);
}

TEST_F(MeasuringConditionTest, DegreeSignAndDisplayNamesCanBeReplaced)
{
    ObserverClass::SetDegreeString(String(" deg"));
    EXPECT_EQ(ObserverClass(TenDeg).GetText(), String("10 deg"));
    // The degree string is static and shared by all observers, so the degree sign is put back
    // here; DefaultIsTheRepositoriesDefaults expects it in its text.
    ObserverClass::SetDegreeString(String(u"\u00B0"));
    EXPECT_EQ(ObserverClass(TwoDeg).GetText(), String(u"2\u00B0"));

    EXPECT_EQ(ActualFilterClass(NoFilter).GetDisplayName(), String("No filter"));
    ActualFilterClass::SetDisplayFilterName(D65Filter, String("M1 (D65)"));
    EXPECT_EQ(ActualFilterClass(D65Filter).GetDisplayName(), String("M1 (D65)"));
    // Renaming for display must leave GetText alone, because that is the text stored records are
    // searched for.
    EXPECT_EQ(ActualFilterClass(D65Filter).GetText(), String("D65Filter"));
}

TEST_F(MeasuringConditionTest, DefaultIsTheRepositoriesDefaults)
{
    const MeasuringCondition alCondition;
    EXPECT_EQ(alCondition.GetIllum().GetName(), String("D65"));
    EXPECT_EQ(alCondition.GetObserver().GetObserverType(), TenDeg);
    EXPECT_EQ(alCondition.GetDStd().GetName(), String("Status T"));
    EXPECT_EQ(alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType(), NoFilter);
    EXPECT_EQ(alCondition.GetPhysicalConditions().GetWBase().GetWBaseType(), Abs);
    EXPECT_EQ(alCondition.GetPhysicalConditions().GetSurfaceType(), 4);
    // The text runs illuminant/observer, filter, white base, density standard.
    EXPECT_EQ(String(alCondition), String(u"D65/10\u00B0, No filter, Absolute, Status T"));
}

TEST_F(MeasuringConditionTest, EqualityComparesEveryPart)
{
    const MeasuringCondition alBase;
    MeasuringCondition alOther = alBase;
    EXPECT_EQ(alOther, alBase);
    alOther.SetObserver(ObserverClass(TwoDeg));
    EXPECT_NE(alOther, alBase);
    // Going back to the base before the next change leaves a single differing part, so an operator
    // that forgot that part would fail here.
    alOther = alBase;
    alOther.SetIllum(IllumClass(IlluminantRepository::Get("A")));
    EXPECT_NE(alOther, alBase);
    alOther = alBase;
    // An empty standard computes like Status T, as the next test shows, yet it is not equal to it.
    alOther.SetDStd(DStdClass());
    EXPECT_NE(alOther, alBase);
    alOther = alBase;
    alOther.SetPhysicalConditions(PhysicalConditions(ActualFilterClass(UVCutFilter), WBaseClass(Abs)));
    EXPECT_NE(alOther, alBase);
}

TEST_F(MeasuringConditionTest, EmptyIlluminantAndStandardComputeAsTheDefaults)
{
    const MeasuringCondition alEmpty{IllumClass(), ObserverClass(TwoDeg), DStdClass(), PhysicalConditions()};
    EXPECT_EQ(alEmpty.GetIllum().GetName(), String());
    EXPECT_EQ(alEmpty.GetDStd().GetName(), String());
    EXPECT_DOUBLE_EQ(alEmpty.GetWhite().Z, IlluminantRepository::Get("D65")->GetWeights(TwoDeg).amWhite.Z);
    // GetResponse returns a pointer, so this compares addresses: the empty class must hand out the
    // default standard's own table, not a copy.
    EXPECT_EQ(alEmpty.GetDStd().GetResponse(pellucor::cmetry::IDensityStandard::Red),
              DensityStandardRepository::Get("Status T")->GetResponse(pellucor::cmetry::IDensityStandard::Red));
    // An empty illuminant leaves nothing before the slash, and an empty standard drops its part
    // together with the comma.
    EXPECT_EQ(String(alEmpty), String(u"/2\u00B0, No filter, Absolute"));
}

TEST_F(MeasuringConditionTest, TemporaryConditionHoldsWhileItLives)
{
    // Held by value, so it keeps the former condition while the temporary one replaces that in
    // CMetry.
    const MeasuringCondition alBefore = CMetry::Instance().GetMeasuringConditions();
    const MeasuringCondition alA = Condition("A", TwoDeg);
    {
        // The constructor makes alA current and the destructor restores the condition before it,
        // so the inner braces decide how long it lasts.
        TemporaryMeasuringCondition alTemporary(alA);
        EXPECT_EQ(CMetry::Instance().GetMeasuringConditions(), alA);
        EXPECT_EQ(CMetry::Instance().GetIllum().GetName(), String("A"));
    }
    EXPECT_EQ(CMetry::Instance().GetMeasuringConditions(), alBefore);
}

TEST_F(MeasuringConditionTest, ClassesConvertToTheirEnumerations)
{
    EXPECT_EQ(static_cast<ObserverType>(ObserverClass(TwoDeg)), TwoDeg);
    EXPECT_EQ(static_cast<ValueFilterType>(ActualFilterClass(D8eFilter)), D8eFilter);
    EXPECT_EQ(static_cast<StoredWBaseType>(WBaseClass(Pap)), Pap);
    EXPECT_EQ(ActualFilterClass(ValueFilterTypeDummy).GetText(), String("ValueFilterTypeDummy"));
    // A number that belongs to no kind gives an empty text instead of an error.
    EXPECT_EQ(ActualFilterClass(ValueFilterType(40)).GetText(), String());
}

TEST_F(MeasuringConditionTest, SetCMetryChangesIlluminantAndObserverOnly)
{
    MeasuringCondition alCondition;
    PhysicalConditions alPhysical;
    // The filter differs from the default NoFilter, so the last check would notice if SetCMetry
    // reset the physical conditions.
    alPhysical.SetActualFilterClass(ActualFilterClass(PolFilter));
    alCondition.SetPhysicalConditions(alPhysical);
    CMetry::Instance().SetMeasuringConditions(alCondition);
    CMetry::Instance().SetCMetry(IllumClass(IlluminantRepository::Get("A")), ObserverClass(TwoDeg));
    const MeasuringCondition& rlNow = CMetry::Instance().GetMeasuringConditions();
    EXPECT_EQ(rlNow.GetIllum(), IllumClass(IlluminantRepository::Get("A")));
    EXPECT_EQ(rlNow.GetObserver().GetObserverType(), TwoDeg);
    EXPECT_EQ(rlNow.GetPhysicalConditions(), alPhysical);
}

TEST(ActualFilterClass, TheSphereFiltersHaveGeometryTwo)
{
    for (int alType = HandIn; alType <= ND0Filter; ++alType)
    {
        // The loop takes in each value from HandIn to ND0Filter, so a filter added between them
        // must have geometry 0 or be listed here.
        const bool alSphere = alType == D8iFilter || alType == D8eFilter || alType == D8tFilter;
        EXPECT_EQ(ActualFilterClass(ValueFilterType(alType)).GetGeometry(), alSphere ? 2 : 0) << alType;
    }
}
