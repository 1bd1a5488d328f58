// The skinned controls drawn offscreen and compared by pixel with the skin's
// own bitmaps.

#include "UiTestApp.h"

#include "driver/ui/SkinMessageBox.h"
#include "platform/mfc/qt/CSkin.h"
#include "platform/mfc/qt/SkinControls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Renders skinned buttons, progress bars, combo boxes, dialogs and message boxes into images and
// compares chosen pixels with the bitmaps CSkin has loaded, next to checks of sizes, positions and
// texts. The fixture sets up the application and the skin before each test. A drawing test then
// builds a control, changes its state through setters or sent events, grabs it, and compares
// colours with alpha masked off. The layout parsing test at the end stands outside the fixture and
// checks only parsed values and exceptions.
class SkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application comes first, because no QWidget can be built without a QApplication.
        // SetUp runs for each test, but EnsureUiApp makes an application only when none exists
        // yet.
        EnsureUiApp();
        CSkin::Get().Load();
    }
    // RGB32 has no alpha channel, so each pixel of a grab reads as opaque and can be compared by
    // its colour bits.
    static QImage Grab(QWidget& rxWidget) { return rxWidget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static const QImage& Bitmap(const char* pxName) { return CSkin::Get().Bitmap(pxName); }

    // The 10-pixel corners of the bitmap appear unscaled at the corners of the grab.
    static void ExpectCorners(const QImage& rxGrab, const QImage& rxBitmap)
    {
        // The corner is a third of the width: 30 / 3 = 10. With another corner size the loops
        // would reach the wrong pixels, so the assertion ends the comparison there.
        const int alCorner = rxBitmap.width() / 3;
        ASSERT_EQ(alCorner, 10);
        int alCompared = 0;
        for (int y = 0; y < alCorner; ++y)
            for (int x = 0; x < alCorner; ++x)
            {
                const QRgb alTopLeft = rxBitmap.pixel(x, y);
                // Only opaque pixels are compared; where the bitmap is transparent, the grab shows
                // what lies behind the control.
                if (qAlpha(alTopLeft) == 255)
                {
                    EXPECT_EQ(Rgb(rxGrab, x, y), alTopLeft & 0xFFFFFF) << x << "," << y;
                    ++alCompared;
                }
                // This corner is addressed from the far edges of both images, so their sizes may
                // differ. For a 30 x 30 bitmap and a 75 x 23 grab, x = y = 0 pairs bitmap pixel
                // (20, 20) with grab pixel (65, 13).
                const QRgb alBottomRight = rxBitmap.pixel(rxBitmap.width() - alCorner + x, rxBitmap.height() - alCorner + y);
                if (qAlpha(alBottomRight) == 255)
                {
                    EXPECT_EQ(Rgb(rxGrab, rxGrab.width() - alCorner + x, rxGrab.height() - alCorner + y),
                              alBottomRight & 0xFFFFFF)
                        << x << "," << y;
                }
            }
        // Keeps a mostly transparent bitmap from passing with hardly a comparison: more than 80 of
        // the 100 top-left pixels must be opaque. The bottom-right ones are not counted.
        EXPECT_GT(alCompared, 80);
    }

    // Rows holding text pixels (near white) between the corners, as runs of [first, last].
    static std::vector<std::pair<int, int>> InkRows(const QImage& rxGrab)
    {
        std::vector<std::pair<int, int>> alRuns;
        for (int y = 0; y < rxGrab.height(); ++y)
        {
            bool alInk = false;
            // The outer 10 columns on each side are the unscaled corners of the button bitmap and
            // are left out, so that a bright edge does not pass for text. One bright pixel is
            // enough to mark the row.
            for (int x = 10; x < rxGrab.width() - 10 && !alInk; ++x)
                alInk = qRed(rxGrab.pixel(x, y)) > 230 && qGreen(rxGrab.pixel(x, y)) > 230 && qBlue(rxGrab.pixel(x, y)) > 230;
            // A row right below the last run extends it, and a blank row in between starts a new
            // one: ink in rows 5, 6 and 9 gives {5, 6} and {9, 9}.
            if (alInk && !alRuns.empty() && alRuns.back().second == y - 1)
                alRuns.back().second = y;
            else if (alInk)
                alRuns.push_back({y, y});
        }
        return alRuns;
    }
};
} // namespace

