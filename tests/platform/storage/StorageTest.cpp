/*
 * Exercises the storage layer from single text values up to whole measurements, mostly by loading
 * small XML documents and comparing the objects or the refusals that result. Input is either
 * written by hand and wrapped by Reader, or produced by storing an object and loading the text
 * into a second XML. Storages created on one XML share its reading position, so consecutive Load
 * calls take consecutive elements and their order matters. Refusals arrive as StorageException,
 * checked by error type and by a message that starts with the element's path.
 */
#include "platform/base/AccessControl.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/storage/ImportExportHelpers.h"
#include "platform/storage/ObjectStorages.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

// A storage holding a list of objects, to show the list protocol.
template <class E = objectId> class HolderStorage : public StorageTemplate<HolderStorage<E>, objectId>
{
public:
    // The tests pass null here for reading and an object for writing; the list itself is kept
    // apart from that object, in amList.
    HolderStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate<HolderStorage<E>, objectId>(rxDocument, "Holder", pxObject, rxSwitches)
    {
    }
    // Filled by the test before Store and read by it after Load; loading adds to what is already
    // here.
    std::vector<boost::shared_ptr<E>> amList;

protected:
    // Writing and reading have to name the same child, "List", or stored text would not load
    // again.
    void WriteChildren() override { this->StoreObjectList(amList, "List"); }
    void ReadChildren() override { this->LoadObjectList(amList, "List"); }
};

// Wraps the body in a Document root, which is why the expected paths in this file start with
// "Document/". The caller has to keep the returned XML alive as long as a storage works on it,
// since storages take it by reference.
std::unique_ptr<XML> Reader(const std::string& rxBody)
{
    auto plDocument = std::make_unique<XML>("Test", "", "", "6", XML_TYPE_STREAM);
    std::istringstream alIn("<Document name=\"Test\">" + rxBody + "</Document>");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_TRUE(plDocument->Load(alIn));
    return plDocument;
}

// Builds one Object element with a fixed leap-day date and the last second of a day. The texts go
// in unescaped, so callers must pass names free of XML markup characters.
std::string Object(const std::string& rxName, const std::string& rxOwner = "", const std::string& rxGroup = "")
{
    return "<Object><Designation>" + rxName + "</Designation><Info/><Owner>" + rxOwner + "</Owner><OwnerGroup>" +
           rxGroup + "</OwnerGroup><Date>20240229</Date><Time>235959</Time></Object>";
}
} // namespace

TEST(StorageValues, ReadsStrictly)
{
    using namespace StorageValues;
    // The accepted range is that of 32 bits even where long is wider: 2147483647 reads, while
    // 2147483648 is among the refused texts below.
    EXPECT_EQ(ToLong("-2147483648", "x"), -2147483648L);
    EXPECT_EQ(ToLong("2147483647", "x"), 2147483647L);
    EXPECT_EQ(ToUnsignedLong("4294967295", "x"), 4294967295UL);
    EXPECT_DOUBLE_EQ(ToDouble("-1.25000", "x"), -1.25);
    EXPECT_EQ(ToDate("20240229", "x"), PtDate(2024, 2, 29));
    EXPECT_EQ(ToTime("235959", "x"), PtTime(23, 59, 59));
    EXPECT_TRUE(ToBool("true", "x"));
    // Each entry pairs a call with a label used only in failure output. The texts cover overflow,
    // signs, blanks, empty input, trailing characters and impossible calendar values: 2023 has no
    // 29 February, 20241301 has month 13, 2024011 is one digit short and 126000 has minute 60.
    const std::vector<std::pair<std::function<void()>, const char*>> alBad = {
        {[] { ToLong("99999999999", "p/V"); }, "99999999999"},
        {[] { ToLong("2147483648", "p/V"); }, "2147483648"},
        {[] { ToLong("+1", "p/V"); }, "+1"},
        {[] { ToLong(" 1", "p/V"); }, " 1"},
        {[] { ToLong("", "p/V"); }, "empty"},
        {[] { ToUnsignedLong("-1", "p/V"); }, "-1 unsigned"},
        {[] { ToUnsignedLong("4294967296", "p/V"); }, "4294967296"},
        {[] { ToDouble("1e999", "p/V"); }, "1e999"},
        {[] { ToDouble("nan", "p/V"); }, "nan"},
        {[] { ToDouble("1,5", "p/V"); }, "1,5"},
        {[] { ToDouble("1.5x", "p/V"); }, "1.5x"},
        {[] { ToBool("1", "p/V"); }, "1"},
        {[] { ToDate("20230229", "p/V"); }, "20230229"},
        {[] { ToDate("20241301", "p/V"); }, "20241301"},
        {[] { ToDate("2024011", "p/V"); }, "2024011"},
        {[] { ToTime("240000", "p/V"); }, "240000"},
        {[] { ToTime("126000", "p/V"); }, "126000"},
    };
    for (const auto& [rlRead, pxCase] : alBad)
    {
        try
        {
            rlRead();
            // A non-fatal failure, so the remaining texts are still tried.
            ADD_FAILURE() << pxCase << " accepted";
        }
        catch (const StorageException& rxError)
        {
            EXPECT_EQ(rxError.GetErrorType(), StorageException::BAD_VALUE) << pxCase;
            // rfind with start position 0 can match only at the beginning, so this tests that the
            // message starts with the place given to the call.
            EXPECT_EQ(std::string(rxError.what()).rfind("p/V: ", 0), 0u) << rxError.what();
        }
    }
}

