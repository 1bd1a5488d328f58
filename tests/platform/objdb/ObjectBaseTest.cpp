/*
 * Checks what the objects built on objectId keep in memory and how they reach the database, with
 * Widget as the sample object. The ObjectBase and DateTimeTexts tests work without opening a
 * database, while the ObjectBaseTest ones run on the MapperTest fixture and go through record
 * sets, Store or LockGuard. InformedWidget supplies the filled object for the move and the text
 * record. One rule runs through copies, moves, text records and aborted transactions: the
 * information travels from object to object, the ids per table do not.
 */
#include "TestObjects.h"

#include "platform/objdb/LockGuard.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/PtDate.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/THOnDemand.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/RecordingPrinter.h"

#include <boost/make_shared.hpp>

#include <sstream>
#include <utility>
#include <vector>

using ObjectBaseTest = MapperTest;

namespace
{
// A widget with every part of the information set, and an id in "Job".
Widget InformedWidget(const String& rxName, const String& rxInfo)
{
    Widget alWidget;
    alWidget.SetBezeichnung(rxName);
    alWidget.SetZusatzInfo(rxInfo);
    alWidget.SetOwner("ann");
    alWidget.SetOwnerGroup("Lab");
    alWidget.SetDate(PtDate(2013, 7, 1));
    alWidget.SetTime(PtTime(8, 5, 9));
    // The id is set so that a test can tell it from the information: after a move or a text
    // record, an id of 4 in the target would be a leak.
    alWidget.SetDbId("Job", 4);
    return alWidget;
}
} // namespace

TEST(ObjectBase, IdsPerTableAndTheAddress)
{
    Widget alWidget;
    EXPECT_EQ(alWidget.GetURL(), "");
    alWidget.SetDbId("Job", 5);
    alWidget.SetDbId("ObjectInfo", 9);
    EXPECT_EQ(alWidget.GetDbId("Job"), 5);
    EXPECT_EQ(alWidget.GetDbId("Serie"), 0);
    // Both tables have an id here, 5 and 9, and the address is built from the object's own table,
    // so it is not "ObjectInfo:9".
    EXPECT_EQ(alWidget.GetURL(), "Job:5");
    alWidget.ClearDbIds();
    EXPECT_EQ(alWidget.GetDbId("ObjectInfo"), 0);

    // A year of three digits shows the padding: 999 is written as 0999, behind day and month.
    alWidget.SetDate(PtDate(999, 7, 5));
    alWidget.SetTime(PtTime(8, 5, 9));
    EXPECT_EQ(alWidget.GetDateStr(), String("05.07.0999"));
    EXPECT_EQ(alWidget.GetTimeStr(), String("08:05:09"));
    EXPECT_EQ(alWidget.GetTimeStr(true), String("08:05"));
    EXPECT_EQ(alWidget.GetDateTimeStr(), String("05.07.0999 08:05:09"));
}

// The first two ids are held in place, more beside them: each table's id
// stays its own through removals and additions.
TEST(ObjectBase, IdsInMoreTablesThanTwoStayApart)
{
    const std::vector<std::string> alTables = {"Job", "ObjectInfo", "Serie", "Measurement", "Customer"};
    Widget alWidget;
    Widget alOther;
    for (std::size_t i = 0; i < alTables.size(); ++i)
    {
        // The widget gets 1 to 5 and the other one 100 to 104, so an id that slips to another
        // table or object shows up as a wrong number.
        alWidget.SetDbId(alTables[i], int(i) + 1);
        alOther.SetDbId(alTables[i], int(i) + 100);
    }
    // One placed id and one beside them go; a new table takes a free place.
    alWidget.SetDbId("ObjectInfo", 0);
    alWidget.SetDbId("Measurement", 0);
    alWidget.SetDbId("Sample", 42);
    // "Serie" already has the id 3. Setting it again has to replace that id, even after the
    // removals around it.
    alWidget.SetDbId("Serie", 33);
    const std::vector<std::pair<std::string, int>> alExpected = {
        {"Job", 1}, {"ObjectInfo", 0}, {"Serie", 33}, {"Measurement", 0}, {"Customer", 5}, {"Sample", 42}};
    // A removed id reads as 0, just like one that was never set.
    for (const auto& [rlTable, rlID] : alExpected)
        EXPECT_EQ(alWidget.GetDbId(rlTable), rlID) << rlTable;
    for (std::size_t i = 0; i < alTables.size(); ++i)
        EXPECT_EQ(alOther.GetDbId(alTables[i]), int(i) + 100) << alTables[i];
    alWidget.ClearDbIds();
    for (const auto& rlEntry : alExpected)
        EXPECT_EQ(alWidget.GetDbId(rlEntry.first), 0) << rlEntry.first;
    EXPECT_EQ(alOther.GetDbId("Customer"), 104);
}

