/*
 * Stores measured values in the Measurement and ObjectInfo tables and checks that they load,
 * update and delete correctly. MapperOf makes the mapper for an object, Store leaves the new ids
 * in that object, and Reloaded uses such an id to fill an empty value from the row. Most tests
 * call Reopen between writing and reading, so the result comes from the file through a new
 * connection. Row texts and counts are read through CommittedView, beside the mapper under test.
 * TPtMesswertSQL::StoreNew is held against the mapper's Store as a second way to write the same
 * rows.
 */
#include "MeasurementFixture.h"

#include "platform/instrument/TPtMesswertSQL.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQLFactory.h"
#include "tests/support/CommaLocale.h"

#include <cctype>

namespace
{
// The mapper is given the address of the object and works on it directly: Load fills it and Store
// puts the ids into it. The object must therefore outlive the mapper.
boost::shared_ptr<SQL> MapperOf(objectId& rxObject)
{
    return SQLFactory::Instance().CreateSQL(TPtMesswert::ClassID, &rxObject);
}

// Sets nothing but the Measurement id, so whatever else the result holds comes from the database.
// The outcome of Load is not looked at here; a failed load shows in the caller's comparison.
TPtMesswert Reloaded(int axID)
{
    TPtMesswert alValue;
    alValue.SetDbId("Measurement", axID);
    MapperOf(alValue)->Load();
    return alValue;
}
} // namespace

class MeasurementMapper : public MeasurementDatabaseTest
{
protected:
    // The columns of a row as stored, its keys left out.
    std::string RowText(int axID) const
    {
        const SQLResult alRows = CommittedView(amFolder.File("test.db"))
                                     .Rows("SELECT * FROM Measurement WHERE ID = " + std::to_string(axID));
        std::string alText;
        // Leaves out columns whose names end in "id" in any case, such as ID and ObjectInfoID,
        // since these differ between rows of equal content. A missing row gives an empty text, and
        // a NULL column appears as the word NULL.
        for (std::size_t c = 0; c < alRows.amColumns.size() && !alRows.amRows.empty(); ++c)
            // The server folds the column names to lower case.
            if (std::string alName = alRows.amColumns[c];
                !(alName.size() >= 2 && std::tolower(alName[alName.size() - 2]) == 'i' && std::tolower(alName.back()) == 'd'))
                alText += alRows.amColumns[c] + "=" + alRows.amRows[0][c].value_or("NULL") + "\n";
        return alText;
    }
};

TEST_F(MeasurementMapper, TheRowsHaveTheSameTextsUnderACommaLocale)
{
    // The function runs twice, once under each locale, and its two results come back as a pair.
    // The runs store separate rows, which is why they are compared by RowText, without ids.
    const auto alRows = WrittenUnderCAndComma([&] {
        TPtMesswert alValue = SpectralValue("Red 12");
        alValue.SetLab(LABVector(51.25f, -2.5f, 0.3125f, TestCondition("C", TwoDeg, ND0Filter)));
        MapperOf(alValue)->Store();
        const int alID = alValue.GetDbId("Measurement");
        // Reopening and reloading happen inside the function, so reading is tried under the comma
        // locale as well as writing.
        Reopen();
        ExpectSameMeasurement(alValue, Reloaded(alID));
        return RowText(alID);
    });
    EXPECT_EQ(alRows.first, alRows.second);
    // Equality alone would also hold if both runs wrote a decimal comma, so the point is looked
    // for explicitly.
    EXPECT_NE(alRows.first.find("51.25"), std::string::npos) << alRows.first;
}

