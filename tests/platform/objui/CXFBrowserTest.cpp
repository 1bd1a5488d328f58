// The CxF browser: the objects of a file, one a line with the details of the
// selected one, and files that cannot be read shown with the reason.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/FileDialog.h"
#include "platform/objui/CXFBrowser.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/TestPaths.h"

#include <QApplication>

namespace
{
std::string Fixture(const std::string& rxName)
{
    return TestPaths::Fixture("cxf3/") + rxName;
}

class CXFBrowserTest : public UiTest
{
protected:
    CXFBrowserTest() { pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; }); }
    ~CXFBrowserTest() override
    {
        BoxRunner::Install({});
        FileDialogRunner::Install({});
    }

    // Runs the browser on the file; axLook sees its window, which is then closed.
    bool BrowseAndLook(const std::string& rxPath, std::function<void(CXFBrowserDialog&)> axLook)
    {
        bool alSeen = false;
        Later([&] {
            auto* plDialog = dynamic_cast<CXFBrowserDialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
            ASSERT_NE(plDialog, nullptr);
            alSeen = true;
            axLook(*plDialog);
            plDialog->EndDialog(RET_OK);
        });
        const bool alShown = CXFBrowser::GetDefaultCXFBrowser()->Browse(nullptr, rxPath);
        EXPECT_EQ(alShown, alSeen);
        return alShown;
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};
} // namespace

TEST_F(CXFBrowserTest, LinesAndDetailsNameTheValuesOfEachObject)
{
    const boost::shared_ptr<CxF3Object> plLab = CxF3Object::CreateCxFObject("lab1");
    plLab->SetName("Signal red");
    plLab->SetObjectType(CxF3ObjectReference);
    plLab->AddColorCIELab({50.0, 60.125, -30.5}, "spec_lab", "");
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(3);
    alTolerance.SetV(1.5f, 2, 1, 0, 0, 0);
    plLab->AddTolerance(alTolerance, "spec_lab");
    plLab->AddLoadNote("ReflectanceSpectrum: too narrow");

    const boost::shared_ptr<CxF3Object> plSpectrum = CxF3Object::CreateCxFObject("trial7");
    plSpectrum->SetObjectType(CxF3ObjectSample);
    plSpectrum->SetInfo("second press run");
    std::vector<double> alValues(36, 0.5);
    alValues[0] = 0.0123;
    plSpectrum->AddReflectanceSpectrum(alValues, "spec_r", "");

    const boost::shared_ptr<CxF3Object> plEmpty = CxF3Object::CreateCxFObject("paper");
    plEmpty->SetName("Paper");
    plEmpty->SetObjectType(CxF3ObjectSubstrate);

    EXPECT_EQ(CXFBrowser::ObjectLine(*plLab), String("Signal red  (Reference)  L*a*b* 50.00 / 60.13 / -30.50"));
    // Without a name the identifier stands for it.
    EXPECT_EQ(CXFBrowser::ObjectLine(*plSpectrum), String("trial7  (Sample)  Spectrum (36 values)"));
    EXPECT_EQ(CXFBrowser::ObjectLine(*plEmpty), String("Paper  (Substrate)  No colour values"));

    const std::string alLab = CXFBrowser::ObjectDetails(*plLab).ToStdString();
    for (const char* plPart : {"Name: Signal red\n", "Id: lab1\n", "Kind: Reference\n",
                               "L*a*b* 50.00 / 60.13 / -30.50  [spec_lab]\n", "Tolerance: CMC l:c dE: 1.50 (l:c 2.00:1.00)\n",
                               "Not taken: ReflectanceSpectrum: too narrow\n"})
        EXPECT_NE(alLab.find(plPart), std::string::npos) << plPart << " in\n" << alLab;
    const std::string alSpectrum = CXFBrowser::ObjectDetails(*plSpectrum).ToStdString();
    for (const char* plPart : {"Information: second press run\n", "Spectrum (36 values)  [spec_r]\n",
                               "  0.0123 0.5000 0.5000"})
        EXPECT_NE(alSpectrum.find(plPart), std::string::npos) << plPart << " in\n" << alSpectrum;
}

