// The backup with Shift and Ctrl held down, object by object: an object
// whose storage fails part-way leaves nothing of itself in the file; and
// the progress text that names every tenth object written.

#include "BackupFixture.h"

#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/CustomerStorages.h"
#include "exchange/backup/BackupRestore.h"
#include "platform/gui/KeyCode.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <charconv>

namespace
{
// Writes the whole element of the standard "Broken", then fails inside it.
class BreakingStandardStorage : public StandardStorage
{
public:
    // The error type is passed in because the backup words its summary by it: the tests use one
    // type that is told with the program's own texts and one whose message is shown as it is.
    BreakingStandardStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches,
                            int axErrorType)
        : StandardStorage(rxDocument, pxObject, rxSwitches), amErrorType(axErrorType)
    {
    }

protected:
    void WriteChildren() override
    {
        // The base call comes first, so the children already stand in the document when the
        // exception leaves. Thrown before it, there would be little to take back, and the check
        // for leftovers would prove less.
        StandardStorage::WriteChildren();
        // Only the name decides, so "Before" and "After" pass through the same class and are
        // written normally.
        if (pmObject->GetBezeichnung() == String("Broken"))
            throw StorageException(amErrorType, "the disk went away");
    }

private:
    int amErrorType;
};

class BackupByObjectTest : public BackupTest
{
protected:
    // The standards "Before", "Broken" and "After" of ACME, and the standards'
    // storage failing inside "Broken" with the error type.
    void StoreStandardsAndBreakOne(int axErrorType)
    {
        auto alAcme = StoredCustomer("ACME");
        for (const char* pxName : {"Before", "Broken", "After"})
        {
            auto alStandard = boost::make_shared<Standard>(alAcme);
            Fix(*alStandard, pxName);
            ASSERT_EQ(alStandard->Store(), PT_OK);
        }
        // The factory is shared by the whole program and keeps this creator after the function
        // returns. The lambda therefore holds the error type by value, and the normal creator has
        // to be registered again later.
        StorageFactory::Instance().Register(ClassIDs::Standard, [axErrorType](XML& rxDocument, objectId* pxObject,
                                                                              const StorageSwitches& rxSwitches) {
            return boost::shared_ptr<Storage>(
                new BreakingStandardStorage(rxDocument, pxObject, rxSwitches, axErrorType));
        });
    }
    void TearDown() override
    {
        // Registered again here so that the breaking storage does not reach later tests, even when
        // a test stopped early at an ASSERT.
        StorageFactory::Instance().Register(ClassIDs::Standard, &StandardStorage::Create);
        BackupTest::TearDown();
    }
};
} // namespace

TEST_F(BackupByObjectTest, WithoutTheKeysAStorageErrorEndsTheBackupWithItsMessage)
{
    const TextSegment alTexts("MyAppDBBackup");
    struct Case
    {
        int amErrorType;
        std::vector<std::string> amLines;
    };
    // NOT_WRITEABLE must show two texts of the program's text segment, BAD_VALUE the message of
    // the exception itself.
    const Case cgCases[] = {
        {StorageException::NOT_WRITEABLE, {alTexts[6].ToStdString(), alTexts[8].ToStdString()}},
        {StorageException::BAD_VALUE, {"the disk went away"}},
    };
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.amErrorType);
        StoreStandardsAndBreakOne(rlCase.amErrorType);
        const std::string alPath = amFolder.File("ended.twbx");
        BackupRestore alCommand;
        EXPECT_FALSE(alCommand.WriteBackup(alPath));
        const std::string alSummary = Summary(alCommand.GetSummary());
        for (const std::string& rlLine : rlCase.amLines)
            EXPECT_NE(alSummary.find(rlLine), std::string::npos) << alSummary;
        // The name would appear if the standard were listed as left out, which belongs to the
        // backup object by object and not to this one.
        EXPECT_EQ(alSummary.find("Broken"), std::string::npos) << "not a left-out object: " << alSummary;
        EXPECT_EQ(alSummary.find(alTexts[30].ToStdString()), std::string::npos) << alSummary;
        // Without this the second case would start with the three standards of the first one still
        // stored.
        Committed().Execute("DELETE FROM Standard;");
    }
}

