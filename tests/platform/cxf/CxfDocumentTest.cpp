/*
 * Checks the CxF document model in memory: tolerances, samples, objects, colour specifications and
 * the bridge that hands out samples. A document keeps shared pointers, so what a caller adds and
 * what a look-up returns are the same object. Colour values refer to a specification by its
 * identifier, which the document returns when the specification is added. Much of the checking
 * concerns refused input, which must leave earlier contents as they were. The refusal differs by
 * class: samples throw, objects return false, and look-ups that miss return an empty pointer.
 */
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace
{
// Values climb in steps of 0.01, so Ramp(36) runs from 0.01 to 0.36. The tests use it mainly for
// its length, with 36 as the one accepted spectrum size.
std::vector<double> Ramp(std::size_t axCount)
{
    std::vector<double> alValues;
    for (std::size_t i = 0; i < axCount; ++i)
        alValues.push_back(0.01 * double(i + 1));
    return alValues;
}
} // namespace

TEST(CXFTolerance, IndexesBeyondFiveNeitherReadNorWriteTheValues)
{
    CXFTolerance alTolerance;
    alTolerance.SetV(1, 2, 3, 4, 5, 6);
    // The non-const operator must return something assignable even for index 6, so the write
    // compiles and runs but has to vanish.
    alTolerance[6] = 99.0f;
    // The const reference selects the const operator, so both overloads are covered.
    const CXFTolerance& rlConst = alTolerance;

    EXPECT_EQ(0.0f, rlConst[6]);
    // Reading back 1 to 6 shows that the stray write did not spill into a neighbouring value.
    for (unsigned short i = 0; i < 6; ++i)
        EXPECT_EQ(float(i + 1), rlConst[i]);
    EXPECT_EQ(0.0f, alTolerance[6]) << "a write beyond the values must not be kept";
}

TEST(CXFTolerance, EqualityLooksAtModeAndEveryValue)
{
    CXFTolerance alFirst;
    CXFTolerance alSecond;
    EXPECT_EQ(alFirst, alSecond);
    // Changes the last value, which a comparison that stops too early would miss.
    alSecond[5] = 0.25f;
    EXPECT_NE(alFirst, alSecond);
    // Makes the values equal again, so that the mode alone accounts for the inequality below.
    alSecond[5] = alFirst[5];
    alSecond.SetToleranceModus(3);
    EXPECT_NE(alFirst, alSecond);
}

TEST(CXFSample, ColourValuesOfTheWrongCountAreRefusedAndTheOldOnesKept)
{
    CXFSample alSample;
    // Filter, illuminant, observer and status all differ from those in the refused calls below, so
    // a partial update would show up in any of them.
    alSample.SetLab({50.0, 10.0, -20.0}, "NoFilter", "D65", "TenDeg", CXFAuditrixStatus2);

    // 35 values are one short of a spectrum. The count has to be checked before any field is
    // assigned, otherwise the throw would leave new conditions beside old values.
    EXPECT_THROW(alSample.SetSpectrum(Ramp(35), "PolFilter", "A", "TwoDeg", CXFAuditrixStatus1),
                 std::invalid_argument);
    EXPECT_THROW(alSample.SetLab(Ramp(4), "PolFilter", "A", "TwoDeg", CXFAuditrixStatus1), std::invalid_argument);

    EXPECT_TRUE(alSample.HasLab());
    EXPECT_EQ((std::vector<double>{50.0, 10.0, -20.0}), alSample.GetValues());
    EXPECT_EQ("NoFilter", alSample.GetFilter());
    EXPECT_EQ("D65", alSample.GetIlluminant());
    EXPECT_EQ("TenDeg", alSample.GetObserver());
    EXPECT_EQ(CXFAuditrixStatus2, alSample.GetAuditrixStatus());
}