TEST_F(SkinTest, TheEighteenBitmapsHaveTheirSizes)
{
    // Other tests read fixed positions, such as column 56 as the last one of "combo-up", so a
    // bitmap of another size would upset them as well.
    const std::pair<const char*, QSize> alSizes[] = {
        {"border-caption", {81, 81}}, {"border-plain", {12, 12}},     {"dialog-background", {889, 385}},
        {"window-background", {30, 20}}, {"button-up", {30, 30}},    {"button-down", {30, 30}},
        {"button-hover", {30, 30}},   {"button-focus", {30, 30}},     {"button-disabled", {30, 30}},
        {"check-on", {13, 13}},       {"check-off", {13, 13}},        {"radio-on", {14, 14}},
        {"radio-off", {14, 14}},      {"combo-up", {57, 21}},         {"combo-down", {57, 21}},
        {"combo-disabled", {57, 21}}, {"pb-background", {30, 18}},    {"progress", {12, 18}}};
    for (const auto& [plName, alSize] : alSizes)
        EXPECT_EQ(Bitmap(plName).size(), alSize) << plName;
    EXPECT_EQ(CSkin::Get().BorderWidth(), 4);
    EXPECT_EQ(CSkin::Get().CaptionHeight(), 27);
}

// Magenta in the skin's bitmaps is their key colour: what lies behind shows
// there, and no control or frame shows magenta.
TEST_F(SkinTest, TheMagentaOfTheBitmapsLetsWhatLiesBehindShow)
{
    // Collects the matching points in image coordinates. The loops include bottom() and right(),
    // because QRect counts both as inside the rectangle.
    const auto Magenta = [](const QImage& rxImage, const QRect& rxArea) {
        std::vector<QPoint> alFound;
        for (int y = rxArea.top(); y <= rxArea.bottom(); ++y)
            for (int x = rxArea.left(); x <= rxArea.right(); ++x)
                if (Rgb(rxImage, x, y) == 0xFF00FF)
                    alFound.push_back({x, y});
        return alFound;
    };
    for (const char* plName : {"button-up", "border-caption"})
    {
        SCOPED_TRACE(plName);
        // Reads the stored picture instead of the bitmap held by CSkin, because the key colour is
        // wanted as it is stored.
        const QImage alSource = QImage(QStringLiteral(":/kivex/skin/%1.png").arg(QLatin1String(plName)));
        ASSERT_FALSE(Magenta(alSource, alSource.rect()).empty()) << "the bitmap holds the key colour";
    }

    const QImage alSource(QStringLiteral(":/kivex/skin/button-up.png"));
    // Only the top-left corner is searched. It is drawn unscaled, so a keyed pixel keeps its
    // offset when the button is drawn.
    const std::vector<QPoint> alKeyed = Magenta(alSource, QRect(0, 0, 10, 10));
    ASSERT_FALSE(alKeyed.empty()) << "the button's corner holds the key colour";
    QWidget alBehind;
    // Leaves a margin of 10 pixels around the button: 10 + 75 + 10 = 95 and 10 + 23 + 10 = 43.
    alBehind.resize(95, 43);
    alBehind.setAutoFillBackground(true);
    QPalette alPalette = alBehind.palette();
    alPalette.setColor(QPalette::Window, QColor(0, 128, 0));
    alBehind.setPalette(alPalette);
    CSkinButton alButton(CSkinButton::Push, &alBehind);
    alButton.setGeometry(10, 10, 75, 23);
    // The parent is grabbed and not the button, so the image holds the button drawn over the
    // green.
    const QImage alGrab = Grab(alBehind);
    // QColor(0, 128, 0) reads as 0x008000. The button sits at (10, 10), so each bitmap position is
    // shifted by 10 in both directions.
    for (const QPoint& rlPoint : alKeyed)
        EXPECT_EQ(Rgb(alGrab, 10 + rlPoint.x(), 10 + rlPoint.y()), 0x008000u) << rlPoint.x() << "," << rlPoint.y();
    EXPECT_TRUE(Magenta(alGrab, alGrab.rect()).empty());

    CSkinDialog alDialog(DialogTemplate::Load(60000), nullptr);
    const QImage alFrame = Grab(alDialog);
    EXPECT_TRUE(Magenta(alFrame, alFrame.rect()).empty()) << "the frame";
}