// Objects with the same owner and group share them: a change to one object
// never shows in another.
TEST(ObjectBase, SharedOwnerGroupAndInformationChangeOnlyTheirObject)
{
    Widget alFirst;
    alFirst.SetOwner("ann");
    alFirst.SetOwnerGroup("Lab");
    alFirst.SetZusatzInfo(String("note"));
    Widget alSecond(alFirst);
    Widget alThird;
    alThird.SetOwner("ann");
    alThird.SetOwnerGroup("Lab");
    // The changes start only now, when all three objects hold equal owners and groups. Made
    // earlier, they would find nothing shared to disturb.
    alSecond.SetOwner("bob");
    alThird.SetOwnerGroup("Press");
    // Emptying the text of the copy must leave "note" in the object it was copied from.
    alSecond.SetZusatzInfo(String());
    EXPECT_EQ(alFirst.GetOwner(), "ann");
    EXPECT_EQ(alFirst.GetOwnerGroup(), "Lab");
    EXPECT_EQ(alFirst.GetZusatzInfo(), String("note"));
    EXPECT_EQ(alSecond.GetOwner(), "bob");
    EXPECT_EQ(alSecond.GetOwnerGroup(), "Lab");
    EXPECT_TRUE(alSecond.GetZusatzInfo().IsEmpty());
    EXPECT_EQ(alThird.GetOwner(), "ann");
    EXPECT_EQ(alThird.GetOwnerGroup(), "Press");
}

TEST(ObjectBase, AMoveTakesTheInformationButNoIds)
{
    Widget alSource = InformedWidget(String("A name longer than a short text holds"), String("note"));
    // The flag is set so that its absence in alMoved, checked at the end, means something.
    alSource.SetIsStored(true);
    // The copy has to be taken before the move, because the source's information is gone
    // afterwards.
    Widget alExpected(alSource);

    Widget alMoved(std::move(alSource));
    Widget alAssigned;
    alAssigned.SetDbId("Job", 8);
    // This second move covers assignment, the first one construction. The target already has the
    // id 8, which has to outlast it.
    alAssigned = std::move(alMoved);
    EXPECT_EQ(alAssigned.GetBezeichnung(), alExpected.GetBezeichnung());
    EXPECT_EQ(alAssigned.GetZusatzInfo(), String("note"));
    EXPECT_EQ(alAssigned.GetOwner(), "ann");
    EXPECT_EQ(alAssigned.GetOwnerGroup(), "Lab");
    EXPECT_EQ(alAssigned.GetDate(), PtDate(2013, 7, 1));
    EXPECT_EQ(alAssigned.GetTime(), PtTime(8, 5, 9));
    EXPECT_EQ(alAssigned.GetDbId("Job"), 8) << "the ids stay the target's own";
    // alMoved was built from an object with the id 4 and the stored flag, and took neither. It can
    // still be asked after its information went on to alAssigned, since ids and flag are no part
    // of a move.
    EXPECT_EQ(alMoved.GetDbId("Job"), 0);
    EXPECT_FALSE(alMoved.GetIsStored());
}

