/*
 * Checks how CxF3 and CxfBridge documents are loaded, judged and saved, using fixture files and
 * XML written on the spot. Hand-made files go into a TempDir, whose destructor deletes the folder,
 * so it has to live until the loading is done. Two kinds of trouble are kept apart: a file that
 * cannot be accepted makes LoadCxF throw an XMLException, while an unusable spectrum lets the load
 * succeed but leaves the object without colour values and with a note. The round-trip tests save
 * one document and read the file into a fresh one, so that what they compare must have passed
 * through the file.
 */
#include "platform/base/NumberText.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
std::string Fixture(const std::string& rxName)
{
    return TestPaths::Fixture("cxf3/") + rxName;
}

boost::shared_ptr<CxF3> Loaded(const std::string& rxName)
{
    // EXPECT_TRUE is used because the fatal ASSERT macros need a function returning void. After a
    // failed load the document is therefore still returned, and the caller goes on with whatever
    // it holds.
    boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    EXPECT_TRUE(alDocument->LoadCxF(Fixture(rxName))) << rxName;
    return alDocument;
}

std::vector<std::string> Names(const CxF3& rxDocument)
{
    // Names are collected in document order, so comparing the result with a list checks the order
    // and the number of objects as well as the spelling.
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxDocument.GetObjects())
        alNames.push_back(rlObject->GetName());
    return alNames;
}

// A folder of its own for each instance, removed with its contents at the end of the scope. The
// process id keeps test programs running side by side apart, and the counter keeps instances
// within one process apart: the first gets a name ending in -1, the second in -2.
class TempDir
{
public:
    TempDir() : amPath(fs::temp_directory_path() / ("cxf-" + std::to_string(::getpid()) + "-" + std::to_string(++gCount)))
    {
        fs::create_directories(amPath);
    }
    ~TempDir() { fs::remove_all(amPath); }
    std::string File(const std::string& rxName) const { return (amPath / rxName).string(); }

private:
    static inline int gCount = 0;
    fs::path amPath;
};

// Loading the file throws an XMLException whose message holds pxWords.
void ExpectRefused(CxF3& rxDocument, const std::string& rxPath, const char* pxWords)
{
    // A plain return counts as a failure whether LoadCxF gave true or false. An exception of an
    // unrelated type is not caught here and fails the test through the framework.
    try
    {
        rxDocument.LoadCxF(rxPath);
        ADD_FAILURE() << "accepted";
    }
    catch (const XMLException& rxError)
    {
        EXPECT_NE(std::string(rxError.what()).find(pxWords), std::string::npos) << rxError.what();
    }
}

// 36 values, one for each 10 nm step from 380 to 730. The step 0.015625 is 1/64, so each value,
// from 0.25 up to 0.25 + 35/64 = 0.796875, is exact in float and in double. That is why the tests
// may compare a ramp with EXPECT_EQ instead of a tolerance.
std::vector<double> Ramp()
{
    std::vector<double> alValues;
    for (int i = 0; i < 36; ++i)
        alValues.push_back(0.25f + 0.015625f * float(i));
    return alValues;
}
} // namespace

TEST(CxF3File, ThePublishedSamplesLoadWithTheirObjectsAndExactNames)
{
    struct Case
    {
        const char* pmFile;
        std::vector<std::string> amNames;
    };
    // An empty list means that the file must load and yield no objects. The last name of the
    // Unicode file holds a tab and line breaks: XML turns literal ones in an attribute into
    // blanks, so they come through only when written as character references. The zero-width
    // characters must come through as well, though they cannot be seen in a failure message.
    const Case clCases[] = {
        {"minimal_cxf.cxf", {}},
        {"object_required_only.cxf", {"Minimal Object"}},
        {"multiple_objects.cxf",
         {"Reference Standard", "Test Sample 1", "Test Sample 2", "Color Target", "Paper Substrate", "Cyan Ink",
          "Magenta Ink", "Yellow Ink", "Black Ink", "Custom Object"}},
        {"spectral_data_boundaries.cxf", {"Extreme Reflectance Sample", "Fluorescent Material", "Minimal Wavelength Range"}},
        {"geometry_edge_cases.cxf",
         {"MultiAngle Sample", "MultiAngle with Azimuth", "Unknown Geometry Sample", "Sphere Geometry Sample",
          "Emissive Mode Sample"}},
        {"custom_resources.cxf", {}},
        {"illuminant_e.cxf", {"Grey under E", "Lab under E"}},
        {"unicode_special_characters.cxf",
         {"Color™ • 漢字 & Ñoño", "🎨 Rainbow Colors 🌈", "Αλφα Βήτα Γάμμα", "Русский текст", "العربية",
          "<XML> \"Quotes\" & 'Apostrophes'", "Àccénted Çhàràçtërs ñ ü ß", "Math: ∫∑∏√±∞≈≠≤≥", "Currency: $€£¥₹₿",
          "Symbols: ☀☂☃❄⚡⭐", "Zero Width: a\u200Bb\u200Cc\u200Dd", "Control: Tab\tNewLine\nCarriageReturn\r"}},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmFile);
        EXPECT_TRUE(CxF3::IsValidFile(Fixture(rlCase.pmFile)));
        // The temporary pointer returned by Loaded lives until the end of the whole expression,
        // and Names returns copies of the strings, so nothing refers to the document after it is
        // gone.
        EXPECT_EQ(Names(*Loaded(rlCase.pmFile)), rlCase.amNames);
    }
    // Objects are picked by position here, in the order of the name lists above: 1 is "Test Sample
    // 1", 4 is "Paper Substrate" and 0 is "Reference Standard".
    const boost::shared_ptr<CxF3> alTypes = Loaded("multiple_objects.cxf");
    EXPECT_EQ(alTypes->GetObjects()[1]->GetObjectType(), CxF3ObjectSample);
    EXPECT_EQ(alTypes->GetObjects()[4]->GetObjectType(), CxF3ObjectSubstrate);
    EXPECT_EQ(alTypes->GetObjects()[0]->GetInfo(), "Primary reference standard");
    const boost::shared_ptr<CxF3> alLab = Loaded("geometry_edge_cases.cxf");
    EXPECT_EQ(alLab->GetObjects()[1]->GetColorValues().at(0).amValues, (std::vector<double>{75.0, 25.0, -15.0}));
    EXPECT_EQ(alLab->GetColorSpecification("spec_multiangle_azimuth")->GetObserver(), "TenDeg");
    EXPECT_EQ(alLab->GetColorSpecification("spec_sphere")->GetGeometry(), CxF3GeometryCode0);
    EXPECT_EQ(alLab->GetColorSpecification("spec_emissive")->GetIlluminant(), "E");
}