TEST(StorageValues, WritesFixedDecimalsInTheCLocale)
{
    EXPECT_EQ(StorageValues::FromDouble(1.0 / 3.0, 5), "0.33333");
    // The value rounds to zero at five decimals, and the minus sign has to go with it: plain
    // printf formatting would give "-0.00000".
    EXPECT_EQ(StorageValues::FromDouble(-0.000001, 5), "0.00000");
    EXPECT_EQ(StorageValues::FromDouble(-12.5, 5), "-12.50000");
    EXPECT_EQ(StorageValues::FromDate(PtDate(1975, 6, 1)), "19750601");
    EXPECT_EQ(StorageValues::FromTime(PtTime(7, 5, 0)), "070500");
}

TEST(StorageTemplate, ReleaseObjectHandsOutOnlyWhatItCreated)
{
    // Two elements serve three Load calls: the first storage takes A, the second takes B, and the
    // last call finds nothing left. Swapping the two parts of the test would swap the names.
    auto plReader = Reader(Object("A") + Object("B"));
    objectId alOutside;
    // Given an object, the storage fills it and has nothing to release, as alOutside belongs to
    // the test.
    auto alFilling = StorageFactory::Instance().Create(ObjectInfoStorage::ClassID, *plReader, &alOutside, {});
    ASSERT_TRUE(alFilling->Load());
    EXPECT_EQ(alOutside.GetBezeichnung().ToStdString(), "A") << "filled in place";
    EXPECT_FALSE(alFilling->ReleaseObject());

    // With null instead of an object the storage creates one itself, and ReleaseObject passes it
    // to the caller; a second call comes back empty.
    auto alCreating = StorageFactory::Instance().Create(ObjectInfoStorage::ClassID, *plReader, nullptr, {});
    ASSERT_TRUE(alCreating->Load());
    auto alCreated = alCreating->ReleaseObject();
    ASSERT_TRUE(alCreated);
    EXPECT_EQ(alCreated->GetBezeichnung().ToStdString(), "B");
    EXPECT_EQ(alCreated->GetDate(), PtDate(2024, 2, 29));
    EXPECT_FALSE(alCreating->ReleaseObject()) << "handed out once";
    // Running out of elements is an ordinary end, reported by false and not by an exception.
    EXPECT_FALSE(alCreating->Load()) << "no further element";
}

TEST(StorageTemplate, ListsAppendAndEndAtAForeignChild)
{
    // Reading stops at Other, so Object 3 is left out: one entry already in the list plus Objects
    // 1 and 2 make three, with "2" at index 2.
    auto plReader = Reader("<Holder><List>" + Object("1") + Object("2") + "<Other/>" + Object("3") +
                           "</List></Holder><Holder><List/></Holder>");
    HolderStorage<> alFirst(*plReader, nullptr, {});
    alFirst.amList.push_back(boost::make_shared<objectId>());
    ASSERT_TRUE(alFirst.Load());
    ASSERT_EQ(alFirst.amList.size(), 3u) << "appended after the one there";
    EXPECT_EQ(alFirst.amList[2]->GetBezeichnung().ToStdString(), "2");
    // Loading the second Holder works only if the first Load left its own element completely,
    // although it stopped in the middle of the list. An empty List is valid and adds nothing.
    HolderStorage<> alSecond(*plReader, nullptr, {});
    ASSERT_TRUE(alSecond.Load());
    EXPECT_TRUE(alSecond.amList.empty());

    // An empty List is accepted, but a Holder without one is refused, and the message is then the
    // bare path of the missing child.
    auto plMissing = Reader("<Holder><Listing/></Holder>");
    HolderStorage<> alThird(*plMissing, nullptr, {});
    try
    {
        alThird.Load();
        FAIL() << "no exception";
    }
    catch (const StorageException& rxError)
    {
        EXPECT_EQ(rxError.GetErrorType(), StorageException::MISSING_ELEMENT);
        EXPECT_STREQ(rxError.what(), "Document/Holder/List");
    }
}

