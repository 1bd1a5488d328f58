// The copy of the screen chosen in the job menu's print submenu: the picture
// in the printed PDF shows the control panel and the display windows where
// the screen shows them.

#include "ChooseInMenu.h"
#include "InProcessStart.h"
#include "OpenQuickCompareJob.h"
#include "PrintedFiles.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/WindowImpl.h"
#include "tests/platform/gui/PdfInfo.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/JobMenuPopups.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A part of the main window as the screen shows it: where its frame lies in
// the main window's output area, and the frame's own picture.
struct ScreenPart
{
    // Names the part in the messages of a failed comparison.
    std::string amName;
    // In the coordinates of the main window's output area, which the printed picture is scaled to
    // later.
    QRect amPlace;
    // Null when the part has no frame; the test asserts that it is not.
    QImage amPicture;
};

// Takes place and picture in one go, so that they belong to the same state of the screen. A
// missing frame or main output gives an empty place and a null picture instead of a crash.
ScreenPart PartOnScreen(const std::string& rxName, const Window* pxWindow, QWidget* pxMainOutput)
{
    QWidget* plFrame = guiqt::FrameOf(pxWindow);
    if (!plFrame || !pxMainOutput)
        return {rxName, QRect(), QImage()};
    // mapTo needs the main output to be an ancestor of the frame. The picture is brought to the
    // same pixel format as the one read from the PDF.
    return {rxName, QRect(plFrame->mapTo(pxMainOutput, QPoint(0, 0)), plFrame->size()),
            plFrame->grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// Means over 8 by 8 pixels even out the small differences that scaling and compression leave in
// single pixels.
constexpr int cgBlock = 8;

// The mean colour of each block of cgBlock pixels square of the area, row by row.
std::vector<QColor> BlockMeans(const QImage& rxImage, const QRect& rxArea)
{
    std::vector<QColor> alMeans;
    // QRect's bottom() and right() are the last pixel inside, hence the + 1. Blocks that do not
    // fit whole are left out: an area 20 wide and 17 high gives 2 by 2 blocks. The area must lie
    // inside the image.
    for (int y = rxArea.top(); y + cgBlock <= rxArea.bottom() + 1; y += cgBlock)
        for (int x = rxArea.left(); x + cgBlock <= rxArea.right() + 1; x += cgBlock)
        {
            long r = 0, g = 0, b = 0;
            for (int dy = 0; dy < cgBlock; ++dy)
                for (int dx = 0; dx < cgBlock; ++dx)
                {
                    const QRgb alPixel = rxImage.pixel(x + dx, y + dy);
                    r += qRed(alPixel);
                    g += qGreen(alPixel);
                    b += qBlue(alPixel);
                }
            const int n = cgBlock * cgBlock;
            // The integer division rounds down, for both pictures alike.
            alMeans.emplace_back(int(r / n), int(g / n), int(b / n));
        }
    return alMeans;
}

// The distance between the darkest and the lightest block in grey. One colour gives 0; an empty
// list gives 0 - 255 = -255, which fails the test's lower limit too.
int Spread(const std::vector<QColor>& rxMeans)
{
    int alLow = 255, alHigh = 0;
    for (const QColor& rlMean : rxMeans)
    {
        alLow = std::min(alLow, qGray(rlMean.rgb()));
        alHigh = std::max(alHigh, qGray(rlMean.rgb()));
    }
    return alHigh - alLow;
}

// The mean over the blocks of the largest channel difference.
double MeanDifference(const std::vector<QColor>& rxA, const std::vector<QColor>& rxB)
{
    // Lists that cannot be compared get the largest possible difference, so they fail the limit
    // instead of passing as equal.
    if (rxA.empty() || rxA.size() != rxB.size())
        return 255.0;
    double alSum = 0.0;
    // Two blocks with channel differences (2, 5, 1) and (1, 0, 3) count 5 and 3, a mean of 4.
    for (size_t i = 0; i < rxA.size(); ++i)
        alSum += std::max({std::abs(rxA[i].red() - rxB[i].red()), std::abs(rxA[i].green() - rxB[i].green()),
                           std::abs(rxA[i].blue() - rxB[i].blue())});
    return alSum / double(rxA.size());
}

// The largest picture in the PDF, as pdfimages writes it out.
QImage LargestPicture(const fs::path& rxPdf, const fs::path& rxWork)
{
    fs::create_directories(rxWork);
    int alStatus = 0;
    // The last argument is a prefix: pdfimages adds a number and the ending for each picture. If
    // it writes none, the loop below finds nothing and a null image is answered.
    CommandOutput("pdfimages -png '" + rxPdf.string() + "' '" + (rxWork / "picture").string() + "' 2>&1", alStatus);
    QImage alLargest;
    for (const auto& rlEntry : fs::directory_iterator(rxWork))
    {
        QImage alImage(QString::fromStdString(rlEntry.path().string()));
        // Widened before the multiplication, so that a large picture cannot overflow int. The null
        // image at the start has area 0, so the first readable picture replaces it.
        if (!alImage.isNull() && qint64(alImage.width()) * alImage.height() > qint64(alLargest.width()) * alLargest.height())
            alLargest = alImage;
    }
    return alLargest.convertToFormat(QImage::Format_RGB32);
}
} // namespace

// One step opens the job, the next records the parts and starts the menu choice, and a third
// collects the printed files once the choice is done. The picture is compared after the program
// has ended.
TEST_F(InProcessStart, TheScreenCopyPrintsThePanelAndTheDisplayWindows)
{
    if (std::system("command -v pdfimages >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfimages is not installed";
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    MenuChoice alChoice;
    std::vector<ScreenPart> alParts;
    QSize alMainSize;
    std::vector<fs::path> alBefore, alAfter;
    // The parts are grabbed from the screen, so both windows of the two-series job must be listed
    // and their frames visible first.
    const auto lWindowsShown = [&] {
        const auto& rlWindows = GetWindowList().GetWindows();
        return alApp.GetMainMenu() && GetControlPanel() && rlWindows.size() == 2 &&
               std::all_of(rlWindows.begin(), rlWindows.end(), [](const boost::shared_ptr<MyMDIWindow>& rxWindow) {
                   return rxWindow && guiqt::FrameOf(rxWindow.get())->isVisible();
               });
    };
    RunWithCommands(
        alApp,
        {[&] {
             // Installed before the job opens, so that boxes from then on are recorded. No answer
             // is set, because none is expected.
             plBoxes = ScriptedBoxRunner::InstallNew();
             alApp.GetModel().SetQuickCompareJob(JobWithOneWindowPerSerie(2));
         },
         {lWindowsShown,
          [&] {
              QWidget* plMain = guiqt::OutputOf(alApp.GetMainWindow());
              alMainSize = plMain->size();
              // Taken before the menu is opened, so that it does not lie over the parts.
              alParts = {PartOnScreen("the control panel", GetControlPanel(), plMain)};
              for (const boost::shared_ptr<MyMDIWindow>& rlWindow : GetWindowList().GetWindows())
                  alParts.push_back(PartOnScreen("display window " + std::to_string(alParts.size()), rlWindow.get(), plMain));
              alBefore = PrintedFiles(amBase);
              AuftragMenu& rlJobMenu = alApp.GetMainMenu()->GetAuftragMenu();
              // The choice is made later and reports through alChoice, so the files cannot be read
              // in this step; the next one waits for amDone.
              ChooseInSubmenuLater(alApp, rlJobMenu, rlJobMenu.GetDruckenMenu(), DruckenMenu::ScreenCopy, ChosenBy::Mouse,
                                   alChoice);
          }},
         {[&] { return alChoice.amDone; }, [&] { alAfter = PrintedFiles(amBase); }},
         [&] { alApp.GetModel().SetQuickCompareJob({}); }},
        amBase);

    ASSERT_TRUE(alChoice.amChosen);
    std::vector<fs::path> alNew;
    // set_difference needs both lists sorted; what remains are the files this run printed.
    std::set_difference(alAfter.begin(), alAfter.end(), alBefore.begin(), alBefore.end(), std::back_inserter(alNew));
    ASSERT_EQ(alNew.size(), 1u);
    ExpectPdfPages(alNew[0].string(), 1);
    // With TW_KEEP_PRINTS set to an existing folder, the PDF is kept there for a look by eye,
    // replacing the copy of an earlier run.
    if (const char* plKeep = std::getenv("TW_KEEP_PRINTS"))
        fs::copy_file(alNew[0], fs::path(plKeep) / "screen-copy.pdf", fs::copy_options::overwrite_existing);

    QImage alPicture = LargestPicture(alNew[0], amBase / "pictures");
    ASSERT_FALSE(alPicture.isNull()) << "the PDF holds no picture";
    // The printed picture may have another size but must keep the proportions: 1600 by 1200 fits a
    // window of 800 by 600, both 1.333.
    EXPECT_NEAR(double(alPicture.width()) / alPicture.height(), double(alMainSize.width()) / alMainSize.height(), 0.01);
    // Brought to the window's size, so that each part's place applies to it directly. Ignoring the
    // aspect ratio distorts little, as it was compared just before.
    alPicture = alPicture.scaled(alMainSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(alParts.size(), 3u);
    for (const ScreenPart& rlPart : alParts)
    {
        SCOPED_TRACE(rlPart.amName);
        ASSERT_FALSE(rlPart.amPicture.isNull());
        // Also the condition for reading the pixels of that area from the scaled picture.
        ASSERT_TRUE(QRect(QPoint(0, 0), alMainSize).contains(rlPart.amPlace)) << "the part lies on the main window";
        const std::vector<QColor> alShown = BlockMeans(rlPart.amPicture, rlPart.amPicture.rect());
        // A flat part would be found in a flat picture too.
        ASSERT_GT(Spread(alShown), 40) << "the part shows more than one colour";
        // The PDF keeps the picture as JPEG, which moves a block's mean by a unit or two.
        const std::vector<QColor> alPrinted = BlockMeans(alPicture, rlPart.amPlace);
        // The limit of 6 leaves room for compression and scaling. If the two areas differ in their
        // number of blocks, the difference is 255 and fails.
        EXPECT_LT(MeanDifference(alShown, alPrinted), 6.0) << "the printed picture shows the part where the screen does";
    }
    ASSERT_TRUE(plBoxes);
    EXPECT_TRUE(plBoxes->ShownTexts().empty());
}