TEST(CxF3File, SpectraAreInterpolatedOnto380To730AndNarrowOnesAreNotTaken)
{
    const boost::shared_ptr<CxF3> alDocument = Loaded("spectral_data_boundaries.cxf");
    const auto alObjects = alDocument->GetObjects();
    // 360-400 nm in 1 nm steps, and a single value: neither covers 380-730.
    for (int i : {0, 2})
    {
        EXPECT_TRUE(alObjects[i]->GetColorValues().empty()) << alObjects[i]->GetName();
        // Fatal, because the next line reads the first note and must not do so on an empty list.
        ASSERT_EQ(alObjects[i]->GetLoadNotes().size(), 1u);
        EXPECT_NE(alObjects[i]->GetLoadNotes()[0].find("does not cover"), std::string::npos);
    }
    // 400-780 nm in 20 nm steps: 380 and 390 take the value at 400, the rest
    // lies between two of the file's values.
    ASSERT_EQ(alObjects[1]->GetColorValues().size(), 1u);
    const std::vector<double>& rlValues = alObjects[1]->GetColorValues()[0].amValues;
    ASSERT_EQ(rlValues.size(), 36u);
    // Expected values by wavelength, worked out from the file's 20 nm grid. 420 nm is on that grid
    // and is taken as it stands. 510 nm lies midway between 500 (2.7) and 520 (2.95), which gives
    // 2.825, and 730 nm lies between 720 (0.4) and 740 (0.3), which gives 0.35.
    const std::pair<int, double> clByHand[] = {
        {380, 1.2}, {390, 1.2}, {400, 1.2}, {410, (1.2 + 1.5) / 2}, {420, 1.5}, {510, (2.7 + 2.95) / 2},
        {520, 2.95}, {530, (2.95 + 2.8) / 2}, {700, 0.6}, {710, (0.6 + 0.4) / 2}, {730, (0.4 + 0.3) / 2}};
    // The wavelength is turned into an index by its distance from 380 in steps of 10, so 510
    // becomes 13. A small tolerance is allowed since interpolation may round differently from the
    // sums in the table.
    for (const auto& [alWL, alExpected] : clByHand)
        EXPECT_NEAR(rlValues[std::size_t((alWL - 380) / 10)], alExpected, 1e-12) << alWL << " nm";
    EXPECT_EQ(alDocument->GetColorSpecification("spec2")->GetIlluminant(), "D50");
}

