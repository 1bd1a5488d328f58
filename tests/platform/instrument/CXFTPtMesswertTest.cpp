/*
 * Checks how CXFTPtMesswert turns the colour values of a CxF3 object, or of a CXFSample, into a
 * TPtMesswert. In a CxF3 document a value names its ColorSpecification by id, and the filter,
 * illuminant, observer, instrument and status come from there; a sample carries such texts itself.
 * The tests build their input in memory, convert it and compare the result with the texts put in.
 * They also cover texts that must be refused, and repositories that are loaded again between two
 * readings.
 */
#include "MeasurementFixture.h"

#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "tests/support/TestPaths.h"

#include <stdexcept>

namespace
{
// Gives 36 values that start at 0.1 and rise by the slope. The first value is the same for every
// slope, so tests look at index 1 to tell the spectra apart: 0.11 for slope 0.01, 0.12 for slope
// 0.02.
std::vector<double> Ramp(double axSlope)
{
    std::vector<double> alValues;
    for (int i = 0; i < 36; ++i)
        alValues.push_back(0.1 + axSlope * i);
    return alValues;
}

// Returns the id under which the document keeps the specification; colour values are added with
// this id. Observer, instrument and serial number are the same for every specification, so the
// tests can compare them with fixed values.
std::string AddSpecification(CxF3& rxDocument, const std::string& rxFilter, const std::string& rxIlluminant,
                             CXFAuditrixStatus axStatus)
{
    boost::shared_ptr<CxF3ColorSpecification> plSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
    plSpecification->SetFilter(rxFilter);
    plSpecification->SetIlluminant(rxIlluminant);
    plSpecification->SetObserver("TwoDeg");
    plSpecification->SetGeometry(CxF3GeometryCode10, axStatus);
    plSpecification->SetInstrument("Kivex 45");
    plSpecification->SetSerialNumber("77");
    return rxDocument.AddColorSpecification(plSpecification, true);
}

// An object with a spectrum under no filter, a spectrum under the
// polarisation filter and L*a*b* values under the UV-cut filter.
struct ObjectFixture
{
    // The L*a*b* values go in first, so a reader that simply took the first value would fail the
    // case without a wanted filter. The last spectrum names an id the document does not hold and
    // must never be chosen; it would show up as 0.13 at index 1.
    ObjectFixture()
    {
        const std::string alNone = AddSpecification(*pmDocument, "NoFilter", "D65", CXFAuditrixStatus2);
        const std::string alPol = AddSpecification(*pmDocument, "PolFilter", "A", CXFAuditrixStatus0);
        const std::string alUV = AddSpecification(*pmDocument, "UVCutFilter", "D50", CXFAuditrixStatus1);
        pmObject->SetName("Blue 3");
        pmObject->SetInfo("from the press");
        pmObject->AddColorCIELab({30.0, 5.0, -40.0}, alUV, "Blue 3");
        pmObject->AddReflectanceSpectrum(Ramp(0.01), alNone, "Blue 3");
        pmObject->AddReflectanceSpectrum(Ramp(0.02), alPol, "Blue 3");
        pmObject->AddReflectanceSpectrum(Ramp(0.03), "not in the document", "Blue 3");
        pmDocument->AddObject(pmObject);
    }
    // These initialisers run before the constructor body, which already uses both objects.
    boost::shared_ptr<CxF3> pmDocument = CxF3::CreateCxF();
    boost::shared_ptr<CxF3Object> pmObject = CxF3Object::CreateCxFObject();
};
} // namespace

TEST(CXFTPtMesswert, TheFilterChoosesAmongTheObjectsColourValues)
{
    ObjectFixture alFixture;
    struct Case
    {
        ValueFilterType amFilter;
        int amDataType;
        double amFirstValue;
        const char* amIlluminant;
        AuditrixStatus amStatus;
    };
    // Each wanted filter is listed with the value it must pick. The statuses are translated, not
    // copied: stored 2 is read as 1, stored 1 as 2, and the stored 0 of the polarisation filter as
    // 3. No value was made under the D65 filter, so that case yields no data.
    const Case alCases[] = {
        {NoFilter, TPtMesswert::eSpectral, 0.11, "D65", AuditrixStatus1},
        {PolFilter, TPtMesswert::eSpectral, 0.12, "A", AuditrixStatus3},
        // A spectrum is taken before L*a*b* values even when added later.
        {ValueFilterTypeDummy, TPtMesswert::eSpectral, 0.11, "D65", AuditrixStatus1},
        {UVCutFilter, TPtMesswert::eLab, 30.0, "D50", AuditrixStatus2},
        {D65Filter, TPtMesswert::eNoData, 0.0, "", AuditrixStatus0},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(int(rlCase.amFilter));
        const TPtMesswert alValue =
            CXFTPtMesswert(alFixture.pmObject, alFixture.pmDocument, rlCase.amFilter).GetMeasurement();
        EXPECT_EQ(String("Blue 3"), alValue.GetBezeichnung());
        EXPECT_EQ(String("from the press"), alValue.GetZusatzInfo());
        ASSERT_EQ(rlCase.amDataType, alValue.GetDataType());
        EXPECT_EQ(rlCase.amStatus, alValue.GetAuditrixStatus());
        // Without data there is no condition or value to compare. The name and the additional
        // information come from the object and were checked above even for this case.
        if (rlCase.amDataType == TPtMesswert::eNoData)
            continue;
        EXPECT_EQ(rlCase.amIlluminant, alValue.GetMeasuringCondition().GetIllum().GetName().ToStdString());
        EXPECT_EQ(TwoDeg, alValue.GetMeasuringCondition().GetObserver().GetObserverType());
        EXPECT_EQ("77", alValue.GetInstrumentInfo().GetSerialNumber());
        if (rlCase.amDataType == TPtMesswert::eSpectral)
        {
            EXPECT_NEAR(rlCase.amFirstValue, alValue.GetSpectrum()[1], 1e-12);
        }
        else
        {
            // Compared as float, because the expected double has to be narrowed before the two can
            // be equal to float precision.
            EXPECT_FLOAT_EQ(float(rlCase.amFirstValue), alValue.GetMeasuredLab()[0]);
        }
        // ValueFilterTypeDummy asks for no particular filter, so the filter of the value found may
        // differ from it.
        if (rlCase.amFilter != ValueFilterTypeDummy)
        {
            EXPECT_EQ(rlCase.amFilter, alValue.GetPhysicalFilter());
        }
    }
}