TEST_F(MeasurementMapper, StoredValuesReadBackThroughANewConnection)
{
    std::vector<TPtMesswert> alValues = {SpectralValue("Red 12"), LabValue("Lab"), TPtMesswert()};
    // Makes the first value carry both spectrum and L*a*b*. Together the three cover both kinds at
    // once, L*a*b* alone, and no data.
    alValues[0].SetLab(LABVector(1.0f, 2.0f, 3.0f, TestCondition("C", TwoDeg, ND0Filter)));
    for (TPtMesswert& rlValue : alValues)
        MapperOf(rlValue)->Store();
    Reopen();
    for (TPtMesswert& rlValue : alValues)
    {
        SCOPED_TRACE(rlValue.GetBezeichnung().ToStdString());
        const TPtMesswert alRead = Reloaded(rlValue.GetDbId("Measurement"));
        ExpectSameMeasurement(rlValue, alRead);
        // Reloaded sets just the Measurement id, so a matching ObjectInfo id shows that the link
        // was read from the row.
        EXPECT_EQ(rlValue.GetDbId("ObjectInfo"), alRead.GetDbId("ObjectInfo"));
        EXPECT_TRUE(alRead.GetIsStored());
    }
    // One row in each table per value, including the one with nothing measured.
    EXPECT_EQ(3, Count("Measurement"));
    EXPECT_EQ(3, Count("ObjectInfo"));
}

TEST_F(MeasurementMapper, TheKeptInsertWritesTheRowsOfTheMapperStore)
{
    // Quotes of both kinds, a line break, an owner and a group: texts that would break a statement
    // or get lost if the insert did not pass them on exactly.
    auto WithEverything = [] {
        TPtMesswert alValue = SpectralValue("it's \"all\"");
        alValue.SetLab(LABVector(51.25f, -2.5f, 0.3125f, TestCondition("C", TwoDeg, ND0Filter)));
        alValue.SetZusatzInfo(String("line 1\nline 2"));
        alValue.SetOwner("owner");
        alValue.SetOwnerGroup("group");
        return alValue;
    };
    const std::vector<std::pair<const char*, TPtMesswert>> alCases = {
        {"spectral", SpectralValue("Red 12")},
        {"L*a*b* only", LabValue("Lab")},
        {"spectrum, L*a*b*, texts and owners", WithEverything()},
        {"nothing measured", TPtMesswert()},
    };
    // The ObjectInfo half of a stored value. The creation time is included, so both ways of
    // storing must write the same one. at(0) throws if the row is missing instead of comparing
    // nothing.
    auto InfoText = [&](const TPtMesswert& rxValue) {
        const SQLResult alRows = CommittedView(amFolder.File("test.db"))
                                     .Rows("SELECT Name, Description, CreationDateTime, OwnerGroup, Owner FROM ObjectInfo"
                                           " WHERE ID = " + std::to_string(rxValue.GetDbId("ObjectInfo")));
        std::string alText;
        for (const auto& rlValue : alRows.amRows.at(0))
            alText += rlValue.value_or("NULL") + "|";
        return alText;
    };
    for (const auto& [rlName, rlValue] : alCases)
    {
        SCOPED_TRACE(rlName);
        // Two copies, because storing writes the ids into the object. Copies carry no ids, so both
        // become new rows.
        TPtMesswert alByMapper = rlValue;
        TPtMesswert alByInsert = rlValue;
        MapperOf(alByMapper)->Store();
        TPtMesswertSQL::StoreNew(alByInsert);
        const int alID = alByInsert.GetDbId("Measurement");
        // The mapper stored first, so the insert must get the very next id. This shows that both
        // ways draw their ids from one count, without gaps or collisions.
        ASSERT_EQ(alID, alByMapper.GetDbId("Measurement") + 1);
        EXPECT_EQ(alByInsert.GetDbId("ObjectInfo"), alByMapper.GetDbId("ObjectInfo") + 1);
        EXPECT_TRUE(alByInsert.GetIsStored());
        EXPECT_EQ(RowText(alID), RowText(alByMapper.GetDbId("Measurement")));
        EXPECT_EQ(InfoText(alByInsert), InfoText(alByMapper));
        // RowText leaves ObjectInfoID out, so the link to the right ObjectInfo row is checked
        // here.
        EXPECT_EQ(CommittedView(amFolder.File("test.db")).Scalar("SELECT ObjectInfoID FROM Measurement WHERE ID = " + std::to_string(alID)),
                  std::to_string(alByInsert.GetDbId("ObjectInfo")));
        // Besides forcing a read from the file, this means that the next case calls StoreNew on a
        // new connection and cannot rely on anything prepared on the closed one.
        Reopen();
        ExpectSameMeasurement(rlValue, Reloaded(alID));
    }
    // A value with its rows is written again through the mapper, in place.
    TPtMesswert alStored = alCases[0].second;
    TPtMesswertSQL::StoreNew(alStored);
    alStored.SetBezeichnung(String("renamed"));
    // Counted after the first store, so a second row from the next StoreNew would show as a
    // difference.
    const int alRows = Count("Measurement");
    TPtMesswertSQL::StoreNew(alStored);
    EXPECT_EQ(Count("Measurement"), alRows);
    EXPECT_EQ(Reloaded(alStored.GetDbId("Measurement")).GetBezeichnung().ToStdString(), "renamed");
}