// The values of a spectrum are parted by blanks, tabs and line breaks, any
// number of them; any other byte belongs to a value.
TEST(CxF3File, SpectrumValuesArePartedByBlanksTabsAndLineBreaksOnly)
{
    // The ramp as text, with a different separator before each value in turn and leading white
    // space before the first. Six decimals are enough to write multiples of 1/64 exactly, for
    // instance 0.265625 for i = 1, so the values read back must equal Ramp() to the last bit.
    std::string alRamp;
    const char* const clParts[] = {" ", "\t", "\r\n", "  \n\t", "\n"};
    for (int i = 0; i < 36; ++i)
        alRamp += (i ? clParts[i % 5] : "\n\t ") + NumberText::Decimals(0.25 + 0.015625 * i, 6);
    struct Case
    {
        std::string amText;
        const char* pmNote; // nullptr: the ramp is taken
    };
    // A vertical tab or form feed is no separator, so it sticks to its neighbour and spoils that
    // value. The ramp starts with white space, which is why "0.5\f" in front of it stands as a
    // value of its own. In ASCII '/' comes right before '0' and ':' right after '9', so a digit
    // test that is off by one at either end would let the last two cases pass.
    const Case clCases[] = {
        {alRamp + " \r\n\t", nullptr},
        {alRamp + "\v", "is no finite number"},
        {"0.5\f" + alRamp, "\"0.5\f\" is no finite number"},
        {alRamp + " 11", "the value 11 is outside -1 to 10"},
        // Bytes just beside the digits, inside a run of eight.
        {alRamp + " 0.1234567:9", "\"0.1234567:9\" is no finite number"},
        {alRamp + " 0.12345/789", "\"0.12345/789\" is no finite number"},
    };
    TempDir alDir;
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        const std::string alPath = alDir.File("values.cxf");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load below opens it. Binary mode keeps the platform from changing
        // the line breaks under test. No increment is given for the spectrum, and the 36 values
        // are expected to land unchanged on 380 to 730 nm.
        std::ofstream(alPath, std::ios::binary)
            << "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><Resources><ObjectCollection>"
               "<Object ObjectType=\"Standard\" Name=\"N\" Id=\"o1\"><ColorValues><ReflectanceSpectrum StartWL=\"380\">"
            << rlCase.amText << "</ReflectanceSpectrum></ColorValues></Object></ObjectCollection></Resources></CxF>";
        const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        // The load has to succeed even for the faulty texts: a bad value costs the object its
        // spectrum, not the document its objects.
        ASSERT_TRUE(alDocument->LoadCxF(alPath));
        const auto plObject = alDocument->GetObjects().at(0);
        if (rlCase.pmNote)
        {
            EXPECT_TRUE(plObject->GetColorValues().empty());
            ASSERT_EQ(plObject->GetLoadNotes().size(), 1u);
            EXPECT_NE(plObject->GetLoadNotes()[0].find(rlCase.pmNote), std::string::npos) << plObject->GetLoadNotes()[0];
            continue;
        }
        ASSERT_EQ(plObject->GetColorValues().size(), 1u);
        EXPECT_EQ(plObject->GetColorValues()[0].amValues, Ramp());
    }
}

// Every value reads as std::from_chars reads it: the plain decimals of a
// shorter way too, the edges of that way and every other form.
TEST(CxF3File, SpectrumValuesReadAsFromChars)
{
    // All values stay within -1 to 10, since one outside would cost the object the whole spectrum.
    // Without its point, 9.007199254740992 is 2 to the 53rd, up to which a double holds every
    // whole number, and 1.8446744073709551616 is 2 to the 64th, one more than a 64-bit unsigned
    // integer can hold. Other entries try exponents, signs, a bare point at either end, and long
    // runs of zeros.
    std::vector<std::string> alTexts = {"0.1", "0.100802407221665", "0.30000000000000004", "9.007199254740992",
                                        "9.007199254740993", "0.9007199254740993", "9.007199254740995", "0.0000000000000000000001", "0.00000000000000000000001",
                                        "1.5e-3", "-0", "-0.75", "+0.5", "7.", ".5", "0000000000000000000000.25",
                                        "1.2345678901234567890123", "1.8446744073709551616", "0.12345678", "0.1234567890123456",
                                        "2.5E+0", "3"};
    // The fixed seed makes a failure repeatable with the same standard library. The range is the
    // accepted one, so no drawn value can be turned away for its size.
    std::mt19937_64 alRandom(42);
    std::uniform_real_distribution<double> alDraw(-1.0, 10.0);
    // The 22 texts above are filled up to the 36 that a spectrum from 380 to 730 nm needs. An odd
    // count gives the shortest text that reads back to the same double, an even count gives twelve
    // fixed decimals, so seven of each kind are added.
    while (alTexts.size() < 36)
    {
        char alBuffer[40];
        const double alValue = alDraw(alRandom);
        const auto alEnd = alTexts.size() % 2 ? std::to_chars(alBuffer, alBuffer + sizeof alBuffer, alValue)
                                              : std::to_chars(alBuffer, alBuffer + sizeof alBuffer, alValue,
                                                              std::chars_format::fixed, 12);
        // std::to_chars writes no terminating zero, so the text is bounded by the returned end
        // pointer.
        alTexts.emplace_back(alBuffer, alEnd.ptr);
    }
    std::string alText;
    std::vector<double> alExpected;
    for (const std::string& rlText : alTexts)
    {
        alText += rlText + ' ';
        // std::from_chars does not accept a leading plus, whereas the file format's reader is
        // expected to. The sign is dropped only for working out the expected value; the file keeps
        // "+0.5".
        const std::string_view alPlain = rlText[0] == '+' ? std::string_view(rlText).substr(1) : rlText;
        double alValue = 0;
        ASSERT_EQ(std::from_chars(alPlain.data(), alPlain.data() + alPlain.size(), alValue).ec, std::errc()) << rlText;
        alExpected.push_back(alValue);
    }
    TempDir alDir;
    const std::string alPath = alDir.File("values.cxf");
    std::ofstream(alPath, std::ios::binary)
        << "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><Resources><ObjectCollection>"
           "<Object ObjectType=\"Standard\" Name=\"N\" Id=\"o1\"><ColorValues><ReflectanceSpectrum StartWL=\"380\">"
        << alText << "</ReflectanceSpectrum></ColorValues></Object></ObjectCollection></Resources></CxF>";
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    ASSERT_TRUE(alDocument->LoadCxF(alPath));
    const auto plObject = alDocument->GetObjects().at(0);
    // If the spectrum was left out, the first note is printed to tell which value was refused.
    ASSERT_EQ(plObject->GetColorValues().size(), 1u) << (plObject->GetLoadNotes().empty() ? "" : plObject->GetLoadNotes()[0]);
    const std::vector<double>& rlRead = plObject->GetColorValues()[0].amValues;
    ASSERT_EQ(rlRead.size(), alExpected.size());
    for (std::size_t i = 0; i < rlRead.size(); ++i)
    {
        EXPECT_EQ(rlRead[i], alExpected[i]) << alTexts[i];
        // Zero and minus zero compare equal, so the line above cannot tell them apart. The sign
        // bit shows whether "-0" kept its sign.
        EXPECT_EQ(std::signbit(rlRead[i]), std::signbit(alExpected[i])) << alTexts[i];
    }
}

