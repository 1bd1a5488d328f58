// The presets file: names, coordinates, missing parts, broken and foreign
// files, the kept copy of a file that did not load, the shipped defaults.

#include "ModelFixture.h"

#include "domain/OpenWindow.h"
#include "model/PresetCollection.h"
#include "platform/util/UserConfig.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// The parent folder is created first because an output stream does not create directories. The
// stream is a temporary that closes at the end of its statement, so a Load that follows sees the
// whole text. Binary mode writes the bytes unchanged, which the exact comparisons with ReadAll
// need.
void WriteAll(const std::string& rxPath, const std::string& rxText)
{
    std::filesystem::create_directories(std::filesystem::path(rxPath).parent_path());
    std::ofstream(rxPath, std::ios::binary) << rxText;
}

// Window i gets display 10 + i and y 12 + i, so a test can tell the windows apart: two windows
// give displays 10 and 11 at y 12 and 13. The x of -5 puts a negative coordinate into each stored
// window.
boost::shared_ptr<Preset> MakePreset(const char* pxName, int axSerieWindows)
{
    boost::shared_ptr<Preset> plPreset = boost::make_shared<Preset>();
    plPreset->SetName(String(pxName));
    plPreset->AddJobViewSetting(JobViewSetting(5, 1));
    for (int i = 0; i < axSerieWindows; ++i)
        plPreset->AddSerieViewSetting(SerieViewSetting(uint32_t(10 + i), Point(-5, 12 + i), Size(300, 200)));
    return plPreset;
}

class PresetFileTest : public ModelTest
{
protected:
    PresetCollection amCollection{"TintWardenPresets.xml"};

    // Returns text that Store really wrote, so the tests damage genuine output instead of a
    // handwritten imitation. The three presets also stay in the collection, so the counts checked
    // afterwards hold only because Load replaces the list instead of adding to it.
    std::string ThreePresetsFile()
    {
        for (const char* pxName : {"one", "two", "three"})
            amCollection.GetPresets().push_back(MakePreset(pxName, 2));
        amCollection.Store();
        return ReadAll(amCollection.GetFilePath());
    }
};

TEST_F(PresetFileTest, ThePathIsInTheUserSettingsFolder)
{
    EXPECT_EQ(amCollection.GetFilePath(), amFolder.File("config") + "/TintWard/TintWardenPresets.xml");
}

TEST_F(PresetFileTest, WhatIsStoredLoadsAgain)
{
    // This preset has neither a job-mode nor a series-mode window, so both lists must come back
    // empty rather than with some default entry.
    boost::shared_ptr<Preset> plEmpty = boost::make_shared<Preset>();
    plEmpty->SetName(String("a;b"));
    amCollection.GetPresets().push_back(plEmpty);
    amCollection.GetPresets().push_back(MakePreset("windows", 2));
    amCollection.Store();
    amCollection.Load();
    ASSERT_EQ(amCollection.GetPresets().size(), 2u);
    const Preset& rlEmpty = *amCollection.GetPresets()[0];
    // The semicolon does not survive: "a;b" comes back as "a b".
    EXPECT_EQ(rlEmpty.GetName(), String("a b"));
    EXPECT_TRUE(rlEmpty.GetJobViewSettings().empty());
    EXPECT_TRUE(rlEmpty.GetSerieViewSettings().empty());
    const Preset& rlWindows = *amCollection.GetPresets()[1];
    ASSERT_EQ(rlWindows.GetJobViewSettings().size(), 1u);
    EXPECT_EQ(rlWindows.GetJobViewSettings()[0].GetDisplay(), 5u);
    EXPECT_EQ(rlWindows.GetJobViewSettings()[0].GetArrangement(), 1u);
    ASSERT_EQ(rlWindows.GetSerieViewSettings().size(), 2u);
    // Index 1 is the second window of MakePreset: display 10 + 1 = 11 and y 12 + 1 = 13.
    EXPECT_EQ(rlWindows.GetSerieViewSettings()[1].GetDisplay(), 11u);
    EXPECT_EQ(rlWindows.GetSerieViewSettings()[1].GetPosition(), Point(-5, 13));
    EXPECT_EQ(rlWindows.GetSerieViewSettings()[1].GetSize(), Size(300, 200));
}

