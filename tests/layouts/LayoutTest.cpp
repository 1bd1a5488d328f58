/*
 * These helpers turn a window into data that tests can compare. ControlsOf walks the child windows
 * by index and records kind, place, size and text, asking KindOf for the kind, and the stream
 * operator makes a mismatch readable in the test output. The fixture's constructor loads the
 * language file, so texts are in place before a test body builds a dialog.
 */
#include "tests/layouts/LayoutTest.h"

#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Field.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/BitmapPushButton.h"

#include "tests/platform/util/ui/UiTest.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <ostream>

std::ostream& operator<<(std::ostream& rxOut, const ControlPlace& rxPlace)
{
    return rxOut << rxPlace.amKind << " " << rxPlace.amX << "," << rxPlace.amY << " " << rxPlace.amWidth << "x"
                 << rxPlace.amHeight << " \"" << rxPlace.amText << "\"";
}

namespace
{
// A dynamic_cast also succeeds for derived classes, so a kind deriving from another must be asked
// first. That is why the bitmap button comes ahead of PushButton and the multi-line edit ahead of
// Edit; a new kind has to be fitted in by the same rule.
std::string KindOf(const Window* pxWindow)
{
    if (dynamic_cast<const BitmapPushButton*>(pxWindow))
        return "BitmapPushButton";
    if (dynamic_cast<const PushButton*>(pxWindow))
        return "PushButton";
    if (dynamic_cast<const CheckBox*>(pxWindow))
        return "CheckBox";
    if (dynamic_cast<const RadioButton*>(pxWindow))
        return "RadioButton";
    if (dynamic_cast<const MultiLineEdit*>(pxWindow))
        return "MultiLineEdit";
    if (dynamic_cast<const Edit*>(pxWindow))
        return "Edit";
    if (dynamic_cast<const FixedText*>(pxWindow))
        return "FixedText";
    if (dynamic_cast<const GroupBox*>(pxWindow))
        return "GroupBox";
    if (dynamic_cast<const DateField*>(pxWindow))
        return "DateField";
    if (dynamic_cast<const TimeField*>(pxWindow))
        return "TimeField";
    if (dynamic_cast<const ListBox*>(pxWindow))
        return "ListBox";
    // Kinds not listed above end up here, as the plain children of the PRESET layouts do.
    return "Window";
}
} // namespace

std::vector<ControlPlace> ControlsOf(const Window& rxWindow)
{
    std::vector<ControlPlace> alControls;
    for (uint16_t i = 0; i < rxWindow.GetChildCount(); ++i)
    {
        const Window* plChild = rxWindow.GetChild(i);
        const Point alPos = plChild->GetPosPixel();
        const Size alSize = plChild->GetSizePixel();
        alControls.push_back({KindOf(plChild), alPos.X(), alPos.Y(), alSize.Width(), alSize.Height(),
                              plChild->GetText().ToStdString()});
    }
    return alControls;
}

std::string Grab(const Window& rxWindow, const std::string& rxName) { return GrabPicture(rxWindow, rxName); }

LayoutTest::LayoutTest() { Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0); }