TEST(CxF3File, WhatWeWriteReadsBackWhole)
{
    TempDir alDir;
    // A static setting, not one of this document, so it outlasts the test unless it is put back.
    // It is reset after saving and before the second document is created, so the creator read back
    // can only have come from the file.
    CxF3::SetDefaultCreator("TintWarden test");
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    alDocument->SetFileInformationDescription("TW Jobs");
    auto alSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
    alSpecification->SetFilter("D8iFilter");
    alSpecification->SetGeometry(CxF3GeometryCode0, CXFAuditrixStatus1);
    alSpecification->SetInstrument("Model 7");
    alSpecification->SetSerialNumber("SN-1");
    alSpecification->SetIlluminant("D65");
    alSpecification->SetObserver("TwoDeg");
    // The returned id is the link for everything below: the spectrum, the tolerance, the Lab
    // values and the job entry all name the specification by it, so it has to be added first.
    const std::string alId = alDocument->AddColorSpecification(alSpecification, true);
    auto alObject = CxF3Object::CreateCxFObject();
    alObject->SetName("Red 12-Reference");
    alObject->SetInfo("a note");
    alObject->AddReflectanceSpectrum(Ramp(), alId, "Red 12-Reference");
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(4);
    // 1.5 and 0.25 are exact in binary, so the tolerance can be compared for equality after its
    // way through text.
    alTolerance.SetV(1.5f, 0.25f, 0, 0, 0, 3);
    alObject->AddTolerance(alTolerance, alId);
    alObject->AddTag("Job", "Red");
    // False is stored on purpose: reading back must tell a substrate type of false from none at
    // all, which is why both HasSubstrateType and GetSubstrateType are checked below.
    alObject->AddSubstrateType(false);
    alDocument->AddObject(alObject);
    auto alLab = CxF3Object::CreateCxFObject();
    alLab->SetObjectType(CxF3ObjectSample);
    alLab->AddColorCIELab({50.5, -3.25, 12.0}, alId, "");
    alDocument->AddObject(alLab);
    alDocument->AddPalette("Red", {alObject});
    auto alJob = CxF3Job::CreateCxFJob();
    alJob->SetName("Red");
    // The entry refers to its reference, specification and samples by id, while the palette above
    // is given the object itself. After loading, both have to lead to the same ids.
    alJob->AddEntry(alObject->GetId(), alObject->GetName(), alTolerance, alId, {alLab->GetId()});
    alDocument->AddTWJob(alJob);
    ASSERT_TRUE(alDocument->SaveCxF(alDir.File("out.cxf")));
    CxF3::SetDefaultCreator("");

    const boost::shared_ptr<CxF3> alRead = CxF3::CreateCxF();
    ASSERT_TRUE(alRead->LoadCxF(alDir.File("out.cxf")));
    EXPECT_EQ(alRead->GetCreator(), "TintWarden test");
    EXPECT_EQ(alRead->GetFileInformationDescription(), "TW Jobs");
    ASSERT_EQ(alRead->GetNrOfObjects(), 2);
    // Looked up by id, which shows that ids survive the file. The Lab object is fetched by
    // position 1 instead, which shows that the order of adding survives too.
    const auto plObject = alRead->FindObject(alObject->GetId());
    ASSERT_TRUE(plObject);
    EXPECT_EQ(plObject->GetName(), "Red 12-Reference");
    EXPECT_EQ(plObject->GetInfo(), "a note");
    EXPECT_EQ(plObject->GetColorValues().at(0).amValues, Ramp());
    EXPECT_EQ(plObject->GetTolerance(), alTolerance);
    EXPECT_EQ(plObject->GetTags(), (std::vector<std::pair<std::string, std::string>>{{"Job", "Red"}}));
    EXPECT_TRUE(plObject->HasSubstrateType());
    EXPECT_FALSE(plObject->GetSubstrateType());
    EXPECT_EQ(alRead->GetObjects()[1]->GetObjectType(), CxF3ObjectSample);
    EXPECT_EQ(alRead->GetObjects()[1]->GetColorValues().at(0).amValues, (std::vector<double>{50.5, -3.25, 12.0}));
    const auto plSpecification = alRead->GetColorSpecification(alId);
    ASSERT_TRUE(plSpecification);
    EXPECT_EQ(plSpecification->GetFilter(), "D8iFilter");
    EXPECT_EQ(plSpecification->GetGeometry(), CxF3GeometryCode0);
    EXPECT_EQ(plSpecification->GetAuditrixStatus(), CXFAuditrixStatus1);
    EXPECT_EQ(plSpecification->GetInstrument(), "Model 7");
    EXPECT_EQ(plSpecification->GetSerialNumber(), "SN-1");
    EXPECT_EQ(plSpecification->GetIlluminant(), "D65");
    EXPECT_EQ(plSpecification->GetObserver(), "TwoDeg");
    ASSERT_EQ(alRead->GetPalettes().size(), 1u);
    EXPECT_EQ(alRead->GetPalettes()[0].first, "Red");
    EXPECT_EQ(alRead->GetPalettes()[0].second.front()->GetId(), alObject->GetId());
    ASSERT_EQ(alRead->GetJobs().size(), 1u);
    const auto& rlEntry = alRead->GetJobs()[0]->GetEntries().at(0);
    EXPECT_EQ(rlEntry.amObjectId, alObject->GetId());
    EXPECT_EQ(rlEntry.amTolerance, alTolerance);
    EXPECT_EQ(rlEntry.amSpecificationId, alId);
    EXPECT_EQ(rlEntry.amSampleIds, std::vector<std::string>{alLab->GetId()});
}

