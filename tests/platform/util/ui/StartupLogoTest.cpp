/*
 * Checks where the start-up logo puts plugin icons and its text box, how icons let the picture
 * through, and which picture sets the window's size. The placing and drawing functions are tested
 * on bare coordinates and pixels, then real windows are compared with the same sums. The last test
 * plays two parts: the parent copies the running program into a folder with a Logo.bmp and starts
 * the copy, which enters the same test, sees an environment variable, and prints its window's size
 * and colour into a pipe for the parent to compare.
 */
#include "platform/util/ui/StartupLogo.h"

#include "platform/gui/BitmapTable.h"
#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <QColor>
#include <QImage>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const Color cgMagenta = Color::FromRgb8(255, 0, 255);

// Pixel (1,1) sets the transparent colour. The second magenta pixel at (5,5) shows that the colour
// is left out elsewhere in the icon too.
Bitmap Icon(long axWidth, const Color& rxColor)
{
    auto alPixels = boost::make_shared<BitmapPixels>(Size(axWidth, 12), rxColor);
    alPixels->SetPixel(1, 1, cgMagenta);
    alPixels->SetPixel(5, 5, cgMagenta);
    return Bitmap(boost::shared_ptr<const BitmapPixels>(alPixels));
}

class StartupLogoTest : public UiTest
{
};
} // namespace

TEST(LogoIcons, RightAlignedEndAtTheOriginAndOthersStartThere)
{
    const long w = 30;
    // The row is laid out from 725 + 2 = 727. Right-aligned icons of 30 start at 637, 667 and 697,
    // so the last one ends at 727. Otherwise the first starts at 727 and the next at 757.
    EXPECT_EQ(PlaceLogoIcons(Point(725, 260), 1, {w, w, w}),
              (std::vector<Point>{Point(727 - 3 * w, 260), Point(727 - 2 * w, 260), Point(727 - w, 260)}));
    EXPECT_EQ(PlaceLogoIcons(Point(725, 260), 0, {w, 20}), (std::vector<Point>{Point(727, 260), Point(727 + w, 260)}));
    EXPECT_TRUE(PlaceLogoIcons(Point(725, 260), 1, {}).empty());
}

TEST(LogoIcons, TheColourOfPixelOneOneLetsTheLogoThrough)
{
    BitmapPixels alLogo(Size(40, 40), Color::FromRgb8(0, 0, 200));
    const Color alRed = Color::FromRgb8(200, 0, 0);
    // A copy, because the bitmap hands out its pixels as const and one of them is changed below.
    BitmapPixels alIcon = *Icon(10, alRed).GetPixels();
    alIcon.SetPixel(2, 2, Color::FromRgb8(254, 0, 255)); // near magenta is drawn
    DrawIconOnLogo(alLogo, alIcon, Point(10, 10), true);
    EXPECT_EQ(alLogo.GetPixel(11, 11), Color::FromRgb8(0, 0, 200));
    EXPECT_EQ(alLogo.GetPixel(15, 15), Color::FromRgb8(0, 0, 200));
    EXPECT_EQ(alLogo.GetPixel(10, 10), alRed);
    EXPECT_EQ(alLogo.GetPixel(12, 12), Color::FromRgb8(254, 0, 255));
    EXPECT_EQ(alLogo.GetPixel(9, 10), Color::FromRgb8(0, 0, 200)) << "outside the icon";

    DrawIconOnLogo(alLogo, alIcon, Point(10, 10), false);
    EXPECT_EQ(alLogo.GetPixel(11, 11), cgMagenta);
}

TEST(LogoIcons, TheTextBoxStandsTopLeftOrUnderTheIconRow)
{
    EXPECT_EQ(GetLogoTextBox(20, 0, 300), Rectangle(Point(20, 20), Size(200, 20)));
    // Right-aligned, the box starts 201 left of the origin, 725 - 201 = 524, and 30 above the
    // lower edge, 300 - 30 = 270.
    EXPECT_EQ(GetLogoTextBox(725, 1, 300), Rectangle(Point(524, 270), Size(200, 20)));
}

TEST_F(StartupLogoTest, ShowsThePictureTheIconsAndTheStepText)
{
    const Size alPicture = BitmapTable::GetSizePixel(Bitmap(std::string("logo.bmp")));
    ASSERT_GT(alPicture.Width(), 0);

    StartupLogo alPlain(nullptr, {});
    EXPECT_EQ(alPlain.GetOutputSizePixel(), alPicture);
    alPlain.ShowProgressText(String("Connecting to the database..."));
    EXPECT_EQ(alPlain.GetTextBox().GetPosPixel(), Point(20, 20));
    EXPECT_EQ(alPlain.GetTextBox().GetSizePixel(), Size(200, 20));

    auto alList = boost::make_shared<PluginList>(Point(alPicture.Width() - 20, alPicture.Height() - 40), 1);
    alList->Add({"CxF", Icon(24, Color::FromRgb8(200, 0, 0))});
    alList->Add({"Veranto", Icon(24, Color::FromRgb8(0, 160, 0))});
    StartupLogo alLogo(nullptr, alList);
    alLogo.Show();
    alLogo.ShowProgressText(String("Setting up the printer..."));
    const BitmapPixels alShown = alLogo.GetPicture();
    // The origin is 20 from the right edge and the row ends 2 beyond it, hence 18. Two icons of 24
    // take up the other 48.
    const long alFirst = alPicture.Width() - 18 - 48;
    EXPECT_EQ(alShown.GetPixel(alFirst, alPicture.Height() - 40), Color::FromRgb8(200, 0, 0));
    EXPECT_EQ(alShown.GetPixel(alFirst + 24, alPicture.Height() - 40), Color::FromRgb8(0, 160, 0));
    EXPECT_EQ(alLogo.GetTextBox().GetPosPixel(), Point(alPicture.Width() - 20 - 201, alPicture.Height() - 30));
    EXPECT_EQ(alLogo.GetProgressText(), String("Setting up the printer..."));
    EXPECT_TRUE(Grab(alLogo, "startup-logo"));
}

