// The About box: its hot spot, the credits page and the fade, the web
// button; and the measuring help box.

#include "tests/platform/util/ui/UiTest.h"

#include "app/Logo.h"
#include "app/MessHelpBox.h"
#include "platform/gui/Events.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/util/WebBrowser.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace
{
// The left Width() / 2 columns get (7, 99, 0) and the rest (200, 10, 255). The half is a whole
// number: at width 4, columns 0 and 1 have the first colour, 2 and 3 the second.
BitmapPixels TwoColours(const Size& rxSize)
{
    BitmapPixels alPixels(rxSize, Color::FromRgb8(200, 10, 255));
    for (long alX = 0; alX < rxSize.Width() / 2; ++alX)
        for (long alY = 0; alY < rxSize.Height(); ++alY)
            alPixels.SetPixel(alX, alY, Color::FromRgb8(7, 99, 0));
    return alPixels;
}

class AboutBoxTest : public UiTest
{
protected:
    // Both settings are process-wide. They are undone here, so also after an ASSERT that left the
    // test early; the opener refers to a local of the test body and must not outlive the test.
    ~AboutBoxTest() override
    {
        unsetenv("XRDP_SESSION");
        WebBrowser::SetOpener({});
    }
};
} // namespace

TEST_F(AboutBoxTest, TheBoxIsAsLargeAsItsPicture)
{
    Logo alLogo(nullptr);
    // The program's own logo picture, 760 x 320.
    EXPECT_EQ(alLogo.GetOutputSizePixel(), Size(760, 320));
    EXPECT_EQ(alLogo.GetOutputSizePixel(), alLogo.GetPicture().GetSizePixel());
    // A new picture sets the size of the box and of the control that shows it; being smaller than
    // the logo, it also shows that the box can shrink.
    alLogo.SetPicture(BitmapPixels(Size(120, 77), Color(COL_WHITE)));
    EXPECT_EQ(alLogo.GetOutputSizePixel(), Size(120, 77));
    EXPECT_EQ(alLogo.GetPictureControl().GetSizePixel(), Size(120, 77));
}

TEST_F(AboutBoxTest, TheHotSpotRunsTheCreditsAndAnyOtherClickCloses)
{
    // The first four points stand around (15, 15), which starts the credits further down: with one
    // coordinate at 15, a 10 or a 25 in the other is already outside the hot spot.
    for (Point alClick : {Point(15, 25), Point(25, 15), Point(10, 15), Point(15, 10), Point(300, 200)})
    {
        Logo alLogo(nullptr);
        // The picture hands the click on to the box.
        Later([&] { alLogo.GetPictureControl().MouseButtonDown(MouseEvent(alClick)); });
        // Execute blocks until the box closes, so the click has to be handed to Later beforehand.
        EXPECT_EQ(alLogo.Execute(), 1) << alClick.X() << "," << alClick.Y();
    }
    Logo alLogo(nullptr);
    alLogo.SetPicture(TwoColours(Size(60, 40)));
    // Held by value: a reference would follow the change, and the last check would compare the
    // picture with itself.
    const BitmapPixels alBefore = alLogo.GetPicture();
    // Both clicks come in one callback. The first must return with the box still running; the
    // second, at (40, 30) and outside the hot spot, ends it.
    Later([&] {
        alLogo.GetPictureControl().MouseButtonDown(MouseEvent(Point(15, 15)));
        EXPECT_TRUE(alLogo.IsInExecute());
        alLogo.GetPictureControl().MouseButtonDown(MouseEvent(Point(40, 30)));
    });
    EXPECT_EQ(alLogo.Execute(), 1);
    // The credits stay in the box's picture after it has closed.
    EXPECT_NE(alLogo.GetPicture().Rgb(), alBefore.Rgb());
}