TEST(ObjectInfoStorage, KeepsARecordedGroupOnlyWhereTheUserMayWriteIt)
{
    // Must be installed before the objects below are built, because a new objectId takes its owner
    // and group from the current user. Bob has both groups in the first list, but only Lab in the
    // second.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("bob", std::vector<std::string>{"Lab", "QC"},
                                                                  std::vector<std::string>{"Lab"},
                                                                  std::set<std::string>{}));
    struct Case
    {
        bool amSwitch;
        const char* pmGroup;
        const char* pmOwner;
        const char* pmGroupRead;
    };
    // With the switch on, the recorded owner alice is taken over in each case, but the group only
    // if permitted: Lab stays, QC falls back to the object's own Lab, and an empty group stays
    // empty. With the switch off the object keeps bob and Lab, whatever the document says.
    for (const Case& rlCase : {Case{true, "Lab", "alice", "Lab"}, Case{true, "QC", "alice", "Lab"},
                               Case{true, "", "alice", ""}, Case{false, "QC", "bob", "Lab"}})
    {
        auto plReader = Reader(Object("X", "alice", rlCase.pmGroup));
        objectId alObject; // bob's, in "Lab"
        auto alStorage = StorageFactory::Instance().Create(ObjectInfoStorage::ClassID, *plReader, &alObject,
                                                           {{"ImportOwnerOwnerGroup", rlCase.amSwitch}});
        ASSERT_TRUE(alStorage->Load());
        EXPECT_EQ(alObject.GetOwner(), rlCase.pmOwner) << rlCase.pmGroup;
        EXPECT_EQ(alObject.GetOwnerGroup(), rlCase.pmGroupRead) << rlCase.pmGroup << " " << rlCase.amSwitch;
    }
    // The installed control outlives the test body, so it is taken out again for the tests that
    // follow.
    AccessControl::Install({});
}

TEST(MeasurementStorage, RoundTripsSpectrumLabAndInstrument)
{
    TPtMesswert alValue(ReflectanceSpectrum(0.42));
    alValue.SetLab(LABVector(52.5f, -3.25f, 12.0f, MeasuringCondition()));
    alValue.SetInstrumentInfo(InstrumentInfo("Kivex 9", "SN 7", "1.2"));
    alValue.SetAuditrixStatus(AuditrixStatus3);
    XML alWriter("Test", "", "", "6", XML_TYPE_STREAM);
    StorageFactory::Instance().CreateForObject(alWriter, &alValue, {})->Store();
    std::ostringstream alOut;
    alWriter.Store(alOut);

    // A fresh XML and a fresh value make sure that what is compared below came through the text
    // and not from the objects that were written.
    XML alReader("Test", "", "", "6", XML_TYPE_STREAM);
    std::istringstream alIn(alOut.str());
    ASSERT_TRUE(alReader.Load(alIn));
    TPtMesswert alRead;
    ASSERT_TRUE(StorageFactory::Instance().CreateForObject(alReader, &alRead, {})->Load());
    ASSERT_TRUE(alRead.IsSpectrum());
    // The spectrum passes through decimal text, so it is compared with a tolerance and not for
    // equality.
    EXPECT_NEAR(alRead.GetSpectrum()[10], 0.42, 1e-6);
    ASSERT_TRUE(alRead.IsLab());
    EXPECT_FLOAT_EQ(alRead.GetMeasuredLab()[1], -3.25f);
    EXPECT_EQ(alRead.GetInstrumentInfo(), alValue.GetInstrumentInfo());
    EXPECT_EQ(alRead.GetAuditrixStatus(), AuditrixStatus3);
    EXPECT_EQ(alRead.GetMeasuringCondition(), alValue.GetMeasuringCondition());
}