TEST_F(BackupByObjectTest, AStandardThatFailsPartWayLeavesNothingOfItselfAndTheRestIsWritten)
{
    StoreStandardsAndBreakOne(StorageException::NOT_WRITEABLE);
    const std::string alPath = amFolder.File("by-object.twbx");
    {
        // The keys count as held only inside this block, so the restore further down runs without
        // them.
        HeldShiftAndCtrl alKeys;
        ASSERT_TRUE(AreLeftShiftAndCtrlDown());
        BackupRestore alCommand;
        EXPECT_TRUE(alCommand.WriteBackup(alPath));
        const std::string alSummary = Summary(alCommand.GetSummary());
        EXPECT_NE(alSummary.find("Broken (the disk went away)"), std::string::npos) << alSummary;
    }
    // The normal storage is back before the restore, which has to deal with standards too.
    StorageFactory::Instance().Register(ClassIDs::Standard, &StandardStorage::Create);

    const std::string alArchive = ReadFile(alPath);
    // The closing bracket is part of the search text, so the group element "<Standards>" is not
    // counted and 2 means "Before" and "After".
    EXPECT_EQ(CountOf(alArchive, "<Standard>"), 2u) << alArchive;
    EXPECT_EQ(CountOf(alArchive, "</Standard>"), 2u);
    EXPECT_EQ(CountOf(alArchive, "Broken"), 0u) << "nothing of the failed standard";

    // The file reads back whole: the two standards, in their order.
    SwitchDatabase("empty.db");
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
    EXPECT_EQ(Current().Count("Standard"), 2);
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Before'"), 1);
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'After'"), 1);
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Broken'"), 0);
}

TEST_F(BackupByObjectTest, TheProgressTextNamesEveryTenthObjectAndCountsOnInTheNextBackup)
{
    // 25 customers named by their place in the list, written twice.
    constexpr int clObjects = 25;
    // Two digits for each number, C00 to C24, so that the order by name is also the order by
    // number.
    for (int i = 0; i < clObjects; ++i)
        StoredCustomer((i < 10 ? "C0" : "C") + std::to_string(i));
    for (const char* pxFile : {"first.twbx", "second.twbx"})
    {
        BackupRestore alCommand;
        ASSERT_TRUE(alCommand.WriteBackup(amFolder.File(pxFile)));
    }
    // Each named object's place among the 50 written.
    const std::string alPrefix = "text " + TextSegment("TWAppDBBackup")[1].ToStdString() + "C";
    std::vector<int> alNamed;
    // Starts at -1 because the "create" event of each progress window raises it: the first backup
    // becomes 0, the second 1.
    int alBackup = -1;
    for (const std::string& rlEvent : pmDisplays->amEvents)
    {
        if (rlEvent.rfind("create ", 0) == 0)
            ++alBackup;
        if (rlEvent.rfind(alPrefix, 0) != 0)
            continue;
        int alPlace = -1;
        const char* plDigits = rlEvent.data() + alPrefix.size();
        const auto [plEnd, alParsed] = std::from_chars(plDigits, rlEvent.data() + rlEvent.size(), alPlace);
        // The digits must reach to the end of the event; "07" is read as 7, while a text with
        // anything behind the number fails here.
        ASSERT_TRUE(alParsed == std::errc() && plEnd == rlEvent.data() + rlEvent.size()) << rlEvent;
        // C04 in the second backup gives 1 * 25 + 4 = 29, its place in one row of 50.
        alNamed.push_back(alBackup * clObjects + alPlace);
    }
    ASSERT_EQ(alBackup, 1);
    ASSERT_EQ(alNamed.size(), 5u) << "one of every ten of the 50";
    EXPECT_LT(alNamed.front(), 10);
    // With 4 as the first place the row is 4, 14, 24, 34, 44. The step from 24 to 34 crosses into
    // the second backup, where 34 is C09; a count begun anew for each backup would break the
    // distance of 10.
    for (size_t i = 1; i < alNamed.size(); ++i)
        EXPECT_EQ(alNamed[i] - alNamed[i - 1], 10) << "after " << alNamed[i - 1];
}