TEST(CXFSample, ASpectrumReplacesLabValues)
{
    CXFSample alSample;
    EXPECT_EQ(CXFSample::eNoValues, alSample.GetValueKind());
    alSample.SetLab({50.0, 10.0, -20.0}, "NoFilter", "D65", "TenDeg", CXFAuditrixStatus2);
    // A sample holds one kind of values at a time: setting the spectrum drops Lab and takes over
    // the new filter as well.
    alSample.SetSpectrum(Ramp(36), "PolFilter", "A", "TwoDeg", CXFAuditrixStatus1);

    EXPECT_TRUE(alSample.HasSpectrum());
    EXPECT_FALSE(alSample.HasLab());
    EXPECT_EQ(Ramp(36), alSample.GetValues());
    EXPECT_EQ("PolFilter", alSample.GetFilter());
}

TEST(CXFSample, AdditionalDataKeepsTheLastTextPerKey)
{
    CXFSample alSample;
    EXPECT_EQ("", alSample.GetAdditionalData("ToleranceMode"));
    alSample.SetAdditionalData("WeightFactor0", "1");
    alSample.SetAdditionalData("WeightFactor0", "0.5");
    // Keys are case-sensitive, so this makes a second entry and leaves the 0.5 alone.
    alSample.SetAdditionalData("weightfactor0", "7");
    EXPECT_EQ("0.5", alSample.GetAdditionalData("WeightFactor0"));
    EXPECT_EQ("7", alSample.GetAdditionalData("weightfactor0"));
}

TEST(CxF3, ObjectsComeBackInTheOrderAddedWithDistinctIds)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    std::set<std::string> alIds;
    for (int i = 0; i < 5; ++i)
    {
        boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
        plObject->SetName("Patch " + std::to_string(i));
        // The identifier exists from creation on, before the object belongs to a document.
        alIds.insert(plObject->GetId());
        plDocument->AddObject(plObject);
    }
    const std::vector<boost::shared_ptr<CxF3Object>> alObjects = plDocument->GetObjects();
    // Stops the test on a wrong count, since the loop below indexes five elements.
    ASSERT_EQ(5u, alObjects.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ("Patch " + std::to_string(i), alObjects[std::size_t(i)]->GetName());
    // A set drops duplicates, so five entries mean five different identifiers.
    EXPECT_EQ(5u, alIds.size());
    // An empty pointer is refused on entry, so it cannot turn up later in GetObjects.
    EXPECT_THROW(plDocument->AddObject(boost::shared_ptr<CxF3Object>()), std::invalid_argument);
}

TEST(CxF3, EachSpecificationIsFoundUnderItsOwnIdentifier)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    boost::shared_ptr<CxF3ColorSpecification> plFirst = CxF3ColorSpecification::CreateCxFColorSpecification();
    plFirst->SetFilter("NoFilter");
    boost::shared_ptr<CxF3ColorSpecification> plSecond = CxF3ColorSpecification::CreateCxFColorSpecification();
    // Both specifications share the same filter, so they must be told apart by identifier and not
    // by content.
    plSecond->SetFilter("NoFilter");
    plSecond->SetGeometry(CxF3GeometryCode0, CXFAuditrixStatus1);

    const std::string alFirstId = plDocument->AddColorSpecification(plFirst, true);
    const std::string alSecondId = plDocument->AddColorSpecification(plSecond, true);

    EXPECT_NE(alFirstId, alSecondId);
    // Compares pointers: the document returns the added object itself, not an equal copy.
    EXPECT_EQ(plFirst, plDocument->GetColorSpecification(alFirstId));
    EXPECT_EQ(plSecond, plDocument->GetColorSpecification(alSecondId));
    EXPECT_FALSE(plDocument->GetColorSpecification("unknown"));
    EXPECT_FALSE(plDocument->GetColorSpecification(""));
}

TEST(CxF3Object, ColourValuesOfTheWrongCountAreRefused)
{
    boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
    // The return value is the only sign of refusal here, so callers have to check it.
    EXPECT_FALSE(plObject->AddReflectanceSpectrum(Ramp(31), "CS1", "x"));
    EXPECT_FALSE(plObject->AddColorCIELab(Ramp(2), "CS1", "x"));
    EXPECT_TRUE(plObject->AddReflectanceSpectrum(Ramp(36), "CS1", "Red"));
    EXPECT_TRUE(plObject->AddColorCIELab({40.0, 50.0, 30.0}, "CS2", "Red"));

    const std::vector<CxF3ColorValues>& rlValues = plObject->GetColorValues();
    // Two entries after four calls: the refused ones left nothing behind, and the order is that of
    // adding.
    ASSERT_EQ(2u, rlValues.size());
    EXPECT_EQ(CxF3ColorValues::eReflectanceSpectrum, rlValues[0].amKind);
    EXPECT_EQ("CS1", rlValues[0].amSpecificationId);
    EXPECT_EQ(CxF3ColorValues::eColorCIELab, rlValues[1].amKind);
    EXPECT_EQ("CS2", rlValues[1].amSpecificationId);
}