TEST_F(PresetFileTest, ANegativeCoordinateIsWrittenAsItsUnsigned32BitForm)
{
    amCollection.GetPresets().push_back(MakePreset("neg", 1));
    amCollection.Store();
    const std::string alPath = amCollection.GetFilePath();
    const std::string alText = ReadAll(alPath);
    // -5 as an unsigned 32-bit number is 4294967296 - 5 = 4294967291.
    EXPECT_NE(alText.find("<X>4294967291</X>"), std::string::npos) << alText;
    EXPECT_NE(alText.find("<Y>12</Y>"), std::string::npos);
    // Well-formed for an independent parser, with the element order of the format.
    const std::string alCommand = "xmllint --noout --xpath 'string(/Document/Preset/SerieMode/Window/Point/X)' '" +
                                  alPath + "' > '" + amFolder.File("x.txt") + "' 2>&1";
    // Needs xmllint on the machine; without it the shell returns a nonzero status and the test
    // stops here.
    ASSERT_EQ(std::system(alCommand.c_str()), 0);
    // The value has ten digits, so the cut drops the line end that xmllint prints after it.
    EXPECT_EQ(ReadAll(amFolder.File("x.txt")).substr(0, 10), "4294967291");
    const size_t alName = alText.find("<Name>"), alJob = alText.find("<JobMode>"), alSerie = alText.find("<SerieMode>");
    EXPECT_LT(alName, alJob);
    EXPECT_LT(alJob, alSerie);
}

TEST_F(PresetFileTest, AWindowWithoutSizeGetsNoSize)
{
    std::string alText = ThreePresetsFile();
    const size_t alBegin = alText.find("<Size>");
    // The 7 is the length of "</Size>", so the erased range takes in the closing tag. Only the
    // first window of the first preset loses its size.
    const size_t alEnd = alText.find("</Size>", alBegin) + 7;
    alText.erase(alBegin, alEnd - alBegin);
    WriteAll(amCollection.GetFilePath(), alText);
    amCollection.Load();
    ASSERT_EQ(amCollection.GetPresets().size(), 3u);
    EXPECT_EQ(amCollection.GetPresets()[0]->GetSerieViewSettings()[0].GetSize(), Size(0, 0));
    EXPECT_EQ(amCollection.GetPresets()[0]->GetSerieViewSettings()[1].GetSize(), Size(300, 200));
}

TEST_F(PresetFileTest, AFileCutInTheThirdPresetKeepsTheFirstTwoAndIsKeptAsBackup)
{
    const std::string alText = ThreePresetsFile();
    // "<Name>three" is 11 characters and "</Name>" 7 more, so the cut falls 2 characters after the
    // complete name. The third preset thus has a name but no end, and must still be dropped.
    const std::string alCut = alText.substr(0, alText.find("<Name>three") + 20);
    WriteAll(amCollection.GetFilePath(), alCut);
    amCollection.Load();
    ASSERT_EQ(amCollection.GetPresets().size(), 2u);
    EXPECT_EQ(amCollection.GetPresets()[1]->GetName(), String("two"));
    amCollection.Store();
    // The backup must equal the damaged text byte for byte, since Store has just replaced the
    // original with only the two presets that could be read.
    EXPECT_EQ(ReadAll(amCollection.GetFilePath() + ".bak"), alCut);
    amCollection.Load();
    EXPECT_EQ(amCollection.GetPresets().size(), 2u);
}

TEST_F(PresetFileTest, AnOddValueEndsTheReadingThere)
{
    std::string alText = ThreePresetsFile();
    const size_t alThird = alText.find("<Name>three");
    // The search starts at the third name, so the first two presets stay intact and must be the
    // ones that survive.
    alText.replace(alText.find("<ID>", alThird), 6, "<ID>x");
    WriteAll(amCollection.GetFilePath(), alText);
    amCollection.Load();
    EXPECT_EQ(amCollection.GetPresets().size(), 2u);
}

TEST_F(PresetFileTest, ForeignAndUnsafeFilesGiveNoPresets)
{
    // Well formed, but the document name is not the one the presets file carries.
    const std::string alForeign = "<Document name=\"Other\" application=\"x\" applicationVersion=\"1\" version=\"1\">"
                                  "<Preset><Name>p</Name></Preset></Document>";
    // Here the document name is right, so the document type declaration with its external entity
    // is what sets this text apart.
    const std::string alDoctype = "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                  "<Document name=\"TintWardenPreset\"><Preset><Name>&e;</Name></Preset></Document>";
    for (const std::string& rlText : {alForeign, alDoctype, std::string("not xml at all")})
    {
        WriteAll(amCollection.GetFilePath(), rlText);
        // A preset already in memory shows that a refused file empties the list instead of leaving
        // the old entries.
        amCollection.GetPresets().push_back(MakePreset("old", 0));
        amCollection.Load();
        EXPECT_TRUE(amCollection.GetPresets().empty()) << rlText;
        amCollection.Store();
        // Each round refuses another text, so the backup must be replaced each time and not kept
        // from the first round.
        EXPECT_EQ(ReadAll(amCollection.GetFilePath() + ".bak"), rlText);
    }
}

