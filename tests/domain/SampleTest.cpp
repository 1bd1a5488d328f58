/*
 * Checks Sample and SampleMitToleranz without storing them: conversion to and from CxF objects,
 * copying, the description of members and the text record. The conversion tests mostly write a
 * known value into a fresh CXFSample and then inspect it or build a sample from it again, with the
 * tolerance travelling as additional data beside the colour values. A spectrum is written with the
 * condition held by the CMetry singleton, so tests that depend on it keep a ServiceCondition alive
 * while they convert. Where a conversion throws, some tests also fix what had been written by
 * then.
 */
#include "../platform/instrument/MeasurementFixture.h"

#include "domain/ClassRegistration.h"
#include "domain/SampleMitToleranz.h"
#include "platform/base/EnumConverter.h"
#include "platform/colour/CMetry.h"
#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/util/ASCIIFile.h"
#include "tests/support/CommaLocale.h"

#include <boost/lexical_cast.hpp>

#include <sstream>
#include <stdexcept>

namespace
{
boost::shared_ptr<CXFSample> NewCXFSample()
{
    // The document is a temporary; just its sample is returned, and the tests use that on its own.
    return CxfBridge::CreateCxF()->AddSample();
}

// Puts a condition into effect in the colorimetry service for a test.
class ServiceCondition
{
public:
    explicit ServiceCondition(const MeasuringCondition& rxCondition)
        : amPrevious(CMetry::Instance().GetMeasuringConditions())
    {
        CMetry::Instance().SetMeasuringConditions(rxCondition);
    }
    // Runs also when an ASSERT leaves the test early, so the condition does not reach later tests
    // through the shared singleton.
    ~ServiceCondition() { CMetry::Instance().SetMeasuringConditions(amPrevious); }

private:
    // A copy and not a reference, so the change made by the constructor cannot alter it.
    MeasuringCondition amPrevious;
};

Toleranz MakeTolerance(int axMode, float axV0, float axV1, float axV2, float axV3, float axV4, float axV5)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axMode);
    // The values go in by index: axV0 is read back as element 0 and axV5 as element 5.
    alTolerance.SetV(axV0, axV1, axV2, axV3, axV4, axV5);
    return alTolerance;
}
} // namespace

TEST(Sample, TheFactoryMakesSamples)
{
    RegisterDatabaseClasses();
    boost::shared_ptr<objectId> plObject = ObjectFactory::Create(Sample::ClassID);
    ASSERT_TRUE(boost::dynamic_pointer_cast<Sample>(plObject));
    EXPECT_EQ(112, plObject->GetClassID());
    EXPECT_EQ(6, plObject->GetType());
    // Having a ClassID is not enough for the factory: for this class it answers an empty pointer
    // even after the registration.
    EXPECT_FALSE(ObjectFactory::Create(SampleMitToleranz::ClassID));
}

TEST(SampleToCxF, TheCertificationStatusIsMappedByTheTable)
{
    struct Case
    {
        int amStatus;
        int amCxF;
    };
    // 1 and 2 change places and both 3 and 4 become 0, so a plain cast between the two
    // enumerations would be wrong.
    for (const Case& rlCase : {Case{1, 2}, Case{2, 1}, Case{0, 0}, Case{3, 0}, Case{4, 0}})
    {
        Sample alSample(SpectralValue("s"));
        alSample.SetAuditrixStatus(AuditrixStatus(rlCase.amStatus));
        boost::shared_ptr<CXFSample> plTarget = NewCXFSample();
        alSample.WriteToCXFSample(plTarget);
        EXPECT_EQ(rlCase.amCxF, plTarget->GetAuditrixStatus()) << rlCase.amStatus;
    }
}

TEST(SampleToCxF, AnUnknownStatusThrowsAfterNameAndDescription)
{
    Sample alSample(SpectralValue("Odd"));
    // 5 lies outside the statuses 0 to 4 that the conversion knows.
    alSample.SetAuditrixStatus(AuditrixStatus(5));
    boost::shared_ptr<CXFSample> plTarget = NewCXFSample();
    EXPECT_THROW(alSample.WriteToCXFSample(plTarget), EnumConverterException);
    // Name and description are written before the status is converted, and the values after it. A
    // caller that catches the exception is left with a half-filled sample.
    EXPECT_EQ("Odd", plTarget->GetName());
    EXPECT_EQ("line 1\nline\t2", plTarget->GetDescription());
    EXPECT_EQ(CXFSample::eNoValues, plTarget->GetValueKind());
}

