/*
 * Shows the about box: a picture that fills the dialog, an optional web button and a hidden
 * credits page. Clicks on the picture are handed to the dialog, which either fades in the credits
 * or closes. The picture on display is kept in amCurrent; ShowCredits draws the credits into an
 * off-screen page of the same size and blends towards it frame by frame.
 */
#include "app/Logo.h"

#include "app/MyApp.h"

#include "platform/gui/AppFonts.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/Events.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/OSInfo.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WebBrowser.h"
#include "platform/util/ui/WindowPlacer.h"

#include <boost/make_shared.hpp>

namespace
{
// Centred on the device; y moves down by the text's height and 3.
void DrawCenteredLine(OutputDevice& rxDevice, const String& rxText, long& rxY)
{
    const Size alText = rxDevice.GetTextSize(rxText);
    const long alX = (rxDevice.GetOutputSize().Width() - alText.Width()) / 2;
    rxDevice.DrawText(Point(alX, rxY), rxText);
    rxY += alText.Height() + 3;
}
} // namespace

std::vector<String> AppCredits()
{
    return {String(), String("The TintWard team"), String("Colour science and instrument driver"), String(),
            String("With thanks to the testers and users")};
}

std::vector<String> MyApp::GetCredits() const
{
    return AppCredits();
}

MyFixedBitmap::MyFixedBitmap(Window* pxParent, const ResId& rxId) : FixedBitmap(pxParent, rxId) {}

// The picture covers the dialog and would otherwise swallow the click. The position is passed on
// relative to the picture.
void MyFixedBitmap::MouseButtonDown(const MouseEvent& rxEvent)
{
    if (Window* plParent = GetParent())
        plParent->MouseButtonDown(rxEvent);
}

Logo::Logo(Window* pxParent, const std::vector<String>& rxCredits)
    : ModalDialog(pxParent, ResId(RESOURCE_ID)), RegisterTopWindow(this), amPicture(this, ResId(1)), amWebButton(this),
      amCredits(rxCredits)
{
    SetPicture(BitmapTable::GetPixels(amPicture.GetBitmap()));
    amPicture.Show();
    amWebButton.SetText(TextSegment(String("HelpMenu"))[2]);
    amWebButton.SetClickHdl(Link(this, &Logo::OpenWebPage));
    amWebButton.Hide();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

Logo::~Logo() = default;

void Logo::SetPicture(const BitmapPixels& rxPicture)
{
    amCurrent = rxPicture;
    const Size alPicture = rxPicture.GetSizePixel();
    SetOutputSizePixel(alPicture);
    // The control shows the whole picture, whatever size the resource gave it.
    amPicture.SetPosSizePixel(Point(0, 0), alPicture);
    ShowFrame(amCurrent);
}

void Logo::PlaceControl(bool axShow, const Point& rxPos)
{
    if (axShow && !OSInfo::IsTerminalServer())
    {
        amWebButton.SetPosSizePixel(rxPos, Size(80, 20));
        amWebButton.Show();
        amWebButton.ToTop();
    }
    else
        amWebButton.Hide();
}

void Logo::MouseButtonDown(const MouseEvent& rxEvent)
{
    const Point alPicture = amPicture.GetPosPixel();
    // Converts to dialog coordinates by adding the picture's position. The limits are exclusive:
    // 11 to 19 in both directions opens the credits, so (15, 15) does and (20, 15) closes the
    // dialog.
    const Point alPos(alPicture.X() + rxEvent.GetPosPixel().X(), alPicture.Y() + rxEvent.GetPosPixel().Y());
    if (alPos.X() > 10 && alPos.X() < 20 && alPos.Y() > 10 && alPos.Y() < 20)
        ShowCredits();
    else
        EndDialog(1);
}

void Logo::DrawCredits(OutputDevice& rxDevice, const Size& rxPicture, const std::vector<String>& rxCredits)
{
    Font alFont = AppFonts::GetAppFont();
    alFont.ChangeSize(Size(0, 8));
    rxDevice.ChangeFont(alFont);
    // Pictures taller than 300 start the text at 54, smaller ones at 4 to save room.
    long alY = rxPicture.Height() > 300 ? 54 : 4;
    DrawCenteredLine(rxDevice, String("Developed by:"), alY);
    alY += 4;
    for (const String& rlLine : rxCredits)
        DrawCenteredLine(rxDevice, rlLine, alY);
}

BitmapPixels Logo::FadeFrame(const BitmapPixels& rxFrom, const BitmapPixels& rxTo, int axFrame)
{
    BitmapPixels alFrame = rxFrom;
    const std::vector<uint32_t>& rlTo = rxTo.Rgb();
    std::vector<uint32_t>& rlOut = alFrame.Rgb();
    // Pixels are paired by index, so with differing counts the start picture is returned
    // unchanged.
    if (rlTo.size() != rlOut.size())
        return alFrame;
    // Limited to 0 to 10, which keeps alKeep from wrapping below zero as an unsigned value.
    const uint32_t alK = uint32_t(axFrame < 0 ? 0 : axFrame > 10 ? 10 : axFrame);
    const uint32_t alKeep = 10 - alK;
    for (std::size_t alI = 0; alI < rlOut.size(); ++alI)
    {
        const uint32_t alA = rlOut[alI];
        const uint32_t alB = rlTo[alI];
        uint32_t alMixed = 0;
        for (int alShift : {16, 8, 0})
        {
            // Mixes one colour channel in tenths, rounded down. In frame 3, a channel going from
            // 255 to 0 becomes (255 * 7 + 0 * 3) / 10 = 178.
            const uint32_t alValue = (((alA >> alShift) & 0xFF) * alKeep + ((alB >> alShift) & 0xFF) * alK) / 10;
            alMixed |= alValue << alShift;
        }
        rlOut[alI] = alMixed;
    }
    return alFrame;
}

void Logo::ShowCredits()
{
    const Size alSize = amCurrent.GetSizePixel();
    VirtualDevice alPage;
    alPage.SetOutputSizePixel(alSize, true);
    alPage.Erase();
    DrawCredits(alPage, alSize, amCredits);
    const Bitmap alCredits = alPage.GetBitmap(Point(0, 0), alPage.PixelToLogic(alSize));
    if (!alCredits.GetPixels())
        return;
    // A copy, because amCurrent is overwritten in the loop and each frame must be mixed from the
    // same start picture.
    const BitmapPixels alFrom = amCurrent;
    // Runs from 0 to 9: the first frame equals the start picture, the last is nine tenths credits.
    for (int alFrame = 0; alFrame < 10; ++alFrame)
    {
        amCurrent = FadeFrame(alFrom, *alCredits.GetPixels(), alFrame);
        ShowFrame(amCurrent);
    }
}

void Logo::ShowFrame(const BitmapPixels& rxFrame)
{
    amPicture.SetBitmap(Bitmap(boost::make_shared<const BitmapPixels>(rxFrame)));
    amPicture.Invalidate();
    // Paints at once, since the fade loop does not return to the event loop between frames.
    amPicture.Update();
}

long Logo::OpenWebPage(void*)
{
    WebBrowser::OpenURL(WebBrowser::GetURL(1));
    return 0;
}

