/*
 * Checks that an OpenWindow keeps its values on the way into its database table and back,
 * comparing the object's getters with the raw texts of its row. StoredWindow writes a filled
 * object, Row and Committed() look at the table by SQL, and Mapper gives the operations that work
 * on lists. Several tests change or delete rows behind the object's back and then load again, one
 * object through Refresh or several through the mapper. What they fix is mainly how a load treats
 * missing rows, unreadable texts and objects without an id.
 */
#include "SettingsDatabase.h"

#include "domain/OpenWindow.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

namespace
{
using OpenWindowStoreTest = SettingsDatabaseTest;

// Series position, place and size are fixed, so a test that cares for one display or state still
// gets a full row. A failed Store is reported but does not stop the test, and the window is
// returned all the same.
boost::shared_ptr<OpenWindow> StoredWindow(int32_t axDisplay, WindowState axState = Normal)
{
    auto alWindow = boost::make_shared<OpenWindow>(axDisplay, 3);
    alWindow->SetPosition(Point(-4, -30));
    alWindow->SetSize(Size(500, 400));
    alWindow->SetWindowState(axState);
    EXPECT_EQ(alWindow->Store(), PT_OK);
    return alWindow;
}

// The id is asked for under the table's name, the same key that SetDbId gets before a Refresh.
int ID(const objectId& rxWindow)
{
    return rxWindow.GetDbId("OpenWindow");
}

std::string Row(const CommittedView& rxView, int axID)
{
    // Joining the columns lets one comparison cover the record. In SQL a NULL in one of them would
    // make the whole text NULL, so a match also shows that none is NULL.
    return rxView.Scalar("SELECT Display || '|' || SeriePos || '|' || WinSizeWidth || '|' || WinSizeHeight || '|' "
                         "|| WinPosX || '|' || WinPosY || '|' || WindowState FROM OpenWindow WHERE ID = "
                         + std::to_string(axID));
}

boost::shared_ptr<SQL> Mapper()
{
    // No object is bound to the mapper; the list operations get their ids or objects as arguments.
    return SQLFactory::Instance().CreateSQL(107, nullptr);
}
} // namespace

TEST_F(OpenWindowStoreTest, StoresTheRecordAsTextsAndReadsItBackEqual)
{
    auto alWindow = StoredWindow(16, Maximized);
    EXPECT_EQ(Row(Committed(), ID(*alWindow)), "16|3|500|400|-4|-30|Maximized");

    // The second object gets nothing but the id, so the values below must come from the row.
    OpenWindow alLoaded;
    alLoaded.SetDbId("OpenWindow", ID(*alWindow));
    ASSERT_EQ(alLoaded.Refresh(), PT_OK);
    EXPECT_EQ(alLoaded.GetDisplay(), 16);
    EXPECT_EQ(alLoaded.GetSeriePos(), 3);
    EXPECT_EQ(alLoaded.GetSize(), Size(500, 400));
    EXPECT_EQ(alLoaded.GetPosition(), Point(-4, -30));
    EXPECT_EQ(alLoaded.GetWindowState(), Maximized);
}

TEST_F(OpenWindowStoreTest, KindsAbove1000AreStoredAsZero)
{
    struct Case
    {
        int32_t amDisplay;
        int32_t amStored;
    };
    // The upper limit is inclusive: 1000 stays 1000 while 1001 becomes 0. The negative -1 becomes
    // 0 too.
    for (const Case& rlCase : {Case{1001, 0}, Case{1000, 1000}, Case{-1, 0}, Case{39, 39}})
    {
        auto alWindow = StoredWindow(rlCase.amDisplay);
        // The object is asked as well as the row, so both must answer 0 after a store with 1001.
        EXPECT_EQ(alWindow->GetDisplay(), rlCase.amStored);
        EXPECT_EQ(Committed().Scalar("SELECT Display FROM OpenWindow WHERE ID = " + std::to_string(ID(*alWindow))),
                  std::to_string(rlCase.amStored));
    }
}

