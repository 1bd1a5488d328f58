// The text records of windows, samples, series, standards, customers and
// groups: their lines and their reading back in the file versions in use.
#include "SerieTestData.h"
#include "TextRecord.h"

#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "domain/Standard.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

using namespace SerieTestData;

namespace
{
using Lines = std::vector<std::string>;
using Maker = boost::function<boost::shared_ptr<objectId>()>;

// Joins the parts in order. An empty part adds nothing, which lets a caller leave out lines that a
// version does not have.
Lines Join(std::initializer_list<Lines> axParts)
{
    Lines alAll;
    for (const Lines& rlPart : axParts)
        alAll.insert(alAll.end(), rlPart.begin(), rlPart.end());
    return alAll;
}

// The negative x position makes the round trip cover a sign.
boost::shared_ptr<objectId> PlacedWindow()
{
    boost::shared_ptr<OpenWindow> alWindow = boost::make_shared<OpenWindow>(10, 2);
    alWindow->SetPosition(Point(-4, 30));
    alWindow->SetSize(Size(500, 400));
    return alWindow;
}

// The six tolerance values all differ, so a swapped or dropped one shows in the record.
boost::shared_ptr<SampleMitToleranz> WithTolerance()
{
    boost::shared_ptr<SampleMitToleranz> alSample = boost::make_shared<SampleMitToleranz>(*SpectralSample(0.4, "Std"));
    alSample->GetToleranz().SetToleranceModus(8);
    alSample->GetToleranz().SetV(1, 2, 3, 4, 5, 6);
    return alSample;
}

// A series with non-default values in the fields its record holds. The x position 40000 lies
// beyond a signed 16-bit number and comes out as 40000 - 65536 = -25536 in the record.
boost::shared_ptr<Serie> Decorated()
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    alSerie->SetBezeichnung(String("Blue"));
    alSerie->GetToleranz().SetToleranceModus(3);
    alSerie->GetToleranz().SetV(1.5f, 2.0f, 1.0f, 0, 0, 0);
    alSerie->SetDensityFilter(2);
    alSerie->SetXPosition(40000);
    alSerie->SetYPosition(7);
    return alSerie;
}

// Name "Red" and mode 3 are what the version 1 test looks for after reading.
boost::shared_ptr<Standard> RedStandard()
{
    boost::shared_ptr<Standard> alStandard = boost::make_shared<Standard>(*LabSample(40, 50, 20, "Red"),
                                                                          boost::make_shared<Kunde>());
    alStandard->GetToleranz().SetToleranceModus(3);
    return alStandard;
}

// The address may be empty or hold a line break; both are used below.
boost::shared_ptr<Kunde> Customer(const std::string& rxAddress)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String("Acme"));
    alCustomer->SetZusatzInfo(String("Key account"));
    alCustomer->SetAddress(rxAddress);
    return alCustomer;
}

boost::shared_ptr<Gruppe> Group()
{
    boost::shared_ptr<Gruppe> alGroup = boost::make_shared<Gruppe>(BasisKunde());
    alGroup->SetBezeichnung(String("North"));
    return alGroup;
}

// The base record of the object's name, information, owner and date.
Lines BaseLines(const objectId& rxObject)
{
    // Assigning to a plain objectId copies just the base part, so writing it gives the base record
    // without the lines of the derived class.
    objectId alBase;
    alBase = rxObject;
    return RecordLines(alBase);
}

// The key, the tolerance, then the measured value.
Lines SampleWithToleranceLines(SampleMitToleranz& rxSample, int axVersion)
{
    // Copies of the two parts are written separately, each by its own class, to obtain the
    // expected lines without going through the write of the whole sample. Series and standards
    // reuse this, since their records contain the same block.
    Toleranz alTolerance(rxSample.GetToleranz());
    TPtMesswert alValue(rxSample);
    return Join({{"SplTol"}, RecordLines(alTolerance, axVersion), RecordLines(alValue, axVersion)});
}
} // namespace

// Each object is written, read into an empty one of its class and written again; equal lines mean
// that nothing in the record was lost. A value that the record does not hold would go unnoticed
// here, so the tests below check the lines themselves.
TEST(TextRecords, EveryRecordReadsBackInVersionTwoAndThree)
{
    struct Case
    {
        const char* pmWhat;
        Maker amFilled;
        Maker amEmpty;
    };
    const Case cgCases[] = {
        {"window", PlacedWindow, [] { return boost::make_shared<OpenWindow>(); }},
        {"sample", [] { return LabSample(52, -3, 8, "Lab"); }, [] { return boost::make_shared<Sample>(); }},
        {"spectral sample", [] { return SpectralSample(0.3, "Curve"); }, [] { return boost::make_shared<Sample>(); }},
        {"sample with tolerance", WithTolerance, [] { return boost::make_shared<SampleMitToleranz>(); }},
        {"series", Decorated, [] { return boost::make_shared<Serie>(); }},
        {"standard", RedStandard, [] { return boost::make_shared<Standard>(); }},
        {"customer", [] { return Customer("Main Street 1\n4711 Town"); }, [] { return boost::make_shared<Kunde>(); }},
        {"group", Group, [] { return boost::make_shared<Gruppe>(BasisKunde()); }},
    };
    for (int alVersion : {2, 3})
        for (const Case& rlCase : cgCases)
        {
            SCOPED_TRACE(std::string(rlCase.pmWhat) + " in version " + std::to_string(alVersion));
            // The lines serve both as the input for reading and as the expected result.
            const Lines alLines = RecordLines(*rlCase.amFilled(), alVersion);
            RecordFile alFile(alLines, alVersion);
            boost::shared_ptr<objectId> alRead = rlCase.amEmpty();
            ASSERT_TRUE(alRead->read(*alFile));
            EXPECT_EQ(RecordLines(*alRead, alVersion), alLines) << "what was read writes the same record";
        }
}