TEST_F(SkinTest, APushButtonShowsTheCornersUnscaledAndHoverSwitchesTheBitmap)
{
    CSkinButton alButton(CSkinButton::Push);
    alButton.resize(75, 23);
    ExpectCorners(Grab(alButton), Bitmap("button-up"));
    // The stretched middle of the top edge is the bitmap's middle column.
    EXPECT_EQ(Rgb(Grab(alButton), 37, 0), Bitmap("button-up").pixel(15, 0) & 0xFFFFFF);

    // The events are sent straight to the button, so the test needs no real pointer. sendEvent
    // returns after they are handled, which lets the next line check the state at once.
    QEnterEvent alEnter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&alButton, &alEnter);
    EXPECT_EQ(alButton.CurrentBitmap(), "button-hover");
    ExpectCorners(Grab(alButton), Bitmap("button-hover"));
    QEvent alLeave(QEvent::Leave);
    QCoreApplication::sendEvent(&alButton, &alLeave);
    // Leaving must bring the normal bitmap back. The name and the drawing are checked separately,
    // since a right name alone would not show that the button paints it.
    EXPECT_EQ(alButton.CurrentBitmap(), "button-up");
    ExpectCorners(Grab(alButton), Bitmap("button-up"));
}

TEST_F(SkinTest, ATwoWordCaptionTooWideGoesOnTwoLines)
{
    CSkinButton alButton(CSkinButton::Push);
    alButton.setText(QStringLiteral("Measure Sample"));
    // A height of 40 leaves room for two lines of text; the width of 75 is what forces the split.
    alButton.resize(75, 40);
    const std::vector<std::pair<int, int>> alLines = InkRows(Grab(alButton));
    ASSERT_EQ(alLines.size(), 2u) << "first word above the second";
    EXPECT_LT(alLines[0].second, alLines[1].first);
    // The split point is the index of the blank: "Measure" takes positions 0 to 6, so the blank is
    // at 7.
    EXPECT_EQ(CSkinButton::SplitPoint(alButton.text(), QFontMetrics(CSkin::Get().amFont)), 7u);

    alButton.setText(QStringLiteral("OK"));
    EXPECT_EQ(InkRows(Grab(alButton)).size(), 1u);
    alButton.setText(QStringLiteral("Unbreakablecaption"));
    EXPECT_EQ(InkRows(Grab(alButton)).size(), 1u) << "no blank: one line";
}

TEST_F(SkinTest, TheProgressBarFillsItsShareUnlessNarrowerThanTheFillBitmap)
{
    CSkinProgressCtrl alBar;
    alBar.resize(100, 18);
    alBar.SetRange(0, 10);
    // Column 6 of 12 and row 9 of 18 lie in the middle of the bitmap, away from its edge pixels.
    // The bar is 18 high too, so row 9 serves for both.
    const QRgb alFillColour = Bitmap("progress").pixel(6, 9) & 0xFFFFFF;
    // Grabs the bar anew on each call and returns one past the last column in the fill colour.
    // With no such column alLast stays -1 and the result is 0.
    const auto FillPixels = [&] {
        const QImage alGrab = Grab(alBar);
        int alLast = -1;
        for (int x = 0; x < alGrab.width(); ++x)
            if (Rgb(alGrab, x, 9) == alFillColour)
                alLast = x;
        return alLast + 1;
    };
    alBar.SetPos(3);
    // Position 3 of 10 on 100 pixels gives 30, which are columns 0 to 29. Column 29 shows the
    // bitmap's edge column 11 in another colour, so the last fill colour is in column 28 and
    // FillPixels returns 29.
    EXPECT_EQ(alBar.FillWidth(), 30);
    EXPECT_EQ(FillPixels(), 29) << "the fill ends at 30 with its edge pixel";
    EXPECT_EQ(Rgb(Grab(alBar), 29, 9), Bitmap("progress").pixel(11, 9) & 0xFFFFFF);
    EXPECT_NE(Rgb(Grab(alBar), 31, 9), alFillColour);
    alBar.SetPos(1);
    // FillWidth still reports the computed share of 10; only the drawing is left out, which is why
    // both are checked.
    EXPECT_EQ(alBar.FillWidth(), 10);
    EXPECT_EQ(FillPixels(), 0) << "10 pixels are narrower than the 12 of the bitmap";
    // An empty range has no share to work out, and the width must come back as 0.
    alBar.SetRange(0, 0);
    EXPECT_EQ(alBar.FillWidth(), 0);
}