TEST(CxF3Object, TheToleranceIsTheFirstAddedElseTheDefault)
{
    boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
    // An object without a tolerance answers with a default-constructed one instead of failing.
    EXPECT_EQ(CXFTolerance(), plObject->GetTolerance());

    CXFTolerance alCmc;
    alCmc.SetToleranceModus(3);
    alCmc.SetV(1.2f, 2.0f, 1.0f, 0, 0, 0);
    CXFTolerance alOther;
    alOther.SetToleranceModus(6);
    plObject->AddTolerance(alCmc, "CS1");
    plObject->AddTolerance(alOther, "CS2");
    // GetTolerance takes no specification, so the first tolerance added wins, whatever identifier
    // later ones carry.
    EXPECT_EQ(alCmc, plObject->GetTolerance());
}

TEST(CxfBridge, AddSampleAppendsNewSamplesToTheDocument)
{
    boost::shared_ptr<CxfBridge> plDocument = CxfBridge::CreateCxF();
    EXPECT_EQ(0, plDocument->GetNrOfSamples());
    boost::shared_ptr<CXFSample> plFirst = plDocument->AddSample();
    // The name is set after the sample was added, and the document still sees it because both
    // share the object.
    plFirst->SetName("First");
    boost::shared_ptr<CXFSample> plSecond = plDocument->AddSample();
    plSecond->SetName("Second");

    ASSERT_EQ(2, plDocument->GetNrOfSamples());
    EXPECT_NE(plFirst, plSecond);
    EXPECT_EQ("First", plDocument->GetSample(0)->GetName());
    EXPECT_EQ("Second", plDocument->GetSample(1)->GetName());
    // Indexes run from 0 to count - 1; one past the end and negative ones both give an empty
    // pointer.
    EXPECT_FALSE(plDocument->GetSample(2));
    EXPECT_FALSE(plDocument->GetSample(-1));
}

// Look-ups in the order added, backwards, repeated, after a miss and after
// more were added each find the ColorSpecification of that identifier.
TEST(CxF3, SpecificationsAreFoundInAnyOrderOfLookUps)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    std::vector<boost::shared_ptr<CxF3ColorSpecification>> alAdded;
    std::vector<std::string> alIds;
    // The specification is stored before its instrument name is built, so the numbering in the
    // name starts at 1. Both vectors grow together, which keeps index i valid for pointer and
    // identifier alike.
    auto Add = [&] {
        alAdded.push_back(CxF3ColorSpecification::CreateCxFColorSpecification());
        alAdded.back()->SetInstrument("Kivex " + std::to_string(alAdded.size()));
        alIds.push_back(plDocument->AddColorSpecification(alAdded.back(), true));
    };
    for (int i = 0; i < 6; ++i)
        Add();
    auto ExpectFound = [&](std::size_t i) {
        SCOPED_TRACE(alIds[i]);
        EXPECT_EQ(alAdded[i], plDocument->GetColorSpecification(alIds[i]));
    };
    // Mixes forward, backward, repeated and jumping look-ups, so a search that resumes from its
    // last hit must also find entries lying before it.
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 2, 1, 3, 5})
        ExpectFound(i);
    // With six added, CS7 does not exist yet. The look-ups after it show that a miss does not
    // disturb later ones.
    EXPECT_FALSE(plDocument->GetColorSpecification("CS7"));
    ExpectFound(1);
    ExpectFound(2);
    Add();
    // The identifier that was just missed now exists and must be found below, so an earlier miss
    // must not be remembered.
    EXPECT_EQ("CS7", alIds.back());
    for (std::size_t i : {5, 6, 0, 6})
        ExpectFound(i);
    EXPECT_FALSE(plDocument->GetColorSpecification("CS8"));
}