TEST_F(MeasurementMapper, EachRowHasTheTextsOfItsOwnConditionsWhateverTheRowsBefore)
{
    // Conditions apart in one text each, more than a store remembers.
    const std::vector<MeasuringCondition> alConditions = {
        TestCondition("D50", TwoDeg, PolFilter, Pap, "Status E"), TestCondition("D65", TwoDeg, PolFilter, Pap, "Status E"),
        TestCondition("D65", TenDeg, PolFilter, Pap, "Status E"), TestCondition("D65", TenDeg, UVCutFilter, Pap, "Status E"),
        TestCondition("D65", TenDeg, UVCutFilter, Abs, "Status E"), TestCondition("D65", TenDeg, UVCutFilter, Abs),
    };
    std::vector<TPtMesswert> alValues;
    // Forth and back: every condition follows another one and itself.
    for (std::size_t n = 0; n < 2 * alConditions.size(); ++n)
    {
        // Runs through the six indexes and back: 0 1 2 3 4 5 5 4 3 2 1 0. For n = 6 it gives 12 -
        // 1 - 6 = 5, so the last condition is used twice in a row there, and for n = 11 it gives
        // 0.
        const std::size_t i = n < alConditions.size() ? n : 2 * alConditions.size() - 1 - n;
        TPtMesswert alValue;
        alValue.SetBezeichnung(String("value " + std::to_string(n)));
        alValue.SetMeasuringCondition(alConditions[i]);
        // The L*a*b* value gets the next condition in the list, with index 5 wrapping round to 0.
        // Each row thus holds two different conditions, and a text taken from the wrong one is
        // noticed.
        alValue.SetLab(LABVector(50.0f, 1.0f, -1.0f, alConditions[(i + 1) % alConditions.size()]));
        alValues.push_back(alValue);
    }
    // All twelve are stored before the connection changes, so whatever a store remembers from one
    // row is still there for the next.
    for (TPtMesswert& rlValue : alValues)
        TPtMesswertSQL::StoreNew(rlValue);
    Reopen();
    for (const TPtMesswert& rlValue : alValues)
    {
        SCOPED_TRACE(rlValue.GetBezeichnung().ToStdString());
        ExpectSameMeasurement(rlValue, Reloaded(rlValue.GetDbId("Measurement")));
    }
}

TEST_F(MeasurementMapper, StoringAgainRewritesTheSameRows)
{
    TPtMesswert alValue = SpectralValue("First");
    MapperOf(alValue)->Store();
    const int alID = alValue.GetDbId("Measurement");
    alValue.SetBezeichnung(String("Second"));
    // Drops the spectrum before the second store. The rewritten row must lose it too, or the
    // reloaded value would still be spectral.
    alValue.ClearValues();
    alValue.SetLab(LABVector(5.0f, 6.0f, 7.0f, TestCondition("D65", TenDeg, NoFilter)));
    MapperOf(alValue)->Store();

    EXPECT_EQ(alID, alValue.GetDbId("Measurement"));
    EXPECT_EQ(1, Count("Measurement"));
    EXPECT_EQ(1, Count("ObjectInfo"));
    Reopen();
    ExpectSameMeasurement(alValue, Reloaded(alID));
}