// Colour from a spectrum is ASTM E308 with E2022 weights, which are for data
// corrected for bandpass: Table 6 for both observers.
TEST(CxF3File, EverySpecificationNamesE308Table6)
{
    TempDir alDir;
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    std::vector<std::string> alIds;
    for (const char* plObserver : {"TwoDeg", "TenDeg"})
    {
        auto alSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
        alSpecification->SetIlluminant("D50");
        alSpecification->SetObserver(plObserver);
        alIds.push_back(alDocument->AddColorSpecification(alSpecification, true));
        auto alObject = CxF3Object::CreateCxFObject();
        alObject->SetName(std::string("Blue ") + plObserver);
        alObject->AddReflectanceSpectrum(Ramp(), alIds.back(), alObject->GetName());
        alObject->AddColorCIELab({40.0, 2.5, -30.0}, alIds.back(), "");
        alDocument->AddObject(alObject);
    }
    // The two specifications differ only in their observer. If they shared an id, the checks per
    // observer at the end would look at one and the same specification.
    ASSERT_NE(alIds[0], alIds[1]);
    ASSERT_TRUE(alDocument->SaveCxF(alDir.File("methods.cxf")));

    std::ifstream alFile(alDir.File("methods.cxf"));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string alText((std::istreambuf_iterator<char>(alFile)), std::istreambuf_iterator<char>());
    // The raw text is searched because the loader translates: the file says "2_Degree" where
    // GetObserver answers "TwoDeg", so reading the document back would not show what was written.
    std::vector<std::string> alObservers, alMethods;
    // Each element name is paired with the list that collects its contents. Only a start tag
    // without prefix or attributes matches, so a writer that began to add either would leave the
    // lists empty and fail the comparison.
    for (const auto& [rlElement, rlFound] : {std::pair<std::string, std::vector<std::string>*>{"Observer", &alObservers},
                                             {"Method", &alMethods}})
        for (std::size_t p = alText.find("<" + rlElement + ">"); p != std::string::npos;
             p = alText.find("<" + rlElement + ">", p + 1))
        {
            // The 2 stands for the angle brackets: "<Observer>" is 8 + 2 = 10 characters, and the
            // content runs from there to the next '<'.
            const std::size_t alStart = p + rlElement.size() + 2;
            rlFound->push_back(alText.substr(alStart, alText.find('<', alStart) - alStart));
        }
    EXPECT_EQ(alObservers, (std::vector<std::string>{"2_Degree", "10_Degree"})) << alText;
    EXPECT_EQ(alMethods, (std::vector<std::string>{"E308_Table6", "E308_Table6"})) << alText;

    const boost::shared_ptr<CxF3> alRead = CxF3::CreateCxF();
    ASSERT_TRUE(alRead->LoadCxF(alDir.File("methods.cxf")));
    EXPECT_EQ(alRead->GetColorSpecification(alIds[0])->GetObserver(), "TwoDeg");
    EXPECT_EQ(alRead->GetColorSpecification(alIds[1])->GetObserver(), "TenDeg");
}