TEST_F(AboutBoxTest, EveryFadeFrameIsTheTruncatedBlend)
{
    // From (200, 10, 255) and (7, 99, 0) to white and black.
    BitmapPixels alTo(Size(4, 1), Color(COL_WHITE));
    // The targets alternate white and black while the source changes colour after two pixels, so
    // four pixels cover each source colour against each target.
    alTo.SetPixel(1, 0, Color(COL_BLACK));
    alTo.SetPixel(3, 0, Color(COL_BLACK));
    const BitmapPixels alFrom = TwoColours(Size(4, 1));
    struct Case
    {
        int amFrame;
        Color amFirst, amSecond, amThird, amFourth;
    };
    // value = from * (10 - k) / 10 + to * k / 10, truncated as one sum.
    const Case cgCases[] = {
        {0, Color::FromRgb8(7, 99, 0), Color::FromRgb8(7, 99, 0), Color::FromRgb8(200, 10, 255), Color::FromRgb8(200, 10, 255)},
        {3, Color::FromRgb8(81, 145, 76), Color::FromRgb8(4, 69, 0), Color::FromRgb8(216, 83, 255), Color::FromRgb8(140, 7, 178)},
        {9, Color::FromRgb8(230, 239, 229), Color::FromRgb8(0, 9, 0), Color::FromRgb8(249, 230, 255), Color::FromRgb8(20, 1, 25)},
    };
    for (const Case& c : cgCases)
    {
        // Frame 3, first red value: (7 * 7 + 255 * 3) / 10 = 814 / 10 = 81, where two separate
        // truncations would give 4 + 76 = 80. Frame 9 makes 249 out of 2495 / 10, which rounding
        // would turn into 250.
        const BitmapPixels alFrame = Logo::FadeFrame(alFrom, alTo, c.amFrame);
        EXPECT_EQ(alFrame.GetPixel(0, 0), c.amFirst) << c.amFrame;
        EXPECT_EQ(alFrame.GetPixel(1, 0), c.amSecond) << c.amFrame;
        EXPECT_EQ(alFrame.GetPixel(2, 0), c.amThird) << c.amFrame;
        EXPECT_EQ(alFrame.GetPixel(3, 0), c.amFourth) << c.amFrame;
    }
}

TEST_F(AboutBoxTest, TheCreditsStartLowerOnATallPicture)
{
    struct Case
    {
        long amHeight;
        long amFirstY;
    };
    // The limit lies between these two heights: one pixel more moves the heading down by 50.
    for (const Case& c : {Case{300, 4}, Case{301, 54}})
    {
        RecordingDevice alDevice(Size(500, c.amHeight));
        // With each character 6 wide and 10 high, the expected positions can be computed: the line
        // step is 10 + 3 = 13.
        alDevice.SetFixedPitch(6, 10);
        Logo::DrawCredits(alDevice, Size(500, c.amHeight), {String(), String("Name one"), String(), String("Two")});
        const std::vector<DrawCall> alTexts = alDevice.GetCalls(DRAW_TEXT);
        // The heading and four lines; the two empty strings are drawn as texts as well.
        ASSERT_EQ(alTexts.size(), 5u);
        EXPECT_EQ(alTexts[0].amText, String("Developed by:"));
        EXPECT_EQ(alTexts[0].amLogical[0], Point((500 - 13 * 6) / 2, c.amFirstY));
        // Each line, empty ones too, moves down by the text height and 3; 4 more after the heading.
        const long alFirst = c.amFirstY + 13 + 4;
        // At height 300 the lines stand at 4 + 13 + 4 = 21, then 34, 47 and 60; at 301 they begin
        // at 71.
        for (size_t alLine = 1; alLine < alTexts.size(); ++alLine)
            EXPECT_EQ(alTexts[alLine].amLogical[0].Y(), alFirst + long(alLine - 1) * 13) << alLine;
        EXPECT_EQ(alTexts[2].amLogical[0].X(), (500 - 8 * 6) / 2);
    }
}