// A condition's unknown names are refused naming where they stand; known ones read.
TEST(MeasurementStorage, UnknownConditionNamesAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* pmIlluminant;
        const char* pmDensity;
        const char* pmMessage; // empty: read
    };
    for (const Case& rlCase : {Case{"D65", "Status T", ""},
                               Case{"D99", "Status T", "Document/Condition/Illuminant: unknown illuminant \"D99\""},
                               Case{"D65", "Status Q",
                                    "Document/Condition/DStd: unknown density standard \"Status Q\""}})
    {
        auto plReader = Reader(std::string("<Condition><Filter>NoFilter</Filter><WhiteBase>Abs</WhiteBase>"
                                           "<SurfaceType>4</SurfaceType><Illuminant>") +
                               rlCase.pmIlluminant + "</Illuminant><Observer>TenDeg</Observer><DStd>" +
                               rlCase.pmDensity + "</DStd></Condition>");
        ASSERT_TRUE(plReader->EnterNode("Condition"));
        std::string alMessage;
        try
        {
            ImportExportHelpers::LoadIlluminant(*plReader, "Illuminant");
            // Observer stands between the two names under test, and alMessage merely serves as
            // scratch space for it. The clear below is therefore needed, or the case that reads
            // would end with the observer's name as its message.
            plReader->GetValue("Observer", alMessage);
            ImportExportHelpers::LoadDensity(*plReader, "DStd");
            alMessage.clear();
        }
        catch (const StorageException& rlError)
        {
            // An unknown density standard carries the same error type as an unknown illuminant, so
            // only the message tells them apart.
            EXPECT_EQ(rlError.GetErrorType(), StorageException::ILLUMINANT);
            alMessage = rlError.what();
        }
        EXPECT_EQ(alMessage, rlCase.pmMessage);
    }
}

