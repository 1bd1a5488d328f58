/*
 * Tests how a colour patch draws a Lab value and how a colour value travels by drag and drop. The
 * patch tests give a Farbmuster a value or status, then read single pixels back from a virtual
 * device or from a grab of the shown window. The drop tests let a ColorDrag offer a value, turn
 * that offer into Qt mime data and send it as Qt events to a window, whose ColorDrop keeps what it
 * took. The offer passes through state outside the fixture, so the drop fixture clears DragServer
 * when it ends.
 */
#include "../../gui/GuiTest.h"
#include "../MeasurementFixture.h"

#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "platform/instrument/ui/Farbmuster.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace
{
// The condition belongs to the numbers: the Lab values in the table hold for D65 and the 2°
// observer, and another condition would call for other RGB values.
TPtMesswert D65Lab(float axL, float axA, float axB)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, axA, axB, TestCondition("D65", TwoDeg, NoFilter)));
    return alValue;
}

// One step of tolerance per channel absorbs rounding: for an expected 128, the values 127 to 129
// pass. EXPECT rather than ASSERT lets a failure report all three channels.
void ExpectNear8(const Color& rxColor, int axRed, int axGreen, int axBlue)
{
    EXPECT_LE(std::abs(rxColor.GetRed8() - axRed), 1);
    EXPECT_LE(std::abs(rxColor.GetGreen8() - axGreen), 1);
    EXPECT_LE(std::abs(rxColor.GetBlue8() - axBlue), 1);
}

// CIELAB (D65, 2°) of sRGB colours, from the sRGB standard's definitions.
struct PatchCase
{
    const char* amName;
    float amL, amA, amB;
    int amRed, amGreen, amBlue;
};
// Grey 128 shows the derivation: ((53.585 + 16) / 116)^3 gives a luminance of about 0.2159, which
// the sRGB curve encodes as 128 of 255. With a and b at zero, the three channels are equal.
const PatchCase cgPatchCases[] = {
    {"white", 100.0f, 0.0f, 0.0f, 255, 255, 255},
    {"grey 128", 53.585f, 0.0f, 0.0f, 128, 128, 128},
    {"red", 53.2408f, 80.0925f, 67.2032f, 255, 0, 0},
    {"green", 87.7347f, -86.1827f, 83.1793f, 0, 255, 0},
    {"blue", 32.2970f, 79.1875f, -107.8602f, 0, 0, 255},
};

class ColourPatch : public GuiTest
{
protected:
    ColourPatch() : amParent(nullptr), amPatch(String(), &amParent, Point(40, 20), Size(80, 80), 0, 0, 0, 1)
    {
        amParent.SetOutputSizePixel(Size(200, 150));
        amDevice.SetOutputSizePixel(Size(80, 80));
    }
    Color Drawn(const Point& rxPixel)
    {
        // Erasing first keeps an earlier drawing from passing for the new one: a pixel the patch
        // leaves out shows the background.
        amDevice.Erase();
        amPatch.DrawPatch(amDevice, Size(80, 80));
        return amDevice.GetPixel(rxPixel);
    }

    // Declared before the patch, which is constructed with its address; members are destroyed in
    // reverse order, so the patch also goes first.
    WorkWindow amParent;
    Farbmuster amPatch;
    VirtualDevice amDevice;
};
} // namespace

TEST_F(ColourPatch, PaintsTheSRGBColourOfTheLabValue)
{
    for (const PatchCase& rlCase : cgPatchCases)
    {
        SCOPED_TRACE(rlCase.amName);
        amPatch.ZeigeTPtMesswert(D65Lab(rlCase.amL, rlCase.amA, rlCase.amB));
        ASSERT_TRUE(amPatch.IsPatchValid());
        ExpectNear8(Drawn(Point(40, 40)), rlCase.amRed, rlCase.amGreen, rlCase.amBlue);
        // A second pixel near the lower left corner of the 80 x 80 area shows that the fill
        // reaches beyond the middle.
        ExpectNear8(Drawn(Point(1, 78)), rlCase.amRed, rlCase.amGreen, rlCase.amBlue);
    }
}