TEST_F(SkinTest, TheComboBoxIsDrawnFromItsBitmapsWithItsText)
{
    CSkinComboBox alCombo;
    alCombo.resize(120, 21);
    alCombo.addItem(QStringLiteral("Kivex 0042"));
    const QImage& rlUp = Bitmap("combo-up");
    const QImage alGrab = Grab(alCombo);
    // The box is 120 wide and the bitmap 57, so the right part is matched from the right edge: 119
    // pairs with 56 and 110 with 47, both 63 apart.
    EXPECT_EQ(Rgb(alGrab, 119, 10), rlUp.pixel(56, 10) & 0xFFFFFF) << "the right edge";
    EXPECT_EQ(Rgb(alGrab, 110, 10), rlUp.pixel(47, 10) & 0xFFFFFF) << "the button part, unscaled";
    // Glyph pixels depend on the font, so the test asks only that some pixel of row 10, from
    // column 3 to 59, differs from the bitmap's own colour.
    bool alText = false;
    for (int x = 3; x < 60 && !alText; ++x)
        alText = Rgb(alGrab, x, 10) != (rlUp.pixel(10, 10) & 0xFFFFFF);
    EXPECT_TRUE(alText) << "the current text from 3 pixels right";
    alCombo.setEnabled(false);
    EXPECT_EQ(Rgb(Grab(alCombo), 60, 2), Bitmap("combo-disabled").pixel(28, 2) & 0xFFFFFF);
}

// "combo-down" while the button is pressed (an empty box opens no list) or
// while the list is open; "combo-up" once both are over.
TEST_F(SkinTest, TheComboBoxShowsComboDownWhilePressedOrOpen)
{
    const QColor alDown = Bitmap("combo-down").pixel(28, 2);
    const QColor alUp = Bitmap("combo-up").pixel(28, 2);
    // If both bitmaps had the same colour at this spot, the pixel checks below could not tell them
    // apart.
    ASSERT_NE(alDown, alUp);
    // Sends a left-button event at (60, 10). The set of held buttons contains the left one for a
    // press and is empty for a release, as Qt reports them.
    const auto lMouse = [](QWidget& rxTarget, QEvent::Type axType) {
        QMouseEvent alEvent(axType, QPointF(60, 10), rxTarget.mapToGlobal(QPointF(60, 10)), Qt::LeftButton,
                            axType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&rxTarget, &alEvent);
    };

    CSkinComboBox alEmpty;
    alEmpty.resize(120, 21);
    alEmpty.show();
    EXPECT_EQ(alEmpty.CurrentBitmap(), "combo-up");
    lMouse(alEmpty, QEvent::MouseButtonPress);
    // Shows that the pressed look below comes from the press alone and not from an open list.
    ASSERT_FALSE(alEmpty.view()->isVisible()) << "an empty box opens no list";
    EXPECT_EQ(alEmpty.CurrentBitmap(), "combo-down");
    EXPECT_EQ(Rgb(Grab(alEmpty), 60, 2), alDown.rgb() & 0xFFFFFF);
    lMouse(alEmpty, QEvent::MouseButtonRelease);
    EXPECT_EQ(alEmpty.CurrentBitmap(), "combo-up");
    EXPECT_EQ(Rgb(Grab(alEmpty), 60, 2), alUp.rgb() & 0xFFFFFF);

    CSkinComboBox alFilled;
    alFilled.resize(120, 21);
    alFilled.addItem(QStringLiteral("Kivex 0042"));
    alFilled.show();
    lMouse(alFilled, QEvent::MouseButtonPress);
    ASSERT_TRUE(alFilled.view()->isVisible());
    EXPECT_EQ(alFilled.CurrentBitmap(), "combo-down");
    // No release is sent to this box. Closing the list must end the pressed state by itself, or
    // the box would stay drawn as pressed.
    alFilled.hidePopup();
    EXPECT_EQ(alFilled.CurrentBitmap(), "combo-up") << "the press ends with the list";
}

