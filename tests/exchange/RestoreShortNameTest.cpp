// The restore's two readings: an archive of the program's full name is read
// without switches of its own; one of the short name, as older versions
// wrote it, is read with "QNRA" handed to every storage.

#include "BackupFixture.h"

#include "exchange/CustomerStorages.h"
#include "exchange/JobStorages.h"
#include "exchange/backup/BackupRestore.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/storage/ObjectStorages.h"
#include "platform/storage/StorageFactory.h"

#include <algorithm>
#include <vector>

namespace
{
// While it lives, the storages of a customer, a standard, a job identity, the
// common object part and a measured value note the switches they are made
// with, then are made as always.
class SwitchesSeen
{
public:
    SwitchesSeen()
    {
        // Each wrapper keeps its own copy of the entry, so it can note the class and then hand the
        // call on unchanged to that class's Create. It also holds this object's address.
        for (const auto& rlEntry : Creators())
            StorageFactory::Instance().Register(
                rlEntry.first, [this, rlEntry](XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches) {
                    amSeen.push_back({rlEntry.first, rxSwitches});
                    return rlEntry.second(rxDocument, pxObject, rxSwitches);
                });
    }
    // Without this the factory would keep creators that write into a list already destroyed. What
    // goes back is the plain Create of each class.
    ~SwitchesSeen()
    {
        for (const auto& [alClass, alCreator] : Creators())
            StorageFactory::Instance().Register(alClass, alCreator);
    }
    // The wrappers point at the object that registered them, so a copy would note nothing, and its
    // destructor would end the noting for the original.
    SwitchesSeen(const SwitchesSeen&) = delete;
    SwitchesSeen& operator=(const SwitchesSeen&) = delete;

    // Constructor, destructor and test all walk this one list: a class added here is wrapped, put
    // back and also required to turn up in the restore.
    static const std::vector<std::pair<ClassIDTYPE, StorageFactory::Creator>>& Creators()
    {
        static const std::vector<std::pair<ClassIDTYPE, StorageFactory::Creator>> agCreators = {
            {ClassIDs::Kunde, &KundeStorage::Create},
            {ClassIDs::Standard, &StandardStorage::Create},
            {ClassIDs::AuftragId, &AuftragIdStorage::Create},
            {ObjectInfoStorage::ClassID, &ObjectInfoStorage::Create},
            {MeasurementStorage::ClassID, &MeasurementStorage::Create},
        };
        return agCreators;
    }

    struct Seen
    {
        ClassIDTYPE amClass;
        StorageSwitches amSwitches;
    };
    std::vector<Seen> amSeen;
};

using RestoreShortNameTest = BackupTest;
} // namespace

TEST_F(RestoreShortNameTest, AnArchiveOfTheShortNameIsReadWithTheSwitchQNRA)
{
    StoreFixture();
    const auto alBefore = Contents();
    const std::string alPath = amFolder.File("full.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alPath));
    }
    const std::string alArchive = ReadFile(alPath);
    const std::string alFullName = "<Document name=\"Pellucor TintWarden\"";
    // Exactly one match makes the find below certain to succeed and leaves no second document head
    // with the full name.
    ASSERT_EQ(CountOf(alArchive, alFullName), 1u) << alArchive.substr(0, 400);
    std::string alShort = alArchive;
    alShort.replace(alShort.find(alFullName), alFullName.size(), "<Document name=\"TintWard\"");

    const struct
    {
        const char* pmCase;
        std::string amPath;
        bool amQnra;
    } alCases[] = {
        {"full name", alPath, false},
        {"short name", WriteFile("short.twbx", alShort), true},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmCase);
        // A database for each case, such as "short name.db", keeps the second restore from meeting
        // the objects of the first.
        SwitchDatabase(std::string(rlCase.pmCase) + ".db");
        pmQuestions->amModes = {2};
        // Made before the restore so that its creators are in place, and destroyed after it. Each
        // pass starts with an empty list.
        SwitchesSeen alSeen;
        BackupRestore alRestore;
        alRestore.RestoreFile(rlCase.amPath);
        EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
        const auto alAfter = Contents();
        for (const auto& [rlTable, rlRows] : alBefore)
            EXPECT_EQ(alAfter.at(rlTable), rlRows) << rlTable;

        // The loop over the noted storages would pass on an empty list, so each class must first
        // have been seen at least once.
        for (const auto& [alClass, alCreator] : SwitchesSeen::Creators())
            EXPECT_TRUE(std::any_of(alSeen.amSeen.begin(), alSeen.amSeen.end(),
                                    [&](const SwitchesSeen::Seen& rxSeen) { return rxSeen.amClass == alClass; }))
                << "no storage of class " << alClass;
        for (const SwitchesSeen::Seen& rlSeen : alSeen.amSeen)
        {
            const auto alQnra = rlSeen.amSwitches.find("QNRA");
            if (rlCase.amQnra)
            {
                // Stops the test here if the switch is missing, as the next line reads through the
                // iterator.
                ASSERT_NE(alQnra, rlSeen.amSwitches.end()) << "class " << rlSeen.amClass;
                EXPECT_TRUE(alQnra->second) << "class " << rlSeen.amClass;
            }
            else
            {
                // For the full name the switch must be absent altogether; an entry set to false
                // would fail too.
                EXPECT_EQ(alQnra, rlSeen.amSwitches.end()) << "class " << rlSeen.amClass;
            }
        }
    }
}