TEST(CxF3File, ForeignCustomResourcesAndUtf16AreRead)
{
    // Custom resources in foreign namespaces must not be mistaken for jobs or palettes, nor keep
    // the rest of the file from being read.
    const boost::shared_ptr<CxF3> alCustom = Loaded("custom_resources.cxf");
    EXPECT_EQ(alCustom->GetFileInformationDescription(), "Testing CustomResources with external namespaces");
    EXPECT_TRUE(alCustom->GetJobs().empty());
    EXPECT_TRUE(alCustom->GetPalettes().empty());
    EXPECT_EQ(Names(*Loaded("utf16.cxf")), std::vector<std::string>{"Grün"});
}

TEST(CxF3File, BadInputThrowsOrLeavesTheValuesOutWithANote)
{
    struct Case
    {
        const char* pmFile;
        const char* pmError;   // a file-level failure: part of the message
        const char* pmNote;    // else part of the first object's note
    };
    // The first six files must be refused as a whole, the last four must load with a note on their
    // first object. One of the two text columns is null in each row, and it decides which branch
    // the loop takes.
    const Case clCases[] = {
        {"truncated.cxf", "not well-formed", nullptr},
        {"doctype.cxf", "document type", nullptr},
        {"doctype_behind_quotes.cxf", "document type declarations are not accepted at byte 119", nullptr},
        {"entity.cxf", "entity", nullptr},
        {"latin1.cxf", "UTF-8", nullptr},
        {"a_directory.cxf", "not a regular file", nullptr},
        {"startwl_1e9.cxf", nullptr, "start wavelength"},
        {"increment_zero.cxf", nullptr, "increment"},
        {"increment_negative.cxf", nullptr, "increment"},
        {"overflow_value.cxf", nullptr, "\"1e999\" is no finite number"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmFile);
        const std::string alPath = Fixture(std::string("bad/") + rlCase.pmFile);
        const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        if (rlCase.pmError)
        {
            ExpectRefused(*alDocument, alPath, rlCase.pmError);
            // A refused load leaves no objects behind in the document. IsValidFile answers false
            // for the same file and does not let an exception out.
            EXPECT_EQ(alDocument->GetNrOfObjects(), 0);
            EXPECT_FALSE(CxF3::IsValidFile(alPath));
            continue;
        }
        ASSERT_TRUE(alDocument->LoadCxF(alPath));
        const auto plFirst = alDocument->GetObjects().at(0);
        EXPECT_TRUE(plFirst->GetColorValues().empty());
        ASSERT_FALSE(plFirst->GetLoadNotes().empty());
        EXPECT_NE(plFirst->GetLoadNotes()[0].find(rlCase.pmNote), std::string::npos) << plFirst->GetLoadNotes()[0];
        // Applies to the files that hold an object named "Good": a faulty spectrum in the first
        // object must not cost that one its values.
        for (const auto& rlOther : alDocument->GetObjects())
        {
            if (rlOther->GetName() == "Good")
            {
                EXPECT_EQ(rlOther->GetColorValues().size(), 1u) << "the other objects are taken";
            }
        }
    }
}