namespace
{
// The run beside a "Logo.bmp": a copy of this test program in a folder of
// its own, where only this test runs and tells what the logo window took.
const char* const cgBesideRun = "TW_LOGO_BESIDE_RUN";

// Returns what the copy wrote to standard output. The exit status is not passed on: a failed pipe
// or start gives an empty text, in which NumberAfter finds nothing.
std::string RunCopyBeside(const std::filesystem::path& rxProgram)
{
    // Everything the child needs is made before the fork.
    std::string alProgram = rxProgram.string(), alFilter = "--gtest_filter=StartupLogoBeside.*";
    char* alArgv[] = {alProgram.data(), alFilter.data(), nullptr};
    std::vector<std::string> alVariables{std::string(cgBesideRun) + "=1", "QT_QPA_PLATFORM=offscreen"};
    // An inherited platform setting is left out, so that the offscreen one is the only entry of
    // that name.
    for (char** plVariable = environ; *plVariable; ++plVariable)
        if (std::string_view(*plVariable).rfind("QT_QPA_PLATFORM=", 0) != 0)
            alVariables.emplace_back(*plVariable);
    // The pointers are collected only once the vector is full, since growing it could move the
    // strings they point into.
    std::vector<char*> alEnvironment;
    for (std::string& rlVariable : alVariables)
        alEnvironment.push_back(rlVariable.data());
    alEnvironment.push_back(nullptr);
    int alPipe[2];
    if (::pipe(alPipe) != 0)
        return {};
    const pid_t alChild = ::fork();
    // Between fork and execve the child makes system calls only. Allocating memory there could
    // hang on a lock that another thread held during the fork.
    if (alChild == 0)
    {
        ::dup2(alPipe[1], 1);
        ::close(alPipe[0]);
        ::execve(alProgram.c_str(), alArgv, alEnvironment.data());
        ::_exit(127);
    }
    ::close(alPipe[1]);
    // The parent has closed its own writing end, otherwise read would never report the end.
    // Reading everything before waitpid keeps the child from blocking on a full pipe.
    std::string alOut;
    char alBuffer[4096];
    for (ssize_t n; (n = ::read(alPipe[0], alBuffer, sizeof(alBuffer))) > 0;)
        alOut.append(alBuffer, size_t(n));
    ::close(alPipe[0]);
    int alStatus = 0;
    ::waitpid(alChild, &alStatus, 0);
    return alOut;
}

// The number after the word in the text, read locale-free; -1 without.
long NumberAfter(const std::string& rxText, const std::string& rxWord)
{
    const size_t alAt = rxText.find(rxWord + " ");
    if (alAt == std::string::npos)
        return -1;
    long alValue = -1;
    const char* plStart = rxText.data() + alAt + rxWord.size() + 1;
    // Without digits from_chars leaves the value alone, so the result is -1 in that case too.
    // "width 437" gives 437.
    std::from_chars(plStart, rxText.data() + rxText.size(), alValue);
    return alValue;
}
} // namespace

// A "Logo.bmp" beside the program, of another size than the resource
// picture, is the picture: the window's output takes its size.
TEST(StartupLogoBeside, ALogoBesideTheProgramIsShownInItsOwnSize)
{
    guiqt::EnsureQtApplication();
    // The copy's branch: it reports and returns, so it never starts a further copy.
    if (std::getenv(cgBesideRun))
    {
        StartupLogo alLogo(nullptr, {});
        const Size alSize = alLogo.GetOutputSizePixel();
        const Color alPixel = alLogo.GetPicture().GetPixel(5, 5);
        // The channels are wider than 8 bits. The shift brings them back to the 0 to 255 scale of
        // the fill colour.
        std::cout << "width " << alSize.Width() << " height " << alSize.Height() << " red "
                  << (alPixel.GetRed() >> 8) << " blue " << (alPixel.GetBlue() >> 8) << std::endl;
        return;
    }
    const Size alResource = StartupLogo(nullptr, {}).GetOutputSizePixel();
    // Both measures differ from the resource's, so neither can match by accident: 400 x 300 would
    // become 437 x 153.
    const Size alOwn(alResource.Width() + 37, alResource.Height() / 2 + 3);
    TempDir alFolder;
    const std::filesystem::path alProgram = alFolder.Path() / "tintward";
    // This path leads to the running program itself. The copy is needed because the picture is
    // looked for beside the program.
    std::filesystem::copy_file("/proc/self/exe", alProgram);
    std::filesystem::permissions(alProgram, std::filesystem::perms::owner_all);
    QImage alImage(int(alOwn.Width()), int(alOwn.Height()), QImage::Format_RGB32);
    alImage.fill(QColor(10, 20, 230));
    ASSERT_TRUE(alImage.save(QString::fromStdString(alFolder / "Logo.bmp"), "BMP"));

    const std::string alOut = RunCopyBeside(alProgram);
    EXPECT_EQ(NumberAfter(alOut, "width"), alOwn.Width()) << alOut;
    EXPECT_EQ(NumberAfter(alOut, "height"), alOwn.Height()) << alOut;
    EXPECT_EQ(NumberAfter(alOut, "red"), 10) << "the file's picture, not the resource";
    EXPECT_EQ(NumberAfter(alOut, "blue"), 230);
}