TEST(SampleToCxF, SpectraTakeTheServicesConditionLabValuesTheirOwn)
{
    // The spectrum takes illuminant and observer from this condition but keeps its own PolFilter.
    // The Lab value keeps its F11 and UVCutFilter, because Lab numbers hold just for the condition
    // they were computed under.
    const ServiceCondition alService(TestCondition("F7", TenDeg, NoFilter));
    boost::shared_ptr<CXFSample> plSpectral = NewCXFSample();
    Sample(SpectralValue("Spectral")).WriteToCXFSample(plSpectral);
    EXPECT_TRUE(plSpectral->HasSpectrum());
    EXPECT_EQ("F7", plSpectral->GetIlluminant());
    EXPECT_EQ("TenDeg", plSpectral->GetObserver());
    EXPECT_EQ("PolFilter", plSpectral->GetFilter()) << "the filter is the spectrum's own";
    // The expected value is 0.7955. The comparison is in double precision, so a detour through
    // float on the way would make it fail.
    EXPECT_DOUBLE_EQ(0.05 + 0.0213 * 35, plSpectral->GetValues()[35]);

    boost::shared_ptr<CXFSample> plLab = NewCXFSample();
    Sample(LabValue("Lab")).WriteToCXFSample(plLab);
    EXPECT_TRUE(plLab->HasLab());
    EXPECT_EQ("F11", plLab->GetIlluminant());
    EXPECT_EQ("TenDeg", plLab->GetObserver());
    EXPECT_EQ("UVCutFilter", plLab->GetFilter());
    // These three numbers are exact in float as well as in double, so they can be compared without
    // a tolerance.
    EXPECT_EQ((std::vector<double>{52.25, -12.5, 33.125}), plLab->GetValues());

    // Neither spectrum nor Lab is set. Writing such a value does not throw; it gives a sample with
    // a name and no values.
    TPtMesswert alNothing;
    alNothing.SetBezeichnung(String("Empty"));
    boost::shared_ptr<CXFSample> plEmpty = NewCXFSample();
    Sample(alNothing).WriteToCXFSample(plEmpty);
    EXPECT_EQ("Empty", plEmpty->GetName());
    EXPECT_EQ(CXFSample::eNoValues, plEmpty->GetValueKind());
}

TEST(SampleToCxF, ASampleComesBackFromItsCxFSample)
{
    for (TPtMesswert alOriginal : {SpectralValue("Spectral"), LabValue("Lab")})
    {
        SCOPED_TRACE(alOriginal.GetBezeichnung().ToStdString());
        // What CxF carries: no white base, density standard or instrument.
        MeasuringCondition alCondition = alOriginal.IsSpectrum()
                                             ? TestCondition("D50", TwoDeg, PolFilter)
                                             : alOriginal.GetMeasuredLab().GetMeasuringCondition();
        // alPhysical is a copy, so clearing its white base reaches alCondition only through
        // SetPhysicalConditions below.
        PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
        alPhysical.SetWBaseClass(WBaseClass());
        alCondition.SetPhysicalConditions(alPhysical);
        alCondition.SetDStd(MeasuringCondition().GetDStd());
        // The colour values are built anew because they are made with a condition of their own.
        // Changing just the one of the measured value would leave the two in disagreement.
        if (alOriginal.IsSpectrum())
            alOriginal.SetSpectrum(ReflectanceSpectrum(MeasuringConditionText::SpectrumValues(alOriginal.GetSpectrum()), alPhysical));
        else
            alOriginal.SetLab(LABVector(52.25f, -12.5f, 33.125f, alCondition));
        alOriginal.SetMeasuringCondition(alCondition);
        alOriginal.SetInstrumentInfo(InstrumentInfo());
        // A spectrum is written with the service's condition, so the service has to hold the very
        // one expected back.
        const ServiceCondition alService(alCondition);

        boost::shared_ptr<CXFSample> plCxF = NewCXFSample();
        Sample(alOriginal).WriteToCXFSample(plCxF);
        ExpectSameMeasurement(alOriginal, Sample(plCxF));
    }
}