TEST_F(PresetFileTest, AMissingFileGivesNoPresetsAndNoBackup)
{
    amCollection.Load();
    EXPECT_TRUE(amCollection.GetPresets().empty());
    amCollection.Store();
    // A missing file is not a failed load, so there is nothing to keep.
    EXPECT_FALSE(std::filesystem::exists(amCollection.GetFilePath() + ".bak"));
    amCollection.Load();
    EXPECT_TRUE(amCollection.GetPresets().empty());
}

TEST_F(PresetFileTest, TheDefaultPresetIsTheFirstOfItsName)
{
    amCollection.GetPresets().push_back(MakePreset("same", 1));
    amCollection.GetPresets().push_back(MakePreset("same", 2));
    EXPECT_FALSE(amCollection.GetDefaultPreset());
    amCollection.SetDefaultPreset(amCollection.GetPresets()[1]);
    // The default is remembered by name, not by object. Setting the second "same" therefore yields
    // the first one, and the pointer comparison tells them apart.
    EXPECT_EQ(amCollection.GetDefaultPreset(), amCollection.GetPresets()[0]);
    // A remembered name that no preset bears gives a null pointer, not some other preset.
    UserConfig::Instance()->WriteKey(String("Settings"), String("DefaultPreset"), String("gone"));
    EXPECT_FALSE(amCollection.GetDefaultPreset());
}

TEST_F(PresetFileTest, ANamelessPresetOfAnOlderFileGetsANameOfItsOwnAndCanBeTheDefault)
{
    for (const char* pxName : {"", "preset 1", "x", ""})
        amCollection.GetPresets().push_back(MakePreset(pxName, 1));
    amCollection.Store();
    amCollection.Load();
    ASSERT_EQ(amCollection.GetPresets().size(), 4u);
    std::vector<std::string> alNames;
    for (const auto& plPreset : amCollection.GetPresets())
        alNames.push_back(plPreset->GetName().ToStdString());
    // A nameless preset takes the lowest free number, and names further down the list count as
    // taken. The first one skips "preset 1", which stands after it, and becomes "preset 2"; the
    // last one becomes "preset 3".
    EXPECT_EQ(alNames, (std::vector<std::string>{"preset 2", "preset 1", "x", "preset 3"}));
    amCollection.SetDefaultPreset(amCollection.GetPresets()[3]);
    // This works only because the generated names differ, as the default is looked up by name.
    EXPECT_EQ(amCollection.GetDefaultPreset(), amCollection.GetPresets()[3]);
}

TEST_F(PresetFileTest, TheShippedDefaultsAreCopiedOnceAndLoad)
{
    const std::string alDefaults = TestPaths::Source("resources/DefaultPresets.xml");
    pmModel->LoadPresets(alDefaults);
    EXPECT_EQ(pmModel->GetPresets().GetPresets().size(), 2u);
    EXPECT_EQ(ReadAll(pmModel->GetPresets().GetFilePath()), ReadAll(alDefaults));
    pmModel->GetPresets().GetPresets().pop_back();
    pmModel->GetPresets().Store();
    // The user's file now exists with one preset. A second copy of the defaults would bring the
    // count back to 2.
    pmModel->LoadPresets(alDefaults);
    EXPECT_EQ(pmModel->GetPresets().GetPresets().size(), 1u);
}

TEST(PresetCopy, ACopySharesNoRecord)
{
    Preset alPreset;
    alPreset.GetJobOpenWindows().push_back(CreateOpenWindow(3, 0));
    Preset alCopy(alPreset);
    ASSERT_EQ(alCopy.GetJobOpenWindows().size(), 1u);
    // The copy must hold records of its own: with shared pointers merely copied, the 7 set below
    // would also appear in the original.
    EXPECT_NE(alCopy.GetJobOpenWindows()[0], alPreset.GetJobOpenWindows()[0]);
    alCopy.GetJobOpenWindows()[0]->SetDisplay(7);
    EXPECT_EQ(alPreset.GetJobOpenWindows()[0]->GetDisplay(), 3);
}
} // namespace