// A file is read and checked a piece at a time: what straddles the end of a
// piece (a UTF-8 sequence, a reference, a comment, a fault) is judged whole,
// wherever in the piece's last bytes it starts.
TEST(CxF3File, WhatStraddlesTheEndOfAReadPieceIsJudgedWhole)
{
    struct Case
    {
        const char* pmProbe;
        const char* pmInfo;  // the object's comment when the file loads
        const char* pmError; // else words of the refusal
    };
    // Decimal 233 is U+00E9, which is C3 A9 in UTF-8, so the padded reference must yield the same
    // bytes as the first case writes directly. Inside a comment or CDATA section "&bad;" is plain
    // text, outside it is refused. A lone E9 announces a three-byte sequence that '!' cannot
    // continue. D800 is a surrogate and 0 is no XML character, so references to either are
    // refused.
    const Case clCases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9", nullptr},
        {"&#00000000000000000000233;", "\xC3\xA9", nullptr},
        {"a&amp;b", "a&b", nullptr},
        {"x<!-- &bad; <!DOCTYPE d -->", "x", nullptr},
        {"<![CDATA[&bad; <!x]]>", "&bad; <!x", nullptr},
        {"&bad;", nullptr, "entity references are not accepted"},
        {"caf\xE9!", nullptr, "not valid UTF-8"},
        {"<!DOCTYPE d>", nullptr, "document type"},
        {"&#xD800;", nullptr, "character references must name a character XML allows"},
        {"&#0000000000000000000000;", nullptr, "character references must name a character XML allows"},
    };
    // The head ends inside an open comment that the middle part closes. Blanks put between them
    // shift the probe through the file without changing what the document means.
    const std::string alHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><!--";
    const std::string alMiddle = "--><Resources><ObjectCollection>"
                                 "<Object ObjectType=\"Standard\" Name=\"N\" Id=\"o1\"><Comment>";
    const std::string alTail = "</Comment></Object></ObjectCollection></Resources></CxF>";
    TempDir alDir;
    for (const Case& rlCase : clCases)
        for (std::size_t alBefore = 0; alBefore <= 24; ++alBefore)
        {
            SCOPED_TRACE(std::string(rlCase.pmProbe) + " starting " + std::to_string(alBefore) +
                         " bytes before the end of the first piece");
            // Head, blanks and middle together fill the first piece but for alBefore bytes, so the
            // probe starts exactly there; with 0 it opens the second piece. The subtraction is
            // unsigned, so the piece size must exceed the head and middle by at least 24. For the
            // five-byte "caf\xC3\xA9", 1 to 4 split the text and 5 or more leave it whole in the
            // first piece.
            const std::size_t alPadding = XMLSafeLoader::READ_PIECE - alBefore - alHead.size() - alMiddle.size();
            const std::string alPath = alDir.File("piece.cxf");
            // The same file name serves every round: opening it for writing empties it first, and
            // the temporary stream closes it before the load.
            std::ofstream(alPath, std::ios::binary)
                << alHead << std::string(alPadding, ' ') << alMiddle << rlCase.pmProbe << alTail;
            const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
            if (rlCase.pmError)
            {
                ExpectRefused(*alDocument, alPath, rlCase.pmError);
                continue;
            }
            ASSERT_TRUE(alDocument->LoadCxF(alPath));
            ASSERT_EQ(alDocument->GetNrOfObjects(), 1);
            EXPECT_EQ(alDocument->GetObjects()[0]->GetInfo(), rlCase.pmInfo);
        }
}

// A comment over several read pieces is passed over to its end, and what
// follows it is judged again.
TEST(CxF3File, ACommentOverSeveralPiecesIsPassedOverWhole)
{
    const std::string alHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><!-- &bad; ";
    // Two and a half pieces of filler mean that at least one piece lies wholly inside the comment,
    // with neither its start nor its end in sight. The declaration near the end must still count
    // as comment text.
    const std::string alComment = alHead + std::string(5 * XMLSafeLoader::READ_PIECE / 2, 'x') + " <!DOCTYPE d> -->";
    TempDir alDir;
    const std::string alPath = alDir.File("comment.cxf");
    std::ofstream(alPath, std::ios::binary) << alComment << "</CxF>";
    EXPECT_TRUE(CxF3::CreateCxF()->LoadCxF(alPath));
    std::ofstream(alPath, std::ios::binary) << alComment << "&bad;</CxF>";
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    // The '&' follows directly after alComment, so its zero-based offset equals that string's
    // length. The message must therefore count bytes from the start of the file, not from the
    // start of the current piece.
    ExpectRefused(*alDocument, alPath,
                  ("entity references are not accepted at byte " + std::to_string(alComment.size())).c_str());
}

TEST(CxF3File, DuplicateIdsFindTheFirstAndControlCharactersAreWrittenAsReplacement)
{
    const boost::shared_ptr<CxF3> alDocument = Loaded("bad/duplicate_ids.cxf");
    // Both objects stay in the document; only the look-up by id has to settle for one of them.
    EXPECT_EQ(alDocument->GetNrOfObjects(), 2);
    EXPECT_EQ(alDocument->FindObject("same")->GetName(), "First");
    EXPECT_FALSE(alDocument->FindObject("other"));
    EXPECT_EQ(Names(*Loaded("bad/quotes_and_controls.cxf")), std::vector<std::string>{"Say \"cheese\" 'now'"});

    TempDir alDir;
    const boost::shared_ptr<CxF3> alWritten = CxF3::CreateCxF();
    auto alObject = CxF3Object::CreateCxFObject();
    // The length 18 counts bytes and takes in the final C3, a lead byte with nothing after it.
    // That byte and the control character 07 cannot stand in an XML file, so each is expected back
    // as one U+FFFD, while quotes and markup characters return unchanged.
    alObject->SetName(std::string("Bell\x07 \"q\" <&> bad\xC3", 18));
    alWritten->AddObject(alObject);
    ASSERT_TRUE(alWritten->SaveCxF(alDir.File("names.cxf")));
    const boost::shared_ptr<CxF3> alRead = CxF3::CreateCxF();
    ASSERT_TRUE(alRead->LoadCxF(alDir.File("names.cxf")));
    EXPECT_EQ(alRead->GetObjects().at(0)->GetName(), "Bell\uFFFD \"q\" <&> bad\uFFFD");
}