TEST(SampleMitToleranzFromCxF, MissingEntriesKeepTheDefaultTolerance)
{
    boost::shared_ptr<CXFSample> plCxF = NewCXFSample();
    // The text DE2000 stands for mode 10. Factors 1, 3, 4 and 5 are left out, and each of them
    // must keep its default while 0 and 2 are taken from their entries.
    plCxF->SetAdditionalData("ToleranceMode", "DE2000");
    plCxF->SetAdditionalData("WeightFactor0", "1.5");
    plCxF->SetAdditionalData("WeightFactor2", "0.25");
    const SampleMitToleranz alSample(plCxF);
    const Toleranz alDefault;
    EXPECT_EQ(10, alSample.GetToleranz().GetToleranceModus());
    for (unsigned short i : {1, 3, 4, 5})
        EXPECT_EQ(alDefault[i], alSample.GetToleranz()[i]) << i;
    EXPECT_EQ(1.5f, alSample.GetToleranz()[0]);
    EXPECT_EQ(0.25f, alSample.GetToleranz()[2]);

    // Without a single entry the whole tolerance is the default one, mode included.
    const SampleMitToleranz alBare(NewCXFSample());
    EXPECT_EQ(static_cast<const CXFTolerance&>(alDefault), static_cast<const CXFTolerance&>(alBare.GetToleranz()));
}

TEST(SampleMitToleranzFromCxF, BadEntriesRefuseTheSample)
{
    boost::shared_ptr<CXFSample> plMode = NewCXFSample();
    // The mode has to match a known text exactly; an unknown one throws and does not fall back to
    // the default, as a missing entry does.
    plMode->SetAdditionalData("ToleranceMode", "2000_dE");
    EXPECT_THROW(SampleMitToleranz alSample(plMode), EnumConverterException);
    // lexical_cast must use up the whole text, so a trailing letter, a decimal comma and a leading
    // blank each refuse the sample.
    for (const char* plBad : {"1.5x", "1,5", " 1"})
    {
        boost::shared_ptr<CXFSample> plValue = NewCXFSample();
        plValue->SetAdditionalData("WeightFactor3", plBad);
        EXPECT_THROW(SampleMitToleranz alSample(plValue), boost::bad_lexical_cast) << plBad;
    }
}

TEST(SampleMitToleranzToCxF, TheToleranceIsWrittenAsAdditionalData)
{
    SampleMitToleranz alSample(LabValue("Ref"));
    alSample.SetToleranz(MakeTolerance(3, 1.0f, 0.5f, 2.25f, 0, 0, 0));
    boost::shared_ptr<CXFSample> plCxF = NewCXFSample();
    alSample.WriteToCXFSample(plCxF);
    EXPECT_TRUE(plCxF->HasLab());
    EXPECT_EQ("CMC", plCxF->GetAdditionalData("ToleranceMode"));
    // Numbers are written without trailing zeros: 1.0f becomes 1 and 2.25f becomes 2.25.
    const char* const alExpected[] = {"1", "0.5", "2.25", "0", "0", "0"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alExpected[i], plCxF->GetAdditionalData("WeightFactor" + std::to_string(i)));
    const SampleMitToleranz alBack(plCxF);
    EXPECT_EQ(static_cast<const CXFTolerance&>(alSample.GetToleranz()),
              static_cast<const CXFTolerance&>(alBack.GetToleranz()));
}