TEST(ObjectBase, ClassTablesAndTheObjectFactory)
{
    // Several classes may share a table, as 105 and 108 do with "Job", so a table name does not
    // lead back to one class. An id without a table, such as 100 or 115, gives an empty name.
    struct Case { ClassIDTYPE amID; const char* pmTable; };
    const Case clCases[] = {
        {50, "ObjectInfo"}, {51, "Measurement"}, {101, "Customer"}, {103, "JobSettings"}, {104, "FilterData"},
        {105, "Job"}, {106, "Standard"}, {107, "OpenWindow"}, {108, "Job"}, {109, "Serie"},
        {110, "SampleWithTolerance"}, {111, "Tolerance"}, {112, "Measurement"}, {100, ""}, {115, ""},
    };
    for (const Case& rlCase : clCases)
        EXPECT_EQ(TableInfos::GetTableName(rlCase.amID), rlCase.pmTable) << rlCase.amID;

    // An unknown class gives a null pointer. This has to be asked before the registration below,
    // which makes 990 known.
    EXPECT_FALSE(ObjectFactory::Create(990));
    ObjectFactory::Register(990, [] { return boost::shared_ptr<objectId>(new Gadget); });
    auto alMade = ObjectFactory::Create(990);
    ASSERT_TRUE(alMade);
    EXPECT_EQ(alMade->GetClassID(), Gadget::ClassID);
    EXPECT_FALSE(alMade->GetIsStored());
}

// The date-time columns: the date and the time part are written in two steps.
TEST_F(ObjectBaseTest, DateAndTimePartsOfADateTimeColumn)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    alRecord.AddNew();
    // Without a time so far, the date is completed with midnight.
    alRecord.SetValue<PtDate>("Note", PtDate(2013, 7, 15));
    EXPECT_EQ(alRecord.GetValue("Note"), "2013-07-15 00:00:00");
    // Only the text behind the blank is replaced. Setting the date afterwards does the reverse and
    // keeps 08:05:09.
    alRecord.SetValue<PtTime>("Note", PtTime(8, 5, 9));
    EXPECT_EQ(alRecord.GetValue("Note"), "2013-07-15 08:05:09");
    alRecord.SetValue<PtDate>("Note", PtDate(999, 1, 2));
    EXPECT_EQ(alRecord.GetValue("Note"), "0999-01-02 08:05:09");
    EXPECT_EQ(alRecord.Get<PtDate>("Note"), PtDate(999, 1, 2));
    EXPECT_EQ(alRecord.Get<PtTime>("Note"), PtTime(8, 5, 9));
    // A column without a value starts from the default text.
    alRecord.SetValue<PtTime>("Name", PtTime(23, 59, 58));
    // The date part comes from the default text and is no real day, since month and day are 00.
    EXPECT_EQ(alRecord.GetValue("Name"), "2000-00-00 23:59:58");

    // A bare date fails the day check, a text without blank the blank check.
    alRecord.SetValue("Amount", "2013-07-15");
    EXPECT_THROW(alRecord.Get<PtDate>("Amount"), AssertionException);
    EXPECT_TRUE(HasReport("alDayEnd != std::string::npos"));
    EXPECT_THROW(alRecord.Get<PtTime>("Amount"), AssertionException);
    // Writing a part needs a well-formed current value too: without a blank there is no place
    // where the time part begins.
    EXPECT_THROW(alRecord.SetValue<PtTime>("Amount", PtTime(1, 2, 3)), AssertionException);
    EXPECT_TRUE(HasReport("alCurrentValue.find(\" \") != std::string::npos"));
}