TEST_F(MeasurementMapper, DeletingRemovesTheValuesAndTheirObjectInfoRows)
{
    std::vector<TPtMesswert> alValues = {SpectralValue("a"), SpectralValue("b"), LabValue("c")};
    for (TPtMesswert& rlValue : alValues)
        MapperOf(rlValue)->Store();
    // Works on a list of ids and needs no object, hence the nullptr. The ids are joined with a
    // comma, for example "1,3" for the first and third of three rows.
    TPtMesswertSQL(nullptr).DeleteByIDs("ID", std::to_string(alValues[0].GetDbId("Measurement")) + ","
                                                  + std::to_string(alValues[2].GetDbId("Measurement")));
    EXPECT_EQ(1, Count("Measurement"));
    EXPECT_EQ(1, Count("ObjectInfo"));
    // Shows that the one left is the value not in the list, and that the ObjectInfo rows went with
    // their own measurements.
    EXPECT_EQ(1, Count("ObjectInfo", "Name = 'b'"));

    // The other way to delete, through the value itself, must clear both tables as well.
    EXPECT_EQ(PT_OK, alValues[1].Delete());
    EXPECT_EQ(0, Count("Measurement"));
    EXPECT_EQ(0, Count("ObjectInfo"));
}

TEST_F(MeasurementMapper, AListLoadReadsAllRowsAndLeavesValuesWithoutRow)
{
    std::vector<TPtMesswert> alStored = {SpectralValue("a"), LabValue("b"), SpectralValue("c")};
    for (TPtMesswert& rlValue : alStored)
        MapperOf(rlValue)->Store();
    Reopen();
    std::vector<TPtMesswert> alRead(4);
    // Ids are handed out in reverse order of storing: alRead[0] gets that of "c", alRead[2] that
    // of "a". Rows therefore have to be matched to objects by id, not by the order in which they
    // arrive.
    for (std::size_t i = 0; i < 3; ++i)
        alRead[i].SetDbId("Measurement", alStored[2 - i].GetDbId("Measurement"));
    // No row has this id. The value must keep its name and stay marked as not stored, and must not
    // keep the others from loading.
    alRead[3].SetDbId("Measurement", 999);
    alRead[3].SetBezeichnung(String("untouched"));
    // Holds pointers into alRead, which must not grow or shrink from here on.
    std::vector<objectId*> alList;
    for (TPtMesswert& rlValue : alRead)
        alList.push_back(&rlValue);
    TPtMesswertSQL(nullptr).LoadObjects(alList);

    for (std::size_t i = 0; i < 3; ++i)
        ExpectSameMeasurement(alStored[2 - i], alRead[i]);
    EXPECT_EQ(String("untouched"), alRead[3].GetBezeichnung());
    EXPECT_FALSE(alRead[3].GetIsStored());
}

TEST_F(MeasurementMapper, AnAddressMakesALoadedValue)
{
    TPtMesswert alValue = LabValue("By address");
    MapperOf(alValue)->Store();
    boost::shared_ptr<objectId> plLoaded = DB::Instance().Load(alValue.GetURL(), TPtMesswert::ClassID);
    boost::shared_ptr<TPtMesswert> plValue = boost::dynamic_pointer_cast<TPtMesswert>(plLoaded);
    // Guards the dereference below: the cast gives an empty pointer if nothing was loaded or the
    // object is of another class.
    ASSERT_TRUE(plValue);
    ExpectSameMeasurement(alValue, *plValue);
    // An address of the same form without a row behind it gives an empty pointer.
    EXPECT_FALSE(DB::Instance().Load("Measurement:4711", TPtMesswert::ClassID));
}

TEST_F(MeasurementMapper, ARowThatCannotBeReadFailsTheLoadInsteadOfGivingAHalfValue)
{
    TPtMesswert alValue = SpectralValue("Broken");
    MapperOf(alValue)->Store();
    // Puts an illuminant name into the row that the reader does not know, bypassing the mapper,
    // which would have no such condition to write.
    CommittedView(amFolder.File("test.db")).Execute("UPDATE Measurement SET Illuminant = 'X99'");
    TPtMesswert alTarget;
    alTarget.SetDbId("Measurement", alValue.GetDbId("Measurement"));
    EXPECT_NE(PT_OK, alTarget.Refresh());
    // The failure must also leave a report, so that it is not confined to the return code.
    EXPECT_TRUE(HasReport("\"Exception\" == 0"));

    CommittedView(amFolder.File("test.db")).Execute("DELETE FROM Measurement");
    // A row that is gone has its own code, PT_NOT_FOUND.
    EXPECT_EQ(PT_NOT_FOUND, alTarget.Refresh());
}
