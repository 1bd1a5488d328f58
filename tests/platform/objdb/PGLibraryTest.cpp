/*
 * Checks that the PostgreSQL client library is loaded only when it is needed, and that a library
 * that does not serve is reported by name. The first test runs in a process of its own, which
 * looks at its loaded objects before and after using a database file and answers by exit code. The
 * second passes library names to CheckPGLibrary and compares the error text.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGLibrary.h"
#include "platform/objdb/RecordSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <link.h>
#include <string>

namespace
{
// Whether an object of the process is the server's client library.
bool IsPGLibraryLoaded()
{
    bool alFound = false;
    dl_iterate_phdr(
        [](dl_phdr_info* pxInfo, std::size_t, void* pxFound) {
            const std::string alName = std::filesystem::path(pxInfo->dlpi_name).filename().string();
            // Comparing the beginning only lets any version suffix match, such as libpq.so.5.
            if (alName.rfind("libpq.so", 0) == 0)
                *static_cast<bool*>(pxFound) = true;
            // A value other than 0 would end the walk over the loaded objects.
            return 0;
        },
        &alFound);
    return alFound;
}

[[noreturn]] void Exit(int axCode, const char* pxWhy)
{
    // _Exit runs no destructors or exit handlers, so nothing can change the code on the way out.
    std::fputs(pxWhy, stderr);
    std::_Exit(axCode);
}

// Opens and uses a database file in a fresh process, then loads the client
// library: the process exits 0 when only the load brought it in.
[[noreturn]] void UseADatabaseFileThenLoad()
{
    if (IsPGLibraryLoaded())
        Exit(3, "the client library was loaded at the start\n");
    {
        TempFolder alFolder;
        DBServer::Open(alFolder.File("tintward.db"));
        DBServer::ExecuteSQLNoResult("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Name TEXT)", false);
        RecordSet alNew = DBServer::CreateEmptyRecordSet("Probe");
        alNew.AddNew();
        alNew.SetValue("Name", "one");
        alNew.Update();
        RecordSet alRead = DBServer::ExecuteSQL("SELECT Name FROM Probe WHERE ID = ?", "", {alNew.GetNewID()});
        if (!alRead.MoveFirst() || alRead.GetValue("Name") != "one")
            Exit(4, "the row was not stored\n");
        DBServer::Close();
    }
    if (IsPGLibraryLoaded())
        Exit(1, "a database file loaded the client library\n");
    // The cross-check: if the library were not seen even now, its absence above would prove
    // nothing.
    LoadPGLibrary();
    if (!IsPGLibraryLoaded())
        Exit(2, "the loaded client library is not seen\n");
    std::_Exit(0);
}

TEST(PGLibraryDeathTest, ADatabaseFileIsUsedWithoutTheServersClientLibrary)
{
    // A process of its own: other tests of this program connect to servers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UseADatabaseFileThenLoad(), ::testing::ExitedWithCode(0), "");
}

TEST(PGLibrary, ALibraryThatDoesNotServeIsAConnectionFailureNamingIt)
{
    struct Case
    {
        std::string amName;
        std::string amText; // "" loads
    };
    // The second name cannot be loaded at all. The third loads but lacks the needed functions,
    // which the message lists.
    const Case cgCases[] = {
        {cgPGLibraryName, ""},
        {"libtw-absent.so.9",
         "Cannot connect to the database server: the client library libtw-absent.so.9 cannot be loaded: "},
        {"libsqlite3.so.0", "Cannot connect to the database server: the client library libsqlite3.so.0 lacks the "
                            "functions PQclear, PQconnectdbParams, "},
    };
    for (const Case& rlCase : cgCases)
    {
        std::string alText;
        try
        {
            CheckPGLibrary(rlCase.amName);
        }
        catch (const DBServerException& rlError)
        {
            alText = rlError.what();
        }
        if (rlCase.amText.empty())
            EXPECT_EQ(alText, "") << rlCase.amName;
        else
            EXPECT_EQ(alText.substr(0, rlCase.amText.size()), rlCase.amText) << rlCase.amName;
    }
}
} // namespace