// The texts of the parts: at least four digits of the year, two of the
// others, as many as a value needs beyond.
TEST(DateTimeTexts, PartsArePaddedWithZerosAndNeverCut)
{
    // The widths are minimums: the year 7 becomes 0007, while a month of 255 keeps its three
    // digits.
    const std::vector<std::pair<PtDate, std::string>> alDates = {
        {PtDate(2026, 12, 31), "2026-12-31"}, {PtDate(7, 1, 2), "0007-01-02"},
        {PtDate(0, 0, 0), "0000-00-00"},      {PtDate(65535, 255, 100), "65535-255-100"}};
    for (const auto& [rlDate, rlText] : alDates)
        EXPECT_EQ(DatePartText(rlDate), rlText);
    const std::vector<std::pair<PtTime, std::string>> alTimes = {
        {PtTime(8, 5, 9), "08:05:09"}, {PtTime(0, 0, 0), "00:00:00"}, {PtTime(23, 59, 59), "23:59:59"},
        {PtTime(255, 100, 7), "255:100:07"}};
    for (const auto& [rlTime, rlText] : alTimes)
        EXPECT_EQ(TimePartText(rlTime), rlText);
}

TEST_F(ObjectBaseTest, OnDemandLinkLoadsByAddressOnFirstUse)
{
    ondemand<Widget> alEmpty;
    boost::shared_ptr<Widget> alOut = boost::make_shared<Widget>();
    // alOut starts out filled to show that a failed load resets it instead of leaving the old
    // object in place.
    EXPECT_EQ(alEmpty.Load(alOut), -1000);
    EXPECT_FALSE(alOut);

    auto alWidget = boost::make_shared<Widget>();
    alWidget->SetBezeichnung(String("linked"));
    // The widget must be stored before it is linked, because the link takes its address from the
    // object and an object without an id has none.
    ASSERT_EQ(alWidget->Store(), PT_OK);
    ondemand<Widget> alSet;
    alSet.Set(alWidget);
    EXPECT_EQ(alSet.GetFileName(), String(alWidget->GetURL()));
    EXPECT_EQ(alSet.Get(), alWidget);

    ondemand<Widget> alNamed;
    // This link knows the address only, so GetObject has to load the row. The result is therefore
    // a second object with equal content, not alWidget itself.
    alNamed.SetFileName(alSet.GetFileName());
    auto alLoaded = alNamed.GetObject();
    ASSERT_TRUE(alLoaded);
    EXPECT_NE(alLoaded, alWidget);
    EXPECT_EQ(alLoaded->GetBezeichnung(), String("linked"));
    // The loaded object is kept by the link: a further Get returns the same pointer.
    EXPECT_EQ(alNamed.Get(), alLoaded);

    // A link whose row is gone keeps its address and tries again.
    ondemand<Widget> alGone;
    // The address is taken before the row is deleted, and the link has not loaded anything yet, so
    // its Get depends on the missing row.
    alGone.SetFileName(alSet.GetFileName());
    ASSERT_EQ(alWidget->Delete(), PT_OK);
    EXPECT_FALSE(alGone.Get());
    EXPECT_EQ(alGone.GetFileName(), alSet.GetFileName());
    alSet.Set(boost::shared_ptr<Widget>());
    EXPECT_TRUE(alSet.GetFileName().IsEmpty());
}

TEST_F(ObjectBaseTest, LockGuardHoldsTheRowLockWhileItLives)
{
    Widget alWidget;
    // The lock is taken on the object's row, so the widget needs an id first; alNew below has none
    // and is refused.
    ASSERT_EQ(alWidget.Store(), PT_OK);
    CommittedView alLocks(DatabasePath() + ".locks");
    {
        LockGuard alGuard(alWidget);
        // Creating the guard locks nothing. The row is locked by Lock and released when the guard
        // goes out of scope.
        EXPECT_FALSE(alGuard.IsLocked());
        EXPECT_EQ(alGuard.Lock(), PT_OK);
        EXPECT_TRUE(alGuard.IsLocked());
        // Table and row id joined by a colon have the form of an object's address, so the lock can
        // be compared with GetURL.
        EXPECT_EQ(alLocks.Scalar("SELECT TableName || ':' || RowID FROM RowLock"), alWidget.GetURL());
    }
    EXPECT_EQ(alLocks.Count("RowLock"), 0);

    Widget alNew;
    LockGuard alNewGuard(alNew);
    EXPECT_NE(alNewGuard.Lock(), PT_OK);
    EXPECT_FALSE(alNewGuard.IsLocked());
}

