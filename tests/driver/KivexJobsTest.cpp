#include "tests/driver/KivexFixture.h"

#include <fstream>

namespace
{
std::string Fixture(const std::string& rxName)
{
    return std::string(TW_TEST_DATA) + "/driver/" + rxName;
}

// One command a line.
std::vector<std::string> CommandList(const std::string& rxName)
{
    std::ifstream alFile(Fixture(rxName));
    std::vector<std::string> alLines;
    for (std::string alLine; std::getline(alFile, alLine);)
        alLines.push_back(alLine);
    return alLines;
}
} // namespace

class KivexJobs : public KivexFixture
{
protected:
    void Connect()
    {
        ASSERT_TRUE(Load()) << ::dlerror();
        ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
        ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
        amEngine.ClearLog();
    }
    int Add(const std::string& rxPath) { return Fn<int(const char*)>("AddJob")(rxPath.c_str()); }
};

TEST_F(KivexJobs, ALibraryOfThreeStandards)
{
    Connect();
    ASSERT_EQ(Add(Fixture("three-standards.qjf")), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Commands(), CommandList("three-standards.commands"));
}

TEST_F(KivexJobs, AJobTemplateWithTwoPatches)
{
    Connect();
    ASSERT_EQ(Add(Fixture("template-two-patches.qjf")), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Commands(), CommandList("template-two-patches.commands"));
}