TEST(SampleMitToleranzToCxF, TheTextsAreTheSameUnderACommaLocale)
{
    // The lambda runs under both locales and puts what it produces into one text: the six factors,
    // the record and a mark for the value read back. A number formatted by the locale, such as
    // 2,25, would make the two texts differ.
    const auto alTexts = WrittenUnderCAndComma([] {
        SampleMitToleranz alSample(LabValue("Ref"));
        // Both writes name one moment, whenever they run.
        alSample.SetDate(PtDate(2026, 3, 1));
        alSample.SetTime(PtTime(9, 5, 59));
        alSample.SetToleranz(MakeTolerance(3, 1.0f, 0.5f, 2.25f, 0.125f, 0, 0));
        boost::shared_ptr<CXFSample> plCxF = NewCXFSample();
        alSample.WriteToCXFSample(plCxF);
        std::string alText;
        for (int i = 0; i < 6; ++i)
            alText += plCxF->GetAdditionalData("WeightFactor" + std::to_string(i)) + ";";
        std::stringstream alRecord;
        const boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alRecord, ASCIIFile::WRITE);
        alSample.write(*plFile);
        // Closed before the stream's text is taken, so that the record in it is complete.
        plFile->Close();
        const SampleMitToleranz alBack(plCxF);
        return alText + alRecord.str() + (alBack.GetToleranz()[3] == 0.125f ? "read back" : "lost");
    });
    EXPECT_EQ(alTexts.first, alTexts.second);
    // Two equal texts could both be wrong, so the first one is also held against literal parts.
    EXPECT_TRUE(alTexts.first.starts_with("1;0.5;2.25;0.125;0;0;")) << alTexts.first;
    EXPECT_TRUE(alTexts.first.ends_with("read back"));
    EXPECT_NE(alTexts.first.find("Date\t2026\t3\t1\t9\t5\t59\n"), std::string::npos) << alTexts.first;
}

TEST(SampleMitToleranzToCxF, AModeWithoutTextThrowsAfterTheSample)
{
    SampleMitToleranz alSample(LabValue("Ref"));
    alSample.GetToleranz().SetToleranceModus(42);
    boost::shared_ptr<CXFSample> plCxF = NewCXFSample();
    // The sample's own part is written first and stays. The mode is converted before the factors
    // are written, so its failure leaves no tolerance entry behind, not even the first factor.
    EXPECT_THROW(alSample.WriteToCXFSample(plCxF), EnumConverterException);
    EXPECT_TRUE(plCxF->HasLab());
    EXPECT_EQ("", plCxF->GetAdditionalData("ToleranceMode"));
    EXPECT_EQ("", plCxF->GetAdditionalData("WeightFactor0"));
}

TEST(SampleMitToleranzFromCxF3, TheObjectsToleranceAndValues)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    boost::shared_ptr<CxF3ColorSpecification> plSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
    plSpecification->SetFilter("NoFilter");
    plSpecification->SetIlluminant("D65");
    plSpecification->SetObserver("TenDeg");
    // The id returned here ties the Lab values and the tolerance to their specification, so the
    // specification has to be added first.
    const std::string alId = plDocument->AddColorSpecification(plSpecification, true);
    boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
    plObject->SetName("Orange");
    plObject->AddColorCIELab({60.0, 40.0, 70.0}, alId, "Orange");
    plObject->AddTolerance(MakeTolerance(6, 1.2f, 1, 1, 1, 0, 0), alId);

    const SampleMitToleranz alSample(plObject, plDocument, NoFilter);
    EXPECT_EQ(String("Orange"), alSample.GetBezeichnung());
    // Element 1 is the second of the three Lab numbers, the 40.0 given above.
    EXPECT_FLOAT_EQ(40.0f, alSample.GetMeasuredLab()[1]);
    EXPECT_EQ(6, alSample.GetToleranz().GetToleranceModus());
    EXPECT_EQ(1.2f, alSample.GetToleranz()[0]);
}