// Edit and list boxes of a skinned dialog, the combo box's list among them,
// are drawn on the window brush.
TEST_F(SkinTest, EditAndListBoxesOfASkinnedDialogGetTheWindowBrush)
{
    const std::string alXml = "<dialog id=\"1\" width=\"200\" height=\"120\" title=\"W\">"
                              "<TextBrowser id=\"20\" x=\"5\" y=\"5\" width=\"120\" height=\"60\"/>"
                              "<ComboBox id=\"21\" x=\"5\" y=\"80\" width=\"100\" height=\"14\"/></dialog>";
    CSkinDialog alDialog(DialogTemplate::Parse(alXml), nullptr);
    alDialog.show();
    const QImage& rlWindow = Bitmap("window-background");
    // Where the repeated brush starts inside the viewport is not fixed here, so pixels are looked
    // up in the set of the bitmap's colours instead of being compared by position.
    std::set<QRgb> alPattern;
    for (int y = 0; y < rlWindow.height(); ++y)
        for (int x = 0; x < rlWindow.width(); ++x)
            alPattern.insert(rlWindow.pixel(x, y) & 0xFFFFFF);
    auto* plBrowser = dynamic_cast<QAbstractScrollArea*>(alDialog.Item(20));
    ASSERT_TRUE(plBrowser);
    // The viewport is the area a scroll area draws its content in; grabbing the whole browser
    // would bring in its frame.
    const QImage alGrab = Grab(*plBrowser->viewport());
    int alOnPattern = 0, alAll = 0;
    // Samples every third pixel in both directions. alAll is counted in the loop header, so it
    // covers exactly the pixels that are looked up.
    for (int y = 0; y < alGrab.height(); y += 3)
        for (int x = 0; x < alGrab.width(); x += 3, ++alAll)
            alOnPattern += alPattern.count(Rgb(alGrab, x, y));
    EXPECT_EQ(alOnPattern, alAll) << "every pixel of the empty box is one of the window brush";
    auto* plCombo = dynamic_cast<QComboBox*>(alDialog.Item(21));
    ASSERT_TRUE(plCombo && plCombo->view());
    // The list is not open, so its palette brush is compared instead of drawn pixels. Both sides
    // are converted because QImage takes images of different formats as unequal.
    EXPECT_EQ(plCombo->view()->palette().brush(QPalette::Base).textureImage().convertToFormat(QImage::Format_RGB32),
              rlWindow.convertToFormat(QImage::Format_RGB32))
        << "the list of the combo box";
}