TEST_F(OpenWindowStoreTest, ALoadOfADeletedRecordLeavesItAsItWas)
{
    auto alWindow = StoredWindow(11, Minimized);
    Committed().Execute("DELETE FROM OpenWindow;");
    // 12 was never stored, so finding it after the Refresh shows that the load wrote nothing.
    // PT_OK therefore does not tell a caller that a row was found.
    alWindow->SetDisplay(12);
    EXPECT_EQ(alWindow->Refresh(), PT_OK);
    EXPECT_EQ(alWindow->GetDisplay(), 12);
    EXPECT_EQ(alWindow->GetWindowState(), Minimized);
}

TEST_F(OpenWindowStoreTest, ExistingObjectsAreTheListedRowsLoaded)
{
    auto alGone = StoredWindow(5);
    auto alKept = StoredWindow(9, Maximized);
    Committed().Execute("DELETE FROM OpenWindow WHERE ID = " + std::to_string(ID(*alGone)) + ";");

    // Ids go in as one comma-separated text. An id without a row is left out of the result, so the
    // objects found cannot be matched to the ids by their position.
    auto alFound = Mapper()->GetExistingObjects(std::to_string(ID(*alGone)) + "," + std::to_string(ID(*alKept)));
    ASSERT_EQ(alFound.size(), 1u);
    auto& rlWindow = dynamic_cast<OpenWindow&>(*alFound[0]);
    EXPECT_EQ(ID(rlWindow), ID(*alKept));
    EXPECT_EQ(rlWindow.GetDisplay(), 9);
    EXPECT_EQ(rlWindow.GetWindowState(), Maximized);

    EXPECT_TRUE(Mapper()->GetExistingObjects("").empty());
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(OpenWindowStoreTest, BrokenTextsAreReadAsThePartsSay)
{
    auto alWindow = StoredWindow(16);
    struct Case
    {
        const char* pmUpdate;
        bool amLoads;
    };
    // The position is read leniently: 'abc' in WinPosX gives 0 and WinPosY keeps its -30. A
    // display that is no number, a negative series position or a state in the wrong case makes the
    // whole Refresh fail.
    const Case cgCases[] = {
        {"UPDATE OpenWindow SET WinPosX = 'abc';", true},
        {"UPDATE OpenWindow SET Display = 'abc';", false},
        {"UPDATE OpenWindow SET SeriePos = '-2';", false},
        {"UPDATE OpenWindow SET Display = '';", false},
        {"UPDATE OpenWindow SET WindowState = 'maximized';", false},
    };
    for (const Case& rlCase : cgCases)
    {
        // Puts back the columns that the cases damage. Without it the text left by one case would
        // make the next load fail for the wrong reason.
        Committed().Execute("UPDATE OpenWindow SET Display = '16', SeriePos = '3', WinPosX = '-4', "
                            "WindowState = 'Normal';");
        Committed().Execute(rlCase.pmUpdate);
        OpenWindow alLoaded(7, 7);
        alLoaded.SetDbId("OpenWindow", ID(*alWindow));
        EXPECT_EQ(alLoaded.Refresh() == PT_OK, rlCase.amLoads) << rlCase.pmUpdate;
        if (rlCase.amLoads)
        {
            EXPECT_EQ(alLoaded.GetPosition(), Point(0, -30));
        }
    }
}

TEST_F(OpenWindowStoreTest, ListLoadsOfRecordsWithoutIdsRunNoStatement)
{
    // SQLite cannot prepare a statement on a table that does not exist, so a needless query for
    // objects without an id would run into an error here.
    Committed().Execute("DROP TABLE OpenWindow;");
    std::vector<boost::shared_ptr<objectId>> alWindows = {boost::make_shared<OpenWindow>(3, 0),
                                                          boost::make_shared<OpenWindow>(4, 1)};
    EXPECT_NO_THROW(Mapper()->LoadObjects(alWindows));
    EXPECT_EQ(dynamic_cast<OpenWindow&>(*alWindows[1]).GetDisplay(), 4);
}