TEST(CxF3File, ASaveThatCannotBeWrittenFailsAndAnOtherXmlIsNoCxF3)
{
    TempDir alDir;
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    // The folder does not exist, and saving reports that by returning false instead of throwing.
    EXPECT_FALSE(alDocument->SaveCxF(alDir.File("missing/folder/out.cxf")));
    std::ofstream(alDir.File("other.xml")) << "<?xml version=\"1.0\"?><Jobs/>";
    EXPECT_FALSE(CxF3::IsValidFile(alDir.File("other.xml")));
    // Well-formed XML with another root gives false, while a file that cannot be opened throws.
    // Callers have to handle both outcomes.
    EXPECT_FALSE(alDocument->LoadCxF(alDir.File("other.xml")));
    EXPECT_THROW(alDocument->LoadCxF(alDir.File("absent.cxf")), XMLException);
}

TEST(CxfBridgeFile, SetsJobsReferencesAndPaperWhiteReadBack)
{
    TempDir alDir;
    const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF();
    alDocument->SetName("lab");
    alDocument->SetTitle("Lab title");
    // Samples go into the set added last: "Blue" belongs to Set1 and "Red", added after the next
    // call, to Set2. Reading back relies on this when it expects exactly one sample in the second
    // set.
    alDocument->AddSampleSet("Set1");
    alDocument->AddSample()->SetName("Blue");
    alDocument->AddSampleSet("Set2");
    const auto alRed = alDocument->AddSample();
    alRed->SetName("Red");
    alRed->SetSpectrum(Ramp(), "NoFilter", "D65", "TenDeg", CXFAuditrixStatus2);
    alRed->SetAdditionalData("ToleranceMode", "CIE_dE");
    const auto alJob = alDocument->AddJob();
    alJob->SetName("Job 1");
    const auto alSerie = alJob->AddSerie();
    alSerie->GetReference()->SetName("Ref");
    alSerie->GetReference()->SetLab({50, 1, -2}, "NoFilter", "D50", "TwoDeg", CXFAuditrixStatus0);
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(2);
    alSerie->GetReference()->SetTolerance(&alTolerance);
    alSerie->AddSample()->SetName("S1");
    // Only the first job gets a paper white. The second stays without, so the reading side can
    // check that its absence is kept too.
    alJob->SetPaperWhite(alJob->CreateReference());
    alDocument->AddJob()->SetName("Job 2");
    ASSERT_TRUE(alDocument->Save(alDir.File("old.cxf")));

    const boost::shared_ptr<CxfBridge> alRead = CxfBridge::OpenCxF(alDir.File("old.cxf"));
    EXPECT_EQ(alRead->GetName(), "lab");
    EXPECT_EQ(alRead->GetTitle(), "Lab title");
    ASSERT_EQ(alRead->GetNrOfSampleSets(), 2);
    EXPECT_EQ(alRead->GetSampleSetName(1), "Set2");
    // Sets are numbered from 0, so this selects "Set2", and the sample calls that follow refer to
    // it.
    alRead->SelectSampleSet(1);
    ASSERT_EQ(alRead->GetNrOfSamples(), 1);
    const auto plRed = alRead->GetSample(0);
    EXPECT_EQ(plRed->GetName(), "Red");
    EXPECT_EQ(plRed->GetValues(), Ramp());
    EXPECT_EQ(plRed->GetAuditrixStatus(), CXFAuditrixStatus2);
    EXPECT_EQ(plRed->GetAdditionalData("ToleranceMode"), "CIE_dE");
    // One past the last sample gives a null pointer, not an exception.
    EXPECT_FALSE(alRead->GetSample(1));
    ASSERT_EQ(alRead->GetJobs().size(), 2u);
    const auto plSerie = alRead->GetJobs()[0]->GetSeries().at(0);
    EXPECT_EQ(plSerie->GetReference()->GetName(), "Ref");
    EXPECT_EQ(plSerie->GetReference()->GetValues(), (std::vector<double>{50, 1, -2}));
    EXPECT_EQ(plSerie->GetReference()->GetTolerance(), alTolerance);
    EXPECT_EQ(plSerie->GetSamples().at(0)->GetName(), "S1");
    EXPECT_TRUE(alRead->GetJobs()[0]->GetPaperWhite());
    EXPECT_FALSE(alRead->GetJobs()[1]->GetPaperWhite());
}

TEST(CxfBridgeFile, OpenThrowsOnAnythingElse)
{
    TempDir alDir;
    std::ofstream(alDir.File("short.cxf")) << "<TWCxF Version=\"2\"><SampleSet><Sample Name=\"x\"><Spectrum>1 2</Spectrum>"
                                               "</Sample></SampleSet></TWCxF>";
    // One file is a CxF3 document, the other holds a spectrum of just two numbers. EXPECT_THROW
    // also accepts types derived from the one named.
    for (const std::string& rlPath : {Fixture("minimal_cxf.cxf"), alDir.File("short.cxf")})
        EXPECT_THROW(CxfBridge::OpenCxF(rlPath), std::runtime_error) << rlPath;
    EXPECT_THROW(CxfBridge::OpenCxF(Fixture("bad/doctype.cxf")), XMLException);
}