// An empty address still writes its line, as "Addr" and a tab with nothing after it. A group has
// no lines of its own after the base record.
TEST(TextRecords, CustomersAndGroupsWriteTheirKeyTheBaseRecordAndTheirOwnLines)
{
    boost::shared_ptr<Kunde> alCustomer = Customer("Main Street 1");
    EXPECT_EQ(RecordLines(*alCustomer), Join({{"Customer"}, BaseLines(*alCustomer), {"Addr\tMain Street 1"}}));
    boost::shared_ptr<Kunde> alNoAddress = Customer("");
    EXPECT_EQ(RecordLines(*alNoAddress), Join({{"Customer"}, BaseLines(*alNoAddress), {"Addr\t"}}));
    boost::shared_ptr<Gruppe> alGroup = Group();
    EXPECT_EQ(RecordLines(*alGroup), Join({{"Group"}, BaseLines(*alGroup)}));
}

// Builds the expected records from their parts: a standard is its key and the sample block, a
// series is its key, the sample block, the positions and then its samples in order.
TEST(TextRecords, SampleRecordsNestTheirPartsAndOnlyVersionThreeHoldsSeriesPositions)
{
    for (int alVersion : {2, 3})
    {
        SCOPED_TRACE(alVersion);
        boost::shared_ptr<Sample> alSample = LabSample(52, -3, 8, "Lab");
        TPtMesswert alValue(*alSample);
        EXPECT_EQ(RecordLines(*alSample, alVersion), RecordLines(alValue, alVersion))
            << "a sample writes the measured value's record";

        boost::shared_ptr<SampleMitToleranz> alWithTolerance = WithTolerance();
        EXPECT_EQ(RecordLines(*alWithTolerance, alVersion), SampleWithToleranceLines(*alWithTolerance, alVersion));

        boost::shared_ptr<Standard> alStandard = RedStandard();
        EXPECT_EQ(RecordLines(*alStandard, alVersion),
                  Join({{"Standard"}, SampleWithToleranceLines(*alStandard, alVersion)}));

        boost::shared_ptr<Serie> alSerie = Decorated();
        // The first value is the 40000 set in Decorated, wrapped to a signed 16-bit number.
        const Lines alPositions = {"PositionX\t-25536", "PositionY\t7", "DensityMode\t2"};
        Lines alSamples;
        for (const boost::shared_ptr<Sample>& rlSample : alSerie->GetSamples())
            alSamples = Join({alSamples, RecordLines(*rlSample, alVersion)});
        EXPECT_EQ(RecordLines(*alSerie, alVersion),
                  Join({{"Serie"}, SampleWithToleranceLines(*alSerie, alVersion),
                        alVersion > 2 ? alPositions : Lines(), alSamples}));
    }
}

// In version 1 the reader skips lines until it finds "Standard". In versions 2 and 3 the key must
// be the next line, and a foreign line before it makes the read fail.
TEST(TextRecords, OnlyAVersionOneStandardIsSoughtPastOtherLines)
{
    boost::shared_ptr<Standard> alStandard = RedStandard();
    Toleranz alTolerance(alStandard->GetToleranz());
    TPtMesswert alValue(*alStandard);
    // Version 1: the measured value before the tolerance, without "SplTol".
    RecordFile alOld(Join({{"Other\t1", "Standard"}, RecordLines(alValue, 1), RecordLines(alTolerance, 1)}), 1);
    Standard alRead;
    ASSERT_TRUE(alRead.read(*alOld));
    EXPECT_EQ(alRead.GetBezeichnung().ToStdString(), "Red");
    EXPECT_EQ(alRead.GetToleranz().GetToleranceModus(), 3);

    for (int alVersion : {2, 3})
    {
        // The record itself is valid, so the failure comes from the line in front of it.
        RecordFile alNew(Join({{"Other\t1"}, RecordLines(*alStandard, alVersion)}), alVersion);
        EXPECT_FALSE(Standard().read(*alNew)) << alVersion;
    }
}