TEST(ObjectBase, TextRecordCarriesTheInformationButNoIds)
{
    // Tab and line break inside the name must not be taken for the end of a field or of the
    // record, and an empty text must come back as empty.
    Widget alWidget = InformedWidget(String("Name\twith tab\nand line"), String(""));
    std::stringstream alStream;
    {
        // The block ends the writer before a reader is put on the same stream.
        auto alFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        ASSERT_TRUE(alWidget.write(*alFile));
        // This key stands for whatever follows the record, and shows below where reading stopped.
        alFile->WriteKey(String("Next"));
    }
    auto alFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    Widget alRead;
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetBezeichnung(), alWidget.GetBezeichnung());
    EXPECT_EQ(alRead.GetZusatzInfo(), String(""));
    EXPECT_EQ(alRead.GetOwner(), "ann");
    EXPECT_EQ(alRead.GetOwnerGroup(), "Lab");
    EXPECT_EQ(alRead.GetDate(), PtDate(2013, 7, 1));
    EXPECT_EQ(alRead.GetTime(), PtTime(8, 5, 9));
    EXPECT_EQ(alRead.GetDbId("Job"), 0);
    // The next record is left to be read; reading another record fails and changes nothing.
    Widget alOther;
    alOther.SetBezeichnung(String("unchanged"));
    EXPECT_FALSE(alOther.read(*alFile));
    EXPECT_EQ(alOther.GetBezeichnung(), String("unchanged"));
    // The failed read must not have used up the key, or a caller could not go on to try another
    // kind of record.
    EXPECT_TRUE(alFile->FindKey(String("Next")));
}

TEST(ObjectBase, PrintWritesTheChosenParts)
{
    Widget alWidget;
    alWidget.SetBezeichnung(String("Job 7"));
    alWidget.SetZusatzInfo(String("first\nsecond"));
    alWidget.SetDate(PtDate(2013, 7, 1));
    alWidget.SetTime(PtTime(8, 5, 9));
    RecordingPrinter alPrinter;
    // 65535 has the lower 16 bits set and so asks for all the parts at once. The description is
    // printed line by line, date and time together on one line.
    alWidget.Print(alPrinter, 65535);
    EXPECT_EQ(alPrinter.GetLines("WriteString"),
              (std::vector<std::string>{"WriteString 0 Job 7", "WriteString 0 first", "WriteString 0 second",
                                        "WriteString 0 01.07.2013 08:05:09"}));
    alPrinter.Clear();
    alWidget.Print(alPrinter, objectId::PRINT_NAME);
    EXPECT_EQ(alPrinter.GetLines("WriteString"), std::vector<std::string>{"WriteString 0 Job 7"});
}

TEST(ObjectBase, AnAbortedTransactionRestoresTheInformationAndKeepsTheIds)
{
    Widget alWidget;
    alWidget.SetDbId("Job", 5);
    alWidget.SetBezeichnung(String("before"));
    auto alCopy = boost::make_shared<Widget>();
    // The copy is the state to return to, so it is taken before the transaction begins and before
    // the first change.
    alWidget.CopyThisTo(*alCopy);
    alWidget.BeginTransaction(alCopy);
    EXPECT_TRUE(alWidget.IsInTransaction());
    alWidget.SetBezeichnung(String("after"));
    alWidget.SetZusatzInfo(String("note"));
    ASSERT_TRUE(alWidget.AbortTransaction());
    EXPECT_EQ(alWidget.GetBezeichnung().ToStdString(), "before");
    EXPECT_TRUE(alWidget.GetZusatzInfo().IsEmpty());
    EXPECT_EQ(alWidget.GetDbId("Job"), 5) << "the ids stay the object's own";
    // The first abort ended the transaction, so a second one has nothing to restore and returns
    // false.
    EXPECT_FALSE(alWidget.AbortTransaction()) << "none is open";
}