// The values of one run name a few illuminants, density standards and
// physical conditions again and again: each keeps the repository's own
// objects of its names and its own conditions, and a text refused after known
// ones is refused as it is alone.
TEST(MeasurementStorage, ReadsTheConditionNamesOfEachValueOfARun)
{
    // The first pair and amPhysical describe the value's own condition, the second pair that of
    // its Lab, which gets default physical conditions.
    struct Names
    {
        const char* pmIlluminant;
        const char* pmDensity;
        const char* pmLabIlluminant;
        const char* pmLabDensity;
        PhysicalConditions amPhysical;
    };
    const PhysicalConditions alOwn(ActualFilterClass(PolFilter), WBaseClass(Pap), 7);
    // The rows mix the names so that a condition carried over from a neighbour would show: the
    // second row repeats the first one's own pair but changes the Lab's, and the last has D65
    // again with Status E instead of Status T. F2, Status M and surface type 7 occur in one row
    // only, which the refusals below depend on.
    const std::vector<Names> alNames = {{"D65", "Status T", "D65", "Status T", {}},
                                        {"D65", "Status T", "D50", "Status E", {}},
                                        {"F2", "Status M", "D50", "Status T", alOwn},
                                        {"D65", "Status E", "D65", "Status E", {}}};
    auto Condition = [](const char* pxIlluminant, const char* pxDensity, const PhysicalConditions& rxPhysical) {
        return MeasuringCondition(MeasuringConditionText::IllumFromName(pxIlluminant), ObserverClass(TenDeg),
                                  MeasuringConditionText::DStdFromName(pxDensity), rxPhysical);
    };
    objectId alOwner;
    XML alWriter("Test", "", "", "6", XML_TYPE_STREAM);
    HolderStorage<TPtMesswert> alOut(alWriter, &alOwner, {});
    for (const Names& rlNames : alNames)
    {
        auto plValue = boost::make_shared<TPtMesswert>();
        plValue->SetMeasuringCondition(Condition(rlNames.pmIlluminant, rlNames.pmDensity, rlNames.amPhysical));
        const MeasuringCondition alLab = Condition(rlNames.pmLabIlluminant, rlNames.pmLabDensity, PhysicalConditions());
        plValue->SetLab(LABVector(50.0f, 1.0f, 2.0f, alLab));
        alOut.amList.push_back(plValue);
    }
    alOut.Store();
    std::ostringstream alText;
    alWriter.Store(alText);

    // Returns the XML together with the storage, because the storage refers to it; the caller has
    // to hold the pair for as long as it uses rxStorage. Moving the pair is harmless to that
    // reference, as the XML stays at its place on the heap. If Load throws, both are freed and
    // rxStorage must not be used.
    auto Read = [](const std::string& rxText, HolderStorage<TPtMesswert>*& rxStorage) {
        auto plReader = std::make_unique<XML>("Test", "", "", "6", XML_TYPE_STREAM);
        std::istringstream alIn(rxText);
        EXPECT_TRUE(plReader->Load(alIn));
        auto plStorage = std::make_unique<HolderStorage<TPtMesswert>>(*plReader, nullptr, StorageSwitches());
        rxStorage = plStorage.get();
        rxStorage->Load();
        return std::make_pair(std::move(plReader), std::move(plStorage));
    };
    HolderStorage<TPtMesswert>* plIn = nullptr;
    const auto alKept = Read(alText.str(), plIn);
    // Fatal on a mismatch, since the loop below indexes the list by the positions in alNames.
    ASSERT_EQ(plIn->amList.size(), alNames.size());
    for (std::size_t i = 0; i < alNames.size(); ++i)
    {
        const MeasuringCondition& rlRead = plIn->amList[i]->GetMeasuringCondition();
        const MeasuringCondition& rlLab = plIn->amList[i]->GetMeasuredLab().GetMeasuringCondition();
        EXPECT_EQ(rlRead.GetIllum().GetIlluminant(), IlluminantRepository::Get(alNames[i].pmIlluminant)) << i;
        EXPECT_EQ(rlRead.GetDStd().GetDensityStandard(), DensityStandardRepository::Get(alNames[i].pmDensity)) << i;
        EXPECT_EQ(rlLab.GetIllum().GetIlluminant(), IlluminantRepository::Get(alNames[i].pmLabIlluminant)) << i;
        EXPECT_EQ(rlLab.GetDStd().GetDensityStandard(), DensityStandardRepository::Get(alNames[i].pmLabDensity))
            << i;
        EXPECT_EQ(rlRead.GetPhysicalConditions(), alNames[i].amPhysical) << i;
        // For the third value this separates the two conditions: its own has surface type 7, and
        // its Lab must not pick that up.
        EXPECT_EQ(rlLab.GetPhysicalConditions(), PhysicalConditions()) << i;
    }

    // The third value's own texts stand once in the text.
    struct Refused
    {
        std::string amFrom, amTo;
        int amType;
        std::string amMessage;
    };
    for (const Refused& rlCase :
         {Refused{">F2<", ">F99<", StorageException::ILLUMINANT,
                  "Document/Holder/List/Measurement/Condition/Illuminant: unknown illuminant \"F99\""},
          Refused{">Status M<", ">Status Q<", StorageException::ILLUMINANT,
                  "Document/Holder/List/Measurement/Condition/DStd: unknown density standard \"Status Q\""},
          Refused{">7<", ">x7<", StorageException::BAD_VALUE,
                  "Document/Holder/List/Measurement/Condition/: Bad surface type: x7"}})
    {
        std::string alBad = alText.str();
        const std::size_t alAt = alBad.find(rlCase.amFrom);
        ASSERT_NE(alAt, std::string::npos);
        // A second occurrence would make it unclear which element gets damaged, and the expected
        // path might no longer fit, so the case stops here.
        ASSERT_EQ(alBad.find(rlCase.amFrom, alAt + 1), std::string::npos);
        alBad.replace(alAt, rlCase.amFrom.size(), rlCase.amTo);
        try
        {
            HolderStorage<TPtMesswert>* plBad = nullptr;
            Read(alBad, plBad);
            ADD_FAILURE() << "no exception for " << rlCase.amTo;
        }
        catch (const StorageException& rlError)
        {
            EXPECT_EQ(rlError.GetErrorType(), rlCase.amType) << rlCase.amTo;
            EXPECT_EQ(rlError.what(), rlCase.amMessage);
        }
    }
}

