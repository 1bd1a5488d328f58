// tintward-users where the program's settings or log, or the name its
// folders' write probe once took, are a FIFO, a folder or a link to a
// device: it answers at once, on the defaults or, without the settings that
// name its database, refusing, and leaves the node as it was.

#include "tests/support/OtherNodes.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// "tintward-users --data-dir <site> list".
ToolRun ListUsers(const fs::path& rxSite)
{
    return RunUsersTool(rxSite, {"list"}, "", rxSite);
}
} // namespace

TEST(UsersToolOwnFiles, NodesThatAreNoRegularFileNeitherHoldTheToolNorAreReplaced)
{
    const fs::path alBase = fs::temp_directory_path() / ("tw-users-nodes-" + std::to_string(getpid()));
    fs::remove_all(alBase);
    const struct
    {
        const char* pmFolder;
        const char* pmName;
        bool amRefused;
    } cgFiles[] = {{"config", "tintward.ini", true}, {"data", "tintward.log", false}, {"data", ".write-test", false}};
    int alSite = 0;
    for (const auto& rlFile : cgFiles)
        for (OtherNodes::Kind alKind : OtherNodes::cgAll)
        {
            SCOPED_TRACE(std::string(rlFile.pmName) + " as " + OtherNodes::Name(alKind));
            const fs::path alSiteFolder = alBase / ("site" + std::to_string(++alSite));
            const fs::path alNode = alSiteFolder / rlFile.pmFolder / rlFile.pmName;
            ASSERT_TRUE(OtherNodes::Make(alNode, alKind));
            const ToolRun alAnswer = ListUsers(alSiteFolder);
            EXPECT_TRUE(alAnswer.amEnded) << "it answers";
            if (rlFile.amRefused)
            {
                EXPECT_EQ(alAnswer.amCode, 1);
                EXPECT_EQ(alAnswer.amErr, "tintward-users: The settings file " + alNode.string() +
                                              " cannot be read: not a regular file.\n");
            }
            else
            {
                EXPECT_EQ(alAnswer.amCode, 0);
                EXPECT_NE(alAnswer.amOut.find("Access control is inactive"), std::string::npos) << alAnswer.amOut;
            }
            EXPECT_TRUE(OtherNodes::StillAsMade(alNode, alKind));
        }
    fs::remove_all(alBase);
}
