#pragma once
// The window shown while the program starts: the logo picture with the
// icons of the add-on modules drawn onto it and one line naming the
// current start-up step.

#include "platform/base/Bitmap.h"
#include "platform/base/Geometry.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/ProgressListener.h"
#include "platform/util/ui/ModelessDialogSTARTUPLOGO.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

struct PluginEntry
{
    std::string amName;
    Bitmap amBitmap;
};

// The icon row: origin x is where it ends (alignment 1) or starts, y its top.
class PluginList
{
public:
    PluginList(const Point& rxOrigin, long axAlignment) : amOrigin(rxOrigin), amAlignment(axAlignment) {}
    void Add(const PluginEntry& rxEntry) { amEntries.push_back(rxEntry); }
    std::vector<Bitmap> GetBitmaps() const;
    const std::vector<PluginEntry>& GetEntries() const { return amEntries; }
    const Point& GetOrigin() const { return amOrigin; }
    long GetAlignment() const { return amAlignment; }

private:
    Point amOrigin;
    long amAlignment;
    std::vector<PluginEntry> amEntries;
};

// Where the icons of these widths stand.
std::vector<Point> PlaceLogoIcons(const Point& rxOrigin, long axAlignment, const std::vector<long>& rxWidths);
// Draws the icon onto the logo at the point; with transparency the colour
// of the icon's pixel (1, 1) lets the logo through.
void DrawIconOnLogo(BitmapPixels& rxLogo, const BitmapPixels& rxIcon, const Point& rxAt, bool axTransparent);
// The box of the progress text on a picture of that height.
Rectangle GetLogoTextBox(long axTextX, long axPlacement, long axPictureHeight);

class StartupLogo : public ModelessDialogSTARTUPLOGO, public RegisterTopWindow, public ProgressListener
{
public:
    StartupLogo(Window* pxParent, const boost::shared_ptr<PluginList>& rxPlugins);
    ~StartupLogo() override;

    bool Aborted() override { return false; }
    void DisplayProgress(const String& rxText) override { ShowProgressText(rxText); }
    void DisplayProgress(double, const String&) override {}
    void DisplayProgress(double) override {}

    void ShowProgressText(const String& rxText);
    // The logo as it stands, icons and text included.
    BitmapPixels GetPicture() const;
    const FixedBitmap& GetTextBox() const { return amTextBox; }
    String GetProgressText() const { return amText; }

private:
    void LoadLogoBitmap();
    // Draws the plugins' icons onto the picture.
    void DrawPlugins(const PluginList& rxPlugins);

    FixedBitmap amTextBox;
    int16_t amTextX = 20;
    long amTextPlacement = 0;
    BitmapPixels amPicture;
    String amText;
};