TEST_F(ColourPatch, TheShownWindowIsFilledWithThePatchColourUntilItIsSetInvalid)
{
    // Pending events run first so that the grab sees the finished painting. The grab covers the
    // whole frame while the position is given in the output area, hence the mapping before the
    // pixel is read.
    auto alGrabbed = [this](const QPoint& rxPos) {
        Process();
        QImage alImage = guiqt::FrameOf(&amParent)->grab().toImage();
        const QRgb alPixel = alImage.pixel(guiqt::OutputOf(&amParent)->mapTo(guiqt::FrameOf(&amParent), rxPos));
        return Color::FromRgb8(qRed(alPixel), qGreen(alPixel), qBlue(alPixel));
    };
    amPatch.ZeigeTPtMesswert(D65Lab(53.2408f, 80.0925f, 67.2032f));
    amParent.Show();
    amPatch.Show();
    // The patch lies at (40, 20) and is 80 wide and high, so (80, 60) is its centre.
    ExpectNear8(alGrabbed(QPoint(80, 60)), 255, 0, 0);

    amPatch.SetToInvalid(false);
    // Red has a green part of 0, so a green part above 0 proves the red is gone. The pixel lies
    // ten to the left of the centre, because the cross is black there and its green would be 0 as
    // well.
    EXPECT_NE(alGrabbed(QPoint(70, 60)).GetGreen8(), 0) << "the old colour stays on screen";
}

TEST_F(ColourPatch, AnInvalidPatchShowsNoColourAndACross)
{
    // A white background gives "no colour" a value to check: beside the cross the pixel must be
    // white, at the centre black.
    amDevice.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    amPatch.ZeigeTPtMesswert(D65Lab(53.2408f, 80.0925f, 67.2032f));
    amPatch.SetToInvalid(false);
    EXPECT_FALSE(amPatch.IsPatchValid());
    ExpectNear8(Drawn(Point(20, 60)), 255, 255, 255);
    ExpectNear8(Drawn(Point(40, 40)), 0, 0, 0);

    amPatch.ZeigeTPtMesswert(TPtMesswert());
    EXPECT_FALSE(amPatch.IsPatchValid()) << "a value without colour";
}

TEST_F(ColourPatch, MarksStatusesOneAndTwoOnlyWhenTheStatusIsShown)
{
    // Mid grey differs from both marks, black for status 2 and white for status 1, so one pixel in
    // the upper right corner tells all the cases apart.
    amPatch.ZeigeTPtMesswert(D65Lab(53.585f, 0.0f, 0.0f));
    const Point alMark(75, 5);
    amPatch.SetAuditrixStatus(AuditrixStatus2);
    ExpectNear8(Drawn(alMark), 128, 128, 128);
    amPatch.SetAuditrixStatusVisible(true);
    ExpectNear8(Drawn(alMark), 0, 0, 0);
    amPatch.SetAuditrixStatus(AuditrixStatus1);
    ExpectNear8(Drawn(alMark), 255, 255, 255);
    // Status 3 has no mark even while the status is shown, so the patch colour comes through.
    amPatch.SetAuditrixStatus(AuditrixStatus3);
    ExpectNear8(Drawn(alMark), 128, 128, 128);
}

namespace
{
// Records both ways of reporting a wrong filter alike, but only the query has an answer, taken
// from amTake. A test can therefore count the reports without caring which of the two was called.
class WrongFilterRecorder : public FilterInfo
{
public:
    bool QueryWrongFilter(const ActualFilterClass& rxDropped, const ActualFilterClass& rxRequired) override
    {
        Record(rxDropped, rxRequired);
        return amTake;
    }
    void NotifyWrongFilter(const ActualFilterClass& rxDropped, const ActualFilterClass& rxRequired) override
    {
        Record(rxDropped, rxRequired);
    }
    void Record(const ActualFilterClass& rxDropped, const ActualFilterClass& rxRequired)
    {
        ++amCalls;
        amDropped = rxDropped.GetFilterType();
        amRequired = rxRequired.GetFilterType();
    }
    bool amTake = false;
    int amCalls = 0;
    // HandIn is neither of the filters the test expects, so a call that was never recorded cannot
    // look like a match.
    ValueFilterType amDropped = HandIn;
    ValueFilterType amRequired = HandIn;
};

// A window that takes dropped colours, as a display window does.
class ColourWindow : public WorkWindow
{
public:
    ColourWindow() : WorkWindow(nullptr) {}
    // Everything is let through here, so that a refusal comes from ColorDrop::Drop() and not from
    // the window.
    bool QueryDrop(DropEvent&) override { return true; }
    bool Drop(const DropEvent& rxEvent) override
    {
        amTaken = amDrop.Drop(rxEvent);
        return amTaken;
    }
    ColorDrop amDrop;
    bool amTaken = false;
};

class ColourDrops : public GuiTest
{
protected:
    ColourDrops()
    {
        amWindow.SetOutputSizePixel(Size(200, 150));
        amWindow.EnableDrop();
        // The window has to be shown before DropOn() runs, as it takes the native window handle
        // from the frame.
        amWindow.Show();
        Process();
    }
    ~ColourDrops() override { DragServer::Clear(); }