TEST_F(SkinTest, ACaptionedSkinnedDialogGrowsByItsFrameAndMovesItsControls)
{
    // A font size and dialog units that give a client area of 300 x 200 pixels.
    int alPoints = 6, alWidth = 0, alHeight = 0;
    DialogUnits alUnits;
    // Dialog units depend on the font, so not every size can hit 300 and 200 exactly. For each
    // size the smallest counts that reach them are found, and the first size with two exact hits
    // is kept; if X steps from 299 to 301, that size is passed over.
    for (; alPoints <= 16; ++alPoints)
    {
        alUnits = DialogUnits::Of(DriverFont(alPoints));
        for (alWidth = 0; alUnits.X(alWidth) < 300;)
            ++alWidth;
        for (alHeight = 0; alUnits.Y(alHeight) < 200;)
            ++alHeight;
        if (alUnits.X(alWidth) == 300 && alUnits.Y(alHeight) == 200)
            break;
    }
    // Without an exact hit the loop ends with alPoints at 17, and the pixel sizes expected below
    // would not hold.
    ASSERT_LE(alPoints, 16);
    const auto Xml = [&](const std::string& rxFrame) {
        return "<dialog id=\"1\" width=\"" + std::to_string(alWidth) + "\" height=\"" + std::to_string(alHeight) +
               "\" font=\"" + std::to_string(alPoints) + "\" title=\"Skinned\"" + rxFrame + ">"
               "<PushButton id=\"5\" x=\"0\" y=\"0\" width=\"50\" height=\"14\" text=\"A\"/>"
               "<CheckBox id=\"6\" x=\"20\" y=\"30\" width=\"50\" height=\"10\" text=\"B\"/></dialog>";
    };
    // Without a caption the frame is the border alone; without a border there is none.
    struct Case
    {
        const char* amFrame;
        QSize amSize;
        // How far the frame moves the controls: 4 from the left, and from the top 27 with a
        // caption or 4 with the border alone.
        QPoint amInset;
    } clCases[] = {
        {"", {308, 231}, {4, 27}},
        {" caption=\"0\"", {308, 208}, {4, 4}},
        {" caption=\"0\" border=\"0\"", {300, 200}, {0, 0}},
    };
    // The outer sizes add the frame to 300 x 200. With a caption that is 300 + 4 + 4 = 308 by 200
    // + 27 + 4 = 231, and with the border alone the height is 200 + 4 + 4 = 208.
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amFrame);
        CSkinDialog alFramed(DialogTemplate::Parse(Xml(rlCase.amFrame)), nullptr);
        EXPECT_EQ(alFramed.size(), rlCase.amSize);
        EXPECT_EQ(alFramed.Item(5)->pos(), rlCase.amInset);
        // Item 5 lies at (0, 0) and shows the inset alone; this one shows that the inset is added
        // to the converted position.
        EXPECT_EQ(alFramed.Item(6)->pos(), QPoint(alUnits.X(20), alUnits.Y(30)) + rlCase.amInset);
    }
    CSkinDialog alDialog(DialogTemplate::Parse(Xml("")), nullptr);
    EXPECT_TRUE(dynamic_cast<CSkinButton*>(alDialog.Item(5)));

    // The frame: the caption band's corner at the top left, the caption text on it.
    const QImage alGrab = Grab(alDialog);
    EXPECT_EQ(Rgb(alGrab, 0, 0), Bitmap("border-caption").pixel(0, 0) & 0xFFFFFF);
    // Column 2 is inside the 4-pixel left border and row 40 is below the 27 rows of the caption,
    // so this pixel tests the side of the frame.
    EXPECT_EQ(Rgb(alGrab, 2, 40), Bitmap("border-caption").pixel(2, 30) & 0xFFFFFF);
}

TEST_F(SkinTest, RadioButtonsOfAGroupClearEachOtherAndFollowTheArrowKeys)
{
    const std::string alXml = "<dialog id=\"1\" width=\"100\" height=\"60\" title=\"R\">"
                              "<RadioButton id=\"10\" x=\"5\" y=\"5\" width=\"60\" height=\"10\" text=\"a\" group=\"1\"/>"
                              "<RadioButton id=\"11\" x=\"5\" y=\"18\" width=\"60\" height=\"10\" text=\"b\"/>"
                              "<RadioButton id=\"12\" x=\"5\" y=\"31\" width=\"60\" height=\"10\" text=\"c\"/></dialog>";
    CSkinDialog alDialog(DialogTemplate::Parse(alXml), nullptr);
    alDialog.show();
    // The first button is set to begin with, so that the click on the second has one to clear.
    // Indexes count from 0 within the group: 10, 11 and 12 are 0, 1 and 2.
    alDialog.SetRadioIndex(10, 0);
    auto* plSecond = dynamic_cast<CSkinButton*>(alDialog.Item(11));
    ASSERT_TRUE(plSecond);
    plSecond->click();
    EXPECT_EQ(alDialog.RadioIndex(10), 1);
    EXPECT_FALSE(dynamic_cast<QAbstractButton*>(alDialog.Item(10))->isChecked());
    QKeyEvent alDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key is sent to the button itself, so the test does not depend on which widget has the
    // focus.
    QCoreApplication::sendEvent(plSecond, &alDown);
    EXPECT_EQ(alDialog.RadioIndex(10), 2);

    // The drawn radio: "radio-on" at the top-left corner of the set one.
    const QImage alGrab = Grab(*alDialog.Item(12));
    EXPECT_EQ(Rgb(alGrab, 7, 7), Bitmap("radio-on").pixel(7, 7) & 0xFFFFFF);
}