// Values read one after another take each its own ColorSpecification's
// condition, whatever came before: the same texts again, or others.
TEST(CXFTPtMesswert, EachValueTakesItsOwnSpecificationsConditionInAnyOrder)
{
    struct Texts
    {
        const char* amFilter;
        const char* amIlluminant;
        const char* amObserver;
        ValueFilterType amFilterType;
        ObserverType amObserverType;
    };
    // Entries 1 to 3 differ from entry 0 in exactly one text: the observer, the illuminant and the
    // filter in turn. A mix-up of any one of them would therefore show. An empty observer is read
    // as TenDeg, and an empty filter as NoFilter.
    const Texts alTexts[] = {
        {"NoFilter", "D65", "TwoDeg", NoFilter, TwoDeg},   {"NoFilter", "D65", "TenDeg", NoFilter, TenDeg},
        {"NoFilter", "A", "TwoDeg", NoFilter, TwoDeg},     {"PolFilter", "D65", "TwoDeg", PolFilter, TwoDeg},
        {"NoFilter", "D65", "", NoFilter, TenDeg},         {"", "D65", "TwoDeg", NoFilter, TwoDeg},
    };
    const boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    std::vector<std::string> alIds;
    for (const Texts& rlTexts : alTexts)
    {
        boost::shared_ptr<CxF3ColorSpecification> plSpecification =
            CxF3ColorSpecification::CreateCxFColorSpecification();
        plSpecification->SetFilter(rlTexts.amFilter);
        plSpecification->SetIlluminant(rlTexts.amIlluminant);
        plSpecification->SetObserver(rlTexts.amObserver);
        alIds.push_back(plDocument->AddColorSpecification(plSpecification, true));
    }
    // The order covers an immediate repeat (0, 0), a return after another entry (0, 1, 0) and a
    // change between entries 5 and 1, which differ in their filter and observer texts.
    for (std::size_t i : {0, 0, 1, 0, 2, 2, 3, 0, 4, 0, 5, 1, 5})
    {
        SCOPED_TRACE("ColorSpecification " + std::to_string(i));
        // The object is new for every reading, while the specifications stay in the one document.
        const boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
        plObject->AddReflectanceSpectrum(Ramp(0.01), alIds[i], "Grey");
        const TPtMesswert alValue = CXFTPtMesswert(plObject, plDocument, ValueFilterTypeDummy).GetMeasurement();
        const MeasuringCondition& rlCondition = alValue.GetMeasuringCondition();
        EXPECT_EQ(String(alTexts[i].amIlluminant), rlCondition.GetIllum().GetName());
        // Besides the name, the illuminant itself must be the one the repository gives for that
        // text.
        EXPECT_EQ(pellucor::cmetry::IlluminantRepository::Get(alTexts[i].amIlluminant),
                  rlCondition.GetIllum().GetIlluminant());
        EXPECT_EQ(alTexts[i].amObserverType, rlCondition.GetObserver().GetObserverType());
        EXPECT_EQ(alTexts[i].amFilterType,
                  alValue.GetSpectrum().GetPhysicalConditions().GetActualFilter().GetFilterType());
    }
}