    // Drops the data on the window as Qt delivers a drop.
    bool DropOn(QMimeData& rxData)
    {
        // The events go to the native window and not to a widget, so Qt itself finds the receiver;
        // the position is therefore in frame coordinates. The enter event must come first, because
        // Qt settles the drop target with it.
        QWindow* plTop = guiqt::FrameOf(&amWindow)->windowHandle();
        const QPoint alPos = guiqt::OutputOf(&amWindow)->mapTo(guiqt::FrameOf(&amWindow), QPoint(50, 50));
        QDragEnterEvent alEnter(alPos, Qt::CopyAction, &rxData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plTop, &alEnter);
        QDropEvent alDrop(alPos, Qt::CopyAction, &rxData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plTop, &alDrop);
        return amWindow.amTaken;
    }
    // What the program offers for its own drag, as another window receives it.
    bool DropDragged(const TPtMesswert& rxValue)
    {
        ColorDrag alDrag;
        alDrag.SetMeasurementValue(rxValue);
        alDrag.SetSourceWindow(&amWindow);
        EXPECT_TRUE(alDrag.Drag());
        // The caller owns the new mime data, and the pointer keeps it alive until both events have
        // been delivered.
        std::unique_ptr<QMimeData> plData(guiqt::NewOutgoingMimeData());
        return DropOn(*plData);
    }

    ColourWindow amWindow;
};
} // namespace

TEST_F(ColourDrops, ADraggedValueArrivesEqual)
{
    // This value carries a Lab under a condition of its own (A, 10°, D65 filter) on top of the
    // spectral value, so both parts have to survive the transfer.
    TPtMesswert alBoth = SpectralValue("Both");
    alBoth.SetLab(LABVector(10.0f, 20.0f, 30.0f, TestCondition("A", TenDeg, D65Filter)));
    for (const TPtMesswert& rlValue : {SpectralValue("Red 12"), LabValue("Lab only"), alBoth})
    {
        SCOPED_TRACE(rlValue.GetBezeichnung().ToStdString());
        // Drop() is the one place that sets amTaken, so without this reset a drop that never
        // arrived would repeat the success of the value before.
        amWindow.amTaken = false;
        ASSERT_TRUE(DropDragged(rlValue));
        ExpectSameMeasurement(rlValue, amWindow.amDrop.GetMeasurementValue());
    }
}

TEST_F(ColourDrops, OtherDataIsRefused)
{
    QMimeData alText;
    alText.setText("Lab 50 10 10");
    EXPECT_FALSE(DropOn(alText));

    QMimeData alBroken;
    // The format is the right one and only the content is unreadable, so this refusal has to come
    // from reading the record, unlike the one for plain text.
    alBroken.setData(guiqt::MimeTypeOf(ColorDrag::GetFormat()), QByteArray("3\nnot a record\n"));
    EXPECT_FALSE(DropOn(alBroken));
    EXPECT_FALSE(amWindow.amDrop.GetMeasurementValue().IsValid()) << "nothing taken";
}

TEST_F(ColourDrops, AColourOfAnotherFilterNeedsTheWarningsConsent)
{
    const TPtMesswert alValue = SpectralValue("Polarised");
    // The rest of the test relies on this filter differing from the required NoFilter.
    ASSERT_EQ(alValue.GetPhysicalFilter(), PolFilter);
    amWindow.amDrop.SetFilter(NoFilter);
    EXPECT_FALSE(DropDragged(alValue)) << "without a warning";

    // The test keeps its own pointer to the recorder, so it can read the calls and change the
    // answer while ColorDrop uses it.
    boost::shared_ptr<WrongFilterRecorder> plWarning(new WrongFilterRecorder);
    amWindow.amDrop.SetWrongFilterWarning(plWarning);
    EXPECT_FALSE(DropDragged(alValue));
    EXPECT_EQ(plWarning->amCalls, 1);
    EXPECT_EQ(plWarning->amDropped, PolFilter);
    EXPECT_EQ(plWarning->amRequired, NoFilter);
    EXPECT_FALSE(amWindow.amDrop.GetMeasurementValue().IsValid());

    // The same value and the same required filter as before: only the answer changes, and the drop
    // now succeeds.
    plWarning->amTake = true;
    EXPECT_TRUE(DropDragged(alValue));
    ExpectSameMeasurement(alValue, amWindow.amDrop.GetMeasurementValue());

    amWindow.amDrop.SetFilter(PolFilter);
    // Counting starts again, so a report from the drops before cannot hide or imitate one for the
    // matching filter.
    plWarning->amCalls = 0;
    EXPECT_TRUE(DropDragged(alValue));
    EXPECT_EQ(plWarning->amCalls, 0) << "the required filter needs no warning";
}
