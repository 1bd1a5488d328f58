// Bitmaps composed for a window's background.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/BitmapTable.h"
#include "platform/util/ui/TORVELBitmap.h"
#include "platform/util/ui/TransparentBitmap.h"

#include <boost/make_shared.hpp>

namespace
{
// Stands for "transparent" in the sample, so no pixel that should stay visible may have this
// colour.
const Color cgKey = Color::FromRgb8(255, 0, 255);
const Color cgInk = Color::FromRgb8(10, 20, 30);
const Color cgBase = Color::FromRgb8(200, 200, 200);

// A 4 x 3 bitmap in the key colour with one ink pixel at (1, 1).
Bitmap Sample()
{
    BitmapPixels alPixels(Size(4, 3), cgKey);
    alPixels.SetPixel(1, 1, cgInk);
    return Bitmap(boost::make_shared<const BitmapPixels>(alPixels));
}

class BitmapsTest : public UiTest
{
};
} // namespace

TEST_F(BitmapsTest, TheKeyColourBecomesTheWindowsBackground)
{
    Window alWindow(nullptr);
    alWindow.ChangeBackgroundBrush(Brush(Color::FromRgb8(1, 2, 3)));
    TransparentBitmap alBitmap(Sample(), alWindow, Point(0, 0), Point(0, 0));
    const BitmapPixels alPixels = BitmapTable::GetPixels(alBitmap);
    // Two opposite corners hold the key colour and take the window's brush, while the ink pixel
    // between them is kept.
    EXPECT_EQ(alPixels.GetPixel(0, 0), Color::FromRgb8(1, 2, 3));
    EXPECT_EQ(alPixels.GetPixel(3, 2), Color::FromRgb8(1, 2, 3));
    EXPECT_EQ(alPixels.GetPixel(1, 1), cgInk);
    // An empty source is allowed and gives an empty result.
    EXPECT_TRUE(TransparentBitmap(Bitmap(), alWindow, Point(0, 0), Point(0, 0)).IsEmpty());
}

TEST_F(BitmapsTest, AnOverlayLeavesOutItsKeyColour)
{
    TORVELBitmap alBitmap(Bitmap(boost::make_shared<const BitmapPixels>(BitmapPixels(Size(6, 6), cgBase))));
    // Placed at (2, 2), the sample covers x from 2 to 5 and y from 2 to 4. Its ink pixel (1, 1)
    // lands on (3, 3), and its key-coloured corners on (2, 2) and (5, 4), where the base must show
    // through.
    alBitmap.AddTransparentOverlay(Sample(), Point(0, 0), Point(2, 2));
    const BitmapPixels alPixels = BitmapTable::GetPixels(alBitmap);
    EXPECT_EQ(alPixels.GetPixel(3, 3), cgInk);
    EXPECT_EQ(alPixels.GetPixel(2, 2), cgBase);
    EXPECT_EQ(alPixels.GetPixel(5, 4), cgBase);
    // The base-coloured pixel at (0, 0) takes the new colour; the ink laid over the base does not.
    alBitmap.SetTransparent(Color::FromRgb8(9, 9, 9));
    EXPECT_EQ(BitmapTable::GetPixels(alBitmap).GetPixel(0, 0), Color::FromRgb8(9, 9, 9));
    EXPECT_EQ(BitmapTable::GetPixels(alBitmap).GetPixel(3, 3), cgInk);
}

// Pixels are converted once while they live: a keyed copy leaves the picture
// as it was, and new pixels (freed ones' memory used again) show themselves.
TEST_F(BitmapsTest, PixelsDrawnAgainShowTheirOwnPicture)
{
    const Bitmap alSample = Sample();
    // The keyed image is asked for first on purpose: if it changed or replaced the stored picture,
    // the plain image read next would no longer show the key colour. The mask drops the alpha
    // byte, and 0x0A141E is the ink's 10, 20, 30.
    EXPECT_EQ(qAlpha(guiqt::ImageOf(alSample, true).pixel(0, 0)), 0);
    EXPECT_EQ(guiqt::ImageOf(alSample).pixel(0, 0) & 0xFFFFFFu, 0xFF00FFu);
    EXPECT_EQ(guiqt::ImageOf(alSample).pixel(1, 1) & 0xFFFFFFu, 0x0A141Eu);
    // Each round frees its pixels at the end, so the next ones may get the same address. An image
    // remembered by address alone would then show the grey of an earlier round. The greys run from
    // 0 to 190, so neighbouring rounds always differ.
    for (int i = 0; i < 20; ++i)
    {
        const std::uint8_t alGrey = std::uint8_t(i * 10);
        const Bitmap alBitmap(boost::make_shared<const BitmapPixels>(Size(4, 3), Color::FromRgb8(alGrey, alGrey, alGrey)));
        ASSERT_EQ(qRed(guiqt::ImageOf(alBitmap).pixel(2, 2)), alGrey) << i;
    }
}
