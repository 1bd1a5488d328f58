/*
 * Shows a start-up window: a picture with plugin icons painted into it and a small text control
 * laid over it. The constructor settles the picture first, from the dialog's own bitmap or a
 * Logo.bmp beside the program, then fits the window to it and draws the icons into its pixels.
 * Drawing the plugins also sets amTextX and amTextPlacement, from which ShowProgressText works out
 * where its box lies. Progress calls leave the pixels alone and replace just the text control's
 * bitmap.
 */
#include "platform/util/ui/StartupLogo.h"

#include "platform/gui/Application.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/ui/WindowPlacer.h"

#include <boost/make_shared.hpp>

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace
{
const Size cgTextBox(200, 20);

Bitmap PixelBitmap(const BitmapPixels& rxPixels)
{
    return Bitmap(boost::make_shared<const BitmapPixels>(rxPixels));
}
} // namespace

std::vector<Bitmap> PluginList::GetBitmaps() const
{
    std::vector<Bitmap> alBitmaps;
    for (const PluginEntry& rlEntry : amEntries)
        alBitmaps.push_back(rlEntry.amBitmap);
    return alBitmaps;
}

// With alignment 1 the widths are taken off first, so the row ends at origin x + 2: origin x 300
// with widths 16 and 24 gives 302 - 40 = 262, then 278. Other alignments start at x + 2. The
// result has one point per width, in the same order.
std::vector<Point> PlaceLogoIcons(const Point& rxOrigin, long axAlignment, const std::vector<long>& rxWidths)
{
    Point alAt(rxOrigin.X() + 2, rxOrigin.Y());
    if (axAlignment == 1)
        for (long alWidth : rxWidths)
            alAt.X() -= alWidth;
    std::vector<Point> alPlaces;
    for (long alWidth : rxWidths)
    {
        alPlaces.push_back(alAt);
        alAt.X() += alWidth;
    }
    return alPlaces;
}

void DrawIconOnLogo(BitmapPixels& rxLogo, const BitmapPixels& rxIcon, const Point& rxAt, bool axTransparent)
{
    const Size alSize = rxIcon.GetSizePixel();
    const Color alKey = rxIcon.GetPixel(1, 1);
    for (long alY = 0; alY < alSize.Height(); ++alY)
        for (long alX = 0; alX < alSize.Width(); ++alX)
        {
            const Color alPixel = rxIcon.GetPixel(alX, alY);
            if (!axTransparent || !(alPixel == alKey))
                rxLogo.SetPixel(rxAt.X() + alX, rxAt.Y() + alY, alPixel);
        }
}

// Placement 0 puts the box at y 20 starting at axTextX; otherwise it ends just left of axTextX
// near the bottom: x 300 on a picture 200 high gives (99, 170).
Rectangle GetLogoTextBox(long axTextX, long axPlacement, long axPictureHeight)
{
    const Point alAt = axPlacement == 0 ? Point(axTextX, 20) : Point(axTextX - 201, axPictureHeight - 30);
    return Rectangle(alAt, cgTextBox);
}

StartupLogo::StartupLogo(Window* pxParent, const boost::shared_ptr<PluginList>& rxPlugins)
    : ModelessDialogSTARTUPLOGO(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this), amTextBox(this, 0)
{
    amPicture = BitmapTable::GetPixels(amFixedBitmap1.GetBitmap());
    LoadLogoBitmap();
    const Size alPicture = amPicture.GetSizePixel();
    const Size alOutput = GetOutputSizePixel();
    const Size alWindow = GetSizePixel();
    // The outer size grows by what the picture exceeds the output area, so the frame keeps its
    // share: window 410, output 400, picture 500 gives 510.
    SetSizePixel(Size(alWindow.Width() + alPicture.Width() - alOutput.Width(),
                      alWindow.Height() + alPicture.Height() - alOutput.Height()));
    SetOutputSizePixel(alPicture);
    amFixedBitmap1.SetPosSizePixel(Point(0, 0), alPicture);
    if (rxPlugins)
        DrawPlugins(*rxPlugins);
    // The picture is made a pixmap once, icons and all.
    amFixedBitmap1.SetBitmap(PixelBitmap(amPicture));
    WindowPlacer(pxParent, *this, WINDOWPLACER_LOGO);
    ToTop();
}

StartupLogo::~StartupLogo() = default;

void StartupLogo::LoadLogoBitmap()
{
    char alPath[1024];
    // readlink adds no terminating zero, so the length is needed to build the string. A result
    // that fills the buffer may be cut off and is refused like an error, leaving amPicture as it
    // was.
    const ssize_t alLength = readlink("/proc/self/exe", alPath, sizeof(alPath));
    if (alLength <= 0 || alLength >= ssize_t(sizeof(alPath)))
        return;
    const std::filesystem::path alFile =
        std::filesystem::path(std::string(alPath, size_t(alLength))).parent_path() / "Logo.bmp";
    BitmapPixels alPixels = BitmapTable::GetPixels(Bitmap(alFile.string()));
    if (alPixels.GetSizePixel().Width() > 0)
        amPicture = std::move(alPixels);
}

void StartupLogo::DrawPlugins(const PluginList& rxPlugins)
{
    amTextX = int16_t(rxPlugins.GetOrigin().X());
    amTextPlacement = rxPlugins.GetAlignment();
    std::vector<BitmapPixels> alIcons;
    std::vector<long> alWidths;
    for (const Bitmap& rlBitmap : rxPlugins.GetBitmaps())
    {
        alIcons.push_back(BitmapTable::GetPixels(rlBitmap));
        alWidths.push_back(alIcons.back().GetSizePixel().Width());
    }
    const std::vector<Point> alPlaces = PlaceLogoIcons(rxPlugins.GetOrigin(), amTextPlacement, alWidths);
    for (size_t alI = 0; alI < alIcons.size(); ++alI)
        DrawIconOnLogo(amPicture, alIcons[alI], alPlaces[alI], true);
}

void StartupLogo::ShowProgressText(const String& rxText)
{
    amText = rxText;
    const Rectangle alBox = GetLogoTextBox(amTextX, amTextPlacement, amPicture.GetSizePixel().Height());
    // The device first gets the piece of logo behind the box, by drawing the logo shifted by the
    // box's corner, so earlier text does not show through.
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(cgTextBox);
    // The logo's own bitmap: its pixels are converted for drawing once, not at every step.
    alDevice.DrawBitmap(Point(-alBox.Left(), -alBox.Top()), amPicture.GetSizePixel(), amFixedBitmap1.GetBitmap());
    alDevice.ChangePen(Pen(Color(0, 0, 0), 1));
    // Our logo is dark: the text is light on it.
    Font alFont = alDevice.GetFont();
    alFont.ChangeColor(Color(COL_WHITE));
    alDevice.ChangeFont(alFont);
    // Right-aligned at the bottom: a text 150 wide starts at x 50, and one wider than 200 at a
    // negative x, losing its beginning.
    alDevice.DrawText(Point(cgTextBox.Width() - alDevice.GetTextWidth(rxText), cgTextBox.Height() - alDevice.GetTextHeight()),
                      rxText);
    amTextBox.SetPosSizePixel(alBox.TopLeft(), cgTextBox);
    amTextBox.SetBitmap(alDevice.GetBitmap(Point(0, 0), cgTextBox));
    amTextBox.Show();
    amTextBox.ToTop();
    // Pending events, painting among them, get ten turns here, so other handlers may run before
    // this method returns.
    for (int alI = 0; alI < 10; ++alI)
        Application::Reschedule();
}

BitmapPixels StartupLogo::GetPicture() const
{
    return amPicture;
}