TEST_F(SkinTest, TheMessageBoxWithStyle4UnderGermanShowsJaAndNein)
{
    CMessageBox alBox("Weiter?", "Kivex", 4, 0x07);
    const auto Button = [&](int axId) { return dynamic_cast<QAbstractButton*>(alBox.Item(axId)); };
    EXPECT_EQ(Button(60003)->text(), QStringLiteral("Ja"));
    EXPECT_EQ(Button(60002)->text(), QStringLiteral("Nein"));
    // isHidden is asked because the box is never shown: isVisible would be false for every button
    // in it.
    EXPECT_TRUE(Button(60004)->isHidden());
    EXPECT_EQ(dynamic_cast<QLabel*>(alBox.Item(60001))->text(), QStringLiteral("Weiter?"));

    for (const auto& [alId, alAnswer] : {std::pair{60003, 6}, std::pair{60002, 7}})
    {
        // The click is queued before the call, since SkinMessageBox returns only with the answer;
        // the timer fires once events are processed inside it. alId is copied by name because
        // C++17 does not let a lambda capture a structured binding directly.
        QTimer::singleShot(0, [&, alId = alId] {
            // The box is made inside SkinMessageBox, so it has to be found among the top-level
            // windows. The visibility test passes over alBox, which was never shown.
            for (QWidget* plWindow : QApplication::topLevelWidgets())
                if (auto* plBox = dynamic_cast<CMessageBox*>(plWindow); plBox && plBox->isVisible())
                    dynamic_cast<QAbstractButton*>(plBox->Item(alId))->click();
        });
        EXPECT_EQ(SkinMessageBox("Weiter?", "", 4, 0x07), alAnswer);
    }
    // The language of the locale when none is given.
    const char* plBefore = ::getenv("LC_ALL");
    // The value is copied because a later setenv may invalidate the text getenv pointed to. After
    // that plBefore only tells whether the variable was set.
    const std::string alBefore = plBefore ? plBefore : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(LocalePrimaryLanguage(), 0x07u);
    CMessageBox alLocale("Weiter?", "Kivex", 4);
    EXPECT_EQ(dynamic_cast<QAbstractButton*>(alLocale.Item(60003))->text(), QStringLiteral("Ja"));
    // The environment is shared by the whole process, so its former state is put back for later
    // tests. A variable that was not set is removed, not left empty.
    if (plBefore)
        ::setenv("LC_ALL", alBefore.c_str(), 1);
    else
        ::unsetenv("LC_ALL");

    // Other languages: English with the mnemonics; set 2 shows three buttons.
    CMessageBox alEnglish("x", "c", 2, 0x19);
    // The ampersand marks the mnemonic letter and is part of what text() returns.
    EXPECT_EQ(dynamic_cast<QAbstractButton*>(alEnglish.Item(60004))->text(), QStringLiteral("&Abort"));
    EXPECT_FALSE(alEnglish.Item(60004)->isHidden());
}

TEST(DialogTemplateTest, ALayoutIsReadWithItsControlsAndAnythingElseIsRefused)
{
    const DialogTemplate alLayout = DialogTemplate::Parse(
        "<dialog id=\"7\" width=\"100\" height=\"50\" title=\"T\" font=\"9\">"
        "<PushButton id=\"2\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"Cancel\" default=\"1\"/></dialog>");
    EXPECT_EQ(alLayout.amId, 7);
    EXPECT_EQ(alLayout.amFontPoints, 9);
    ASSERT_EQ(alLayout.amControls.size(), 1u);
    EXPECT_EQ(alLayout.amControls[0].amKind, "PushButton");
    EXPECT_EQ(alLayout.amControls[0].amHeight, 4);
    EXPECT_TRUE(alLayout.amControls[0].Flag("default"));
    // The layout has no "visible" attribute, so Flag returns the default passed as its second
    // argument.
    EXPECT_TRUE(alLayout.amControls[0].Flag("visible", true));
    // An empty text, another root element, a tag broken off and a document type with an entity
    // must all end in the same exception type.
    for (const char* plBad : {"", "<window/>", "<dialog", "<!DOCTYPE d [<!ENTITY e \"x\">]><dialog/>"})
        EXPECT_THROW(DialogTemplate::Parse(plBad), std::runtime_error) << plBad;
    EXPECT_THROW(DialogTemplate::Load(4711), std::runtime_error);
}
