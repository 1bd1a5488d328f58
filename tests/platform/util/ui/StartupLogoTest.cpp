#include "platform/util/ui/StartupLogo.h"

#include "platform/gui/BitmapTable.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

namespace
{
const Color cgMagenta = Color::FromRgb8(255, 0, 255);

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
    EXPECT_EQ(PlaceLogoIcons(Point(725, 260), 1, {w, w, w}),
              (std::vector<Point>{Point(727 - 3 * w, 260), Point(727 - 2 * w, 260), Point(727 - w, 260)}));
    EXPECT_EQ(PlaceLogoIcons(Point(725, 260), 0, {w, 20}), (std::vector<Point>{Point(727, 260), Point(727 + w, 260)}));
    EXPECT_TRUE(PlaceLogoIcons(Point(725, 260), 1, {}).empty());
}

TEST(LogoIcons, TheColourOfPixelOneOneLetsTheLogoThrough)
{
    BitmapPixels alLogo(Size(40, 40), Color::FromRgb8(0, 0, 200));
    const Color alRed = Color::FromRgb8(200, 0, 0);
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
    const long alFirst = alPicture.Width() - 18 - 48;
    EXPECT_EQ(alShown.GetPixel(alFirst, alPicture.Height() - 40), Color::FromRgb8(200, 0, 0));
    EXPECT_EQ(alShown.GetPixel(alFirst + 24, alPicture.Height() - 40), Color::FromRgb8(0, 160, 0));
    EXPECT_EQ(alLogo.GetTextBox().GetPosPixel(), Point(alPicture.Width() - 20 - 201, alPicture.Height() - 30));
    EXPECT_EQ(alLogo.GetProgressText(), String("Setting up the printer..."));
    EXPECT_TRUE(Grab(alLogo, "startup-logo"));
}