// A sample made from a CxF3 object holds what a measured value read from it
// holds, under each filter; without an object or document it throws alike.
TEST(SampleMitToleranzFromCxF3, HoldsWhatTheMeasuredValueReads)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    // The two specifications differ in filter, illuminant and status, so a sample that read the
    // wrong one would differ from the measured value in more than its numbers.
    auto AddSpecification = [&](const char* pxFilter, const char* pxIlluminant, CXFAuditrixStatus axStatus) {
        boost::shared_ptr<CxF3ColorSpecification> plSpecification =
            CxF3ColorSpecification::CreateCxFColorSpecification();
        plSpecification->SetFilter(pxFilter);
        plSpecification->SetIlluminant(pxIlluminant);
        plSpecification->SetObserver("TwoDeg");
        plSpecification->SetGeometry(CxF3GeometryCode10, axStatus);
        plSpecification->SetInstrument("Kivex 45");
        plSpecification->SetSerialNumber("77");
        return plDocument->AddColorSpecification(plSpecification, true);
    };
    const std::string alNone = AddSpecification("NoFilter", "D65", CXFAuditrixStatus2);
    const std::string alUV = AddSpecification("UVCutFilter", "A", CXFAuditrixStatus1);
    boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
    plObject->SetName("Teal");
    plObject->SetInfo("second proof");
    std::vector<double> alSpectrum;
    for (int i = 0; i < 36; ++i)
        alSpectrum.push_back(0.2 + 0.01 * i);
    // The spectrum belongs to the NoFilter specification and the Lab value to the UVCutFilter one,
    // so the filter asked for can change what is read. PolFilter matches neither of them.
    plObject->AddReflectanceSpectrum(alSpectrum, alNone, "Teal");
    plObject->AddColorCIELab({50.0, -30.0, -10.0}, alUV, "Teal");
    plObject->AddTolerance(MakeTolerance(3, 0.8f, 1, 1, 0, 0, 0), alNone);

    for (ValueFilterType alFilter : {ValueFilterTypeDummy, NoFilter, UVCutFilter, PolFilter})
    {
        SCOPED_TRACE(int(alFilter));
        const SampleMitToleranz alSample(plObject, plDocument, alFilter);
        // The measured value read from the same object is the yardstick. Apart from the tolerance
        // no expected values are spelled out; both ways of reading just have to agree.
        const TPtMesswert alRead = CXFTPtMesswert(plObject, plDocument, alFilter).GetMeasurement();
        EXPECT_EQ(alRead.GetBezeichnung(), alSample.GetBezeichnung());
        EXPECT_EQ(alRead.GetZusatzInfo(), alSample.GetZusatzInfo());
        // An ASSERT, because the type decides which values are compared below.
        ASSERT_EQ(alRead.GetDataType(), alSample.GetDataType());
        EXPECT_EQ(alRead.GetAuditrixStatus(), alSample.GetAuditrixStatus());
        EXPECT_EQ(alRead.GetPhysicalFilter(), alSample.GetPhysicalFilter());
        // The addresses are compared, not the contents: both must refer to one shared condition,
        // and below to one shared instrument info.
        EXPECT_EQ(&alRead.GetMeasuringCondition(), &alSample.GetMeasuringCondition());
        EXPECT_EQ(&alRead.GetInstrumentInfo(), &alSample.GetInstrumentInfo());
        if (alSample.IsSpectrum())
        {
            for (int i = 0; i < 36; ++i)
                EXPECT_EQ(alRead.GetSpectrum()[i], alSample.GetSpectrum()[i]);
        }
        if (alSample.IsLab())
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(alRead.GetMeasuredLab()[i], alSample.GetMeasuredLab()[i]);
        }
        // The tolerance was added under the NoFilter specification, yet it is expected whichever
        // filter is asked for.
        EXPECT_EQ(3, alSample.GetToleranz().GetToleranceModus());
        EXPECT_EQ(0.8f, alSample.GetToleranz()[0]);
    }
    // Either pointer being empty must throw at construction, before a sample exists.
    const boost::shared_ptr<CxF3Object> plNoObject;
    const boost::shared_ptr<CxF3> plNoDocument;
    EXPECT_THROW(SampleMitToleranz alSample(plNoObject, plDocument, NoFilter), std::invalid_argument);
    EXPECT_THROW(SampleMitToleranz alSample(plObject, plNoDocument, NoFilter), std::invalid_argument);
}