TEST_F(CXFBrowserTest, APublishedFileShowsEveryObjectAndTheSelectedOnesDetails)
{
    const bool alShown = BrowseAndLook(Fixture("geometry_edge_cases.cxf"), [](CXFBrowserDialog& rxDialog) {
        ListBox& rlObjects = rxDialog.GetObjects();
        ASSERT_EQ(rlObjects.GetEntryCount(), 5);
        EXPECT_EQ(rlObjects.GetEntry(0), String("MultiAngle Sample  (Reference)  L*a*b* 50.00 / 0.00 / 0.00"));
        EXPECT_NE(rlObjects.GetEntry(4).ToStdString().find("Emissive Mode Sample"), std::string::npos);
        EXPECT_EQ(rlObjects.GetSelectEntryPos(), 0);
        EXPECT_NE(rxDialog.GetDetails().GetText().ToStdString().find("Id: multiangle1"), std::string::npos);
        rlObjects.SelectEntryPos(3);
        rxDialog.SelectHdl(nullptr);
        EXPECT_NE(rxDialog.GetDetails().GetText().ToStdString().find("Id: sphere1"), std::string::npos);
        GrabPicture(rxDialog, "cxf-browser");
    });
    EXPECT_TRUE(alShown);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(CXFBrowserTest, AFileThatCannotBeReadShowsWhyAndNoWindow)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "other.xml", "<?xml version=\"1.0\"?><Palette/>");
    const struct
    {
        std::string amPath;
        const char* amText;
    } alCases[] = {
        {alDir / "other.xml", "is no CxF3 document"},
        {Fixture("bad/doctype.cxf"), "cannot be read"},
        {Fixture("bad/truncated.cxf"), "cannot be read"},
        {alDir / "missing.cxf", "cannot be read"},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amPath);
        pmBoxes->Expect(RET_OK);
        Later([] {
            if (auto* plDialog = dynamic_cast<CXFBrowserDialog*>(guiqt::WindowOf(QApplication::activeModalWidget())))
            {
                ADD_FAILURE() << "a browser window";
                plDialog->EndDialog(RET_OK);
            }
        });
        EXPECT_FALSE(CXFBrowser::GetDefaultCXFBrowser()->Browse(nullptr, rlCase.amPath));
        Process();
        ASSERT_FALSE(pmBoxes->ShownTexts().empty());
        const std::string alText = pmBoxes->ShownTexts().back();
        EXPECT_NE(alText.find(rlCase.amText), std::string::npos) << alText;
        EXPECT_NE(alText.find(rlCase.amPath), std::string::npos) << alText;
    }
    EXPECT_TRUE(pmBoxes->AllAnswered());
}

TEST_F(CXFBrowserTest, TheFileIsAskedForFirstAndACancelShowsNothing)
{
    const boost::shared_ptr<ScriptedFileDialogRunner> plFiles = ScriptedFileDialogRunner::InstallNew();
    plFiles->Expect(std::nullopt);
    CXFBrowser::GetDefaultCXFBrowser()->Execute(nullptr);
    ASSERT_EQ(plFiles->Shown().size(), 1u);
    EXPECT_FALSE(plFiles->Shown()[0].IsSave());
    EXPECT_EQ(plFiles->Shown()[0].amFilters.at(0).second, "*.cxf");
    EXPECT_TRUE(pmBoxes->Shown().empty());

    plFiles->Expect(Fixture("geometry_edge_cases.cxf"));
    bool alSeen = false;
    Later([&] {
        if (auto* plDialog = dynamic_cast<CXFBrowserDialog*>(guiqt::WindowOf(QApplication::activeModalWidget())))
        {
            alSeen = plDialog->GetObjects().GetEntryCount() == 5;
            plDialog->EndDialog(RET_OK);
        }
    });
    CXFBrowser::GetDefaultCXFBrowser()->Execute(nullptr);
    EXPECT_TRUE(alSeen);
}