// An array reads exactly its count of numbers; a refusal names the array's place.
TEST(ImportExportHelpers, FloatArraysReadTheirCountOrAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* pmBody;
        const char* pmMessage; // empty: read
    };
    for (const Case& rlCase : {Case{"<FloatArray>0.25000 -1.5 3</FloatArray>", ""},
                               Case{"<FloatArray>0.25000 x 3</FloatArray>",
                                    "Document/Spectrum/FloatArray: \"x\" is not a finite number"},
                               Case{"<FloatArray>0.25000 3</FloatArray>",
                                    "Document/Spectrum/FloatArray: 3 numbers expected"},
                               Case{"<FloatArray>1 2 3 4</FloatArray>",
                                    "Document/Spectrum/FloatArray: 3 numbers expected"},
                               Case{"<FloatArray/>", "Document/Spectrum/FloatArray: 3 numbers expected"}})
    {
        auto plReader = Reader(std::string("<Spectrum>") + rlCase.pmBody + "</Spectrum>");
        ASSERT_TRUE(plReader->EnterNode("Spectrum"));
        // No body contains a 9, so an untouched element can be recognised. In "0.25000 x 3" the
        // first number is good, yet the array must still hold 9 afterwards: nothing may be written
        // before the whole text has been accepted.
        float alValues[3] = {9, 9, 9};
        std::string alMessage;
        try
        {
            EXPECT_TRUE(ImportExportHelpers::LoadFloatArray(*plReader, alValues, 3));
            EXPECT_FLOAT_EQ(alValues[1], -1.5f);
            EXPECT_FLOAT_EQ(alValues[2], 3.0f);
        }
        catch (const StorageException& rlError)
        {
            EXPECT_EQ(rlError.GetErrorType(), StorageException::BAD_VALUE);
            alMessage = rlError.what();
            EXPECT_FLOAT_EQ(alValues[0], 9.0f) << "left as it was";
        }
        EXPECT_EQ(alMessage, rlCase.pmMessage) << rlCase.pmBody;
    }
    auto plMissing = Reader("<Spectrum><Other/></Spectrum>");
    ASSERT_TRUE(plMissing->EnterNode("Spectrum"));
    float alValue = 9;
    // A missing array is reported by false and leaves the value alone, whereas an array that is
    // present but empty is refused with an exception.
    EXPECT_FALSE(ImportExportHelpers::LoadFloatArray(*plMissing, &alValue, 1));
    EXPECT_FLOAT_EQ(alValue, 9.0f);
}

// A value that does not convert is refused naming its place and its text; the
// others of the same measurement read.
TEST(MeasurementStorage, BadValuesAreRefusedWithTheirPlace)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(52.5f, -3.25f, 12.0f, MeasuringCondition()));
    XML alWriter("Test", "", "", "6", XML_TYPE_STREAM);
    StorageFactory::Instance().CreateForObject(alWriter, &alValue, {})->Store();
    std::ostringstream alOut;
    alWriter.Store(alOut);
    const std::string alText = alOut.str();
    struct Case
    {
        std::string amFrom, amTo, amMessage;
    };
    // The replacement puts extra characters in front of the good text, so both appear in the
    // message: "5O", with a letter O, before 52.50000 gives "5O52.50000", and "x" before the
    // status 0 gives "x0".
    for (const Case& rlCase :
         {Case{"<L>", "<L>5O", "/Lab/L: \"5O52.50000\" is not a finite number"},
          Case{"<AuditrixStatus>", "<AuditrixStatus>x", "/AuditrixStatus: \"x0\" is not"}})
    {
        std::string alBad = alText;
        const std::size_t alAt = alBad.find(rlCase.amFrom);
        ASSERT_NE(alAt, std::string::npos) << rlCase.amFrom;
        alBad.replace(alAt, rlCase.amFrom.size(), rlCase.amTo);
        XML alReader("Test", "", "", "6", XML_TYPE_STREAM);
        std::istringstream alIn(alBad);
        ASSERT_TRUE(alReader.Load(alIn));
        TPtMesswert alRead;
        std::string alMessage;
        try
        {
            StorageFactory::Instance().CreateForObject(alReader, &alRead, {})->Load();
        }
        catch (const StorageException& rlError)
        {
            EXPECT_EQ(rlError.GetErrorType(), StorageException::BAD_VALUE);
            alMessage = rlError.what();
        }
        // If Load threw nothing, alMessage is still empty and this check fails, so an accepted bad
        // value does not pass unnoticed.
        EXPECT_EQ(alMessage.rfind("Document/Measurement/", 0), 0u) << alMessage;
        EXPECT_NE(alMessage.find(rlCase.amMessage), std::string::npos) << alMessage;
    }
}