TEST(SampleMitToleranz, ACopyHasItsOwnTolerance)
{
    SampleMitToleranz alSource(SpectralValue("Std"));
    alSource.SetToleranz(MakeTolerance(1, 1, 2, 3, 4, 5, 6));
    // With id 3 the source's tolerance stands for a row. The copy takes the six values and the
    // mode but answers 0, so it does not claim that row.
    alSource.GetToleranz().SetDbId("Tolerance", 3);
    SampleMitToleranz alCopy(alSource);
    EXPECT_EQ(static_cast<const CXFTolerance&>(alSource.GetToleranz()),
              static_cast<const CXFTolerance&>(alCopy.GetToleranz()));
    EXPECT_EQ(0, alCopy.GetToleranz().GetDbId("Tolerance"));
    // Writing 9 into the copy must leave the 1 in the source, which would fail if both shared one
    // tolerance object.
    alCopy.GetToleranz()[0] = 9.0f;
    EXPECT_EQ(1.0f, alSource.GetToleranz()[0]);

    SampleMitToleranz alTarget;
    alSource.CopyThisTo(alTarget);
    EXPECT_EQ(static_cast<const CXFTolerance&>(alSource.GetToleranz()),
              static_cast<const CXFTolerance&>(alTarget.GetToleranz()));
    ExpectSameMeasurement(alSource, alTarget);
}

TEST(SampleMitToleranz, DescribesItsToleranceAfterTheBaseMembers)
{
    const SampleMitToleranz alSample;
    // Indices go on from the base class: those below alBase are its own, alBase is the tolerance,
    // and alBase + 1 is refused.
    const short alBase = objectId().GetNrOfMemberVars();
    EXPECT_EQ(alBase + 1, alSample.GetNrOfMemberVars());
    MemberVarSTRUCT alMember;
    ASSERT_TRUE(alSample.GetStructure(alBase, alMember));
    EXPECT_EQ(15, alMember.amKind);
    EXPECT_EQ(111, alMember.amValue);
    // The offset counts bytes from the start of the object. It is worked out from the real
    // addresses, so the test holds for any layout.
    EXPECT_EQ(reinterpret_cast<const char*>(&alSample.GetToleranz()) - reinterpret_cast<const char*>(&alSample),
              alMember.amOffset);
    EXPECT_FALSE(alSample.GetStructure(alBase + 1, alMember));
    EXPECT_EQ(20, alSample.GetType());
}

namespace
{
std::string Record(int axVersion, const boost::function<void(ASCIIFile&)>& rxWrite)
{
    std::stringstream alStream;
    {
        // The file lives in an inner block and is released at its end, so it is done with the
        // stream before the text is taken.
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE, axVersion);
        rxWrite(*plFile);
    }
    return alStream.str();
}

bool ReadRecord(const std::string& rxText, int axVersion, SampleMitToleranz& rxTarget)
{
    std::stringstream alStream(rxText);
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ, axVersion);
    return rxTarget.read(*plFile);
}
} // namespace

TEST(SampleMitToleranzRecord, TodaysRecordAndAVersionOneRecordBothReadBack)
{
    SampleMitToleranz alSample(SpectralValue("Std"));
    alSample.SetToleranz(MakeTolerance(8, 1, 2, 3, 4, 5, 6));

    SampleMitToleranz alRead;
    ASSERT_TRUE(ReadRecord(Record(3, [&](ASCIIFile& rxFile) { EXPECT_TRUE(alSample.write(rxFile)); }), 3, alRead));
    ExpectSameMeasurement(alSample, alRead);
    EXPECT_EQ(static_cast<const CXFTolerance&>(alSample.GetToleranz()),
              static_cast<const CXFTolerance&>(alRead.GetToleranz()));

    // Version 1: the measured value first, no key.
    const std::string alOld = Record(1, [&](ASCIIFile& rxFile) {
        // The qualified name picks the base class's write, so the measured value comes out without
        // the layout that SampleMitToleranz puts around it.
        alSample.TPtMesswert::write(rxFile);
        alSample.GetToleranz().write(rxFile);
    });
    SampleMitToleranz alOldRead;
    // Opened with 3 although the text was written as version 1. The same two parts written as
    // version 3 are refused below, so the version that counts is the one in the text.
    ASSERT_TRUE(ReadRecord(alOld, 3, alOldRead));
    ExpectSameMeasurement(alSample, alOldRead);
    EXPECT_EQ(8, alOldRead.GetToleranz().GetToleranceModus());

    SampleMitToleranz alWrongOrder;
    EXPECT_FALSE(ReadRecord(Record(3, [&](ASCIIFile& rxFile) {
                                alSample.TPtMesswert::write(rxFile);
                                alSample.GetToleranz().write(rxFile);
                            }),
                            3, alWrongOrder))
        << "a later version wants \"SplTol\" first";
}