TEST(CXFTPtMesswert, ASampleOfTheOlderDocumentGivesItsValuesAndStatusBack)
{
    struct Case
    {
        CXFAuditrixStatus amStored;
        AuditrixStatus amRead;
    };
    // Here a stored 0 is read as 0, unlike the value under the polarisation filter in the CxF3
    // test, which gives 3.
    for (const Case& rlCase : {Case{CXFAuditrixStatus2, AuditrixStatus1}, Case{CXFAuditrixStatus1, AuditrixStatus2},
                               Case{CXFAuditrixStatus0, AuditrixStatus0}})
    {
        boost::shared_ptr<CXFSample> plSample(new CXFSample());
        plSample->SetName("Green");
        // The observer is written as a number with a degree sign in this case, and must be
        // recognised as TenDeg just like the text "TenDeg".
        plSample->SetSpectrum(Ramp(0.01), "D65Filter", "F11", "10\u00B0", rlCase.amStored);
        const TPtMesswert alValue = CXFTPtMesswert(plSample).GetMeasurement();
        EXPECT_EQ(rlCase.amRead, alValue.GetAuditrixStatus());
        EXPECT_EQ(D65Filter, alValue.GetSpectrum().GetPhysicalConditions().GetActualFilter().GetFilterType());
        EXPECT_EQ(TenDeg, alValue.GetMeasuringCondition().GetObserver().GetObserverType());
        EXPECT_EQ(String("F11"), alValue.GetMeasuringCondition().GetIllum().GetName());
    }
}

TEST(CXFTPtMesswert, UnknownTextsOfASampleAreRefused)
{
    struct Case
    {
        const char* amFilter;
        const char* amIlluminant;
        const char* amObserver;
    };
    // Each case has a single bad text among valid ones, so the refusal can only come from that
    // text. "ObserverTypeDummy" is refused although it looks like the name of an enumerator.
    for (const Case& rlCase : {Case{"Polarised", "D65", "TwoDeg"}, Case{"NoFilter", "D66", "TwoDeg"},
                               Case{"NoFilter", "D65", "7 degrees"}, Case{"NoFilter", "D65", "Custom"},
                               Case{"NoFilter", "D65", "ObserverTypeDummy"}})
    {
        boost::shared_ptr<CXFSample> plSample(new CXFSample());
        plSample->SetLab({50.0, 0.0, 0.0}, rlCase.amFilter, rlCase.amIlluminant, rlCase.amObserver,
                         CXFAuditrixStatus0);
        // The variable needs a name: CXFTPtMesswert(plSample) alone would declare a new variable
        // called plSample and would not convert the sample.
        EXPECT_ANY_THROW(CXFTPtMesswert alValue(plSample))
            << rlCase.amFilter << " " << rlCase.amIlluminant << " " << rlCase.amObserver;
    }
    // Braces are used because with parentheses this would declare a function, and nothing would be
    // constructed.
    EXPECT_THROW(CXFTPtMesswert alValue{boost::shared_ptr<CXFSample>()}, std::invalid_argument);
}

// The same ColorSpecification read again after the data files were read
// anew takes the new illuminant and density standard of the repositories,
// and an illuminant no longer known is refused.
TEST(CXFTPtMesswert, AConditionReadAgainFollowsTheRepositories)
{
    using namespace pellucor::cmetry;
    const boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    const std::string alD65 = AddSpecification(*plDocument, "NoFilter", "D65", CXFAuditrixStatus2);
    // The document accepts an unknown illuminant text without complaint. It is refused only when a
    // value that refers to it is converted.
    const std::string alUnknown = AddSpecification(*plDocument, "NoFilter", "Moonlight", CXFAuditrixStatus2);
    const boost::shared_ptr<CxF3Object> plObject = CxF3Object::CreateCxFObject();
    plObject->AddReflectanceSpectrum(Ramp(0.01), alD65, "Grey");
    const boost::shared_ptr<CxF3Object> plUnknown = CxF3Object::CreateCxFObject();
    plUnknown->AddReflectanceSpectrum(Ramp(0.01), alUnknown, "Grey");
    // Converts anew on every call and returns the condition by value, so alBefore stays usable
    // after the converter is gone.
    const auto Condition = [&] {
        return CXFTPtMesswert(plObject, plDocument, ValueFilterTypeDummy).GetMeasurement().GetMeasuringCondition();
    };
    const MeasuringCondition alBefore = Condition();
    // Without a reload in between, two readings give the same illuminant object.
    EXPECT_EQ(Condition().GetIllum().GetIlluminant(), alBefore.GetIllum().GetIlluminant());
    // The first round loads the filter data again and the second the density standards. After
    // each, both the illuminant and the density standard must agree with the repositories.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        if (i == 0)
            CMetryFilter::Initialize(TestPaths::Source("resources/Data/CMetryFilters.xml"));
        else
            DensityStandardRepository::Initialize(TestPaths::Source("resources/Data/DensityStandards.xml"));
        const MeasuringCondition alAfter = Condition();
        EXPECT_EQ(alAfter.GetIllum().GetIlluminant(), IlluminantRepository::Get("D65"));
        EXPECT_EQ(alAfter.GetDStd().GetDensityStandard(), DensityStandardRepository::GetDefault());
        EXPECT_THROW(CXFTPtMesswert(plUnknown, plDocument, ValueFilterTypeDummy), std::invalid_argument);
    }
    // Shows that the reloads really replaced the objects. If the repositories had kept the old
    // ones, the comparisons in the loop would hold even for a condition that was never refreshed.
    EXPECT_NE(alBefore.GetIllum().GetIlluminant(), IlluminantRepository::Get("D65"));
    EXPECT_NE(alBefore.GetDStd().GetDensityStandard(), DensityStandardRepository::GetDefault());
}