TEST_F(AboutBoxTest, TheWebButtonOpensTheHomePageExceptOnATerminalServer)
{
    std::vector<std::string> alOpened;
    // The opener records the command and starts no browser.
    WebBrowser::SetOpener([&](const std::vector<std::string>& rxArguments) {
        alOpened = rxArguments;
        return true;
    });
    {
        Logo alLogo(nullptr);
        EXPECT_FALSE(alLogo.GetWebButton().IsVisible());
        alLogo.PlaceControl(true, Point(560, 330));
        EXPECT_TRUE(alLogo.GetWebButton().IsVisible());
        EXPECT_EQ(alLogo.GetWebButton().GetPosPixel(), Point(560, 330));
        EXPECT_EQ(alLogo.GetWebButton().GetSizePixel(), Size(80, 20));
        EXPECT_EQ(alLogo.GetWebButton().GetText(), String("Home page"));
        // The picture is 320 high, so a button at y = 330 would lie below it; for the grabs it
        // moves inside.
        alLogo.PlaceControl(true, Point(380, 250));
        EXPECT_FALSE(GrabPicture(alLogo, "AboutBoxLogo").empty());
        alLogo.ShowCredits();
        EXPECT_FALSE(GrabPicture(alLogo, "AboutBox").empty());
        alLogo.GetWebButton().Click();
        EXPECT_EQ(alOpened, (std::vector<std::string>{"xdg-open", WebBrowser::GetURL(1).ToStdString()}));
    }
    // A remote desktop session, as the operating system tells it.
    setenv("XRDP_SESSION", "1", 1);
    // PlaceControl again asks for a visible button, but with the session variable set it stays
    // hidden.
    Logo alLogo(nullptr);
    alLogo.PlaceControl(true, Point(560, 330));
    EXPECT_FALSE(alLogo.GetWebButton().IsVisible());
}

TEST_F(AboutBoxTest, TheMeasuringHelpBoxShowsTwoLines)
{
    MessHelpBox alBox(nullptr);
    alBox.SetFirstLine(String("Place the instrument"));
    alBox.SetSecondLine(String("and press the button"));
    alBox.Show();
    Process();
    EXPECT_EQ(alBox.GetOutputSizePixel(), Size(200, 69));
    EXPECT_EQ(alBox.GetFirstLine().GetPosPixel(), Point(0, 3));
    // The lines are 14 apart but 16 high, so the second begins two pixels before the first ends at
    // 19.
    EXPECT_EQ(alBox.GetSecondLine().GetPosPixel(), Point(0, 17));
    EXPECT_EQ(alBox.GetFirstLine().GetSizePixel(), Size(alBox.GetOutputSizePixel().Width(), 16));
    EXPECT_EQ(alBox.GetSecondLine().GetText(), String("and press the button"));
    const std::string alGrab = GrabPicture(alBox, "MessHelpBox");
    ASSERT_FALSE(alGrab.empty());
    // Dark text pixels in both line bands.
    const QImage alImage(QString::fromStdString(alGrab));
    // Tells whether a pixel darker than grey 80 lies in the rows from axTop up to, but not
    // including, axBottom; the test against the image height keeps the access inside the picture.
    auto Inked = [&](int axTop, int axBottom) {
        for (int alY = axTop; alY < axBottom && alY < alImage.height(); ++alY)
            for (int alX = 0; alX < alImage.width(); ++alX)
                if (qGray(alImage.pixel(alX, alY)) < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(Inked(3, 17));
    EXPECT_TRUE(Inked(17, 33));
    // Each line centred: its ink leaves about as much room on the left as on the right.
    for (int alTop : {3, 17})
    {
        // The start values are crossed: without a dark pixel alRight stays -1, and ASSERT_GE fails
        // before margins are compared.
        int alLeft = alImage.width(), alRight = -1;
        for (int alY = alTop; alY < alTop + 14 && alY < alImage.height(); ++alY)
            for (int alX = 0; alX < alImage.width(); ++alX)
                if (qGray(alImage.pixel(alX, alY)) < 80)
                {
                    alLeft = std::min(alLeft, alX);
                    alRight = std::max(alRight, alX);
                }
        ASSERT_GE(alRight, alLeft) << alTop;
        // Ink from column 40 to 158 in an image 200 wide leaves 40 on the left and 200 - 1 - 158 =
        // 41 on the right.
        EXPECT_NEAR(alLeft, alImage.width() - 1 - alRight, 8) << alTop;
        // Text that fills the whole width would be balanced too, so a real margin is asked for.
        EXPECT_GT(alLeft, 10) << alTop;
    }
}
