// Each layout's controls, in member order, by kind, place, size and text.

#include "tests/layouts/LayoutTest.h"

#include "platform/gui/Resource.h"
#include "layouts/CodeBuiltLayouts.h"
#include "layouts/DeleteLayouts.h"
#include "layouts/ModalDialogMESSWERTINFO.h"
#include "layouts/ModalDialogMYFILT.h"
#include "layouts/OptionLayouts.h"
#include "layouts/PresetLayouts.h"

#include <functional>
#include <memory>

namespace
{
using Controls = std::vector<ControlPlace>;

// A table describes the layouts, and one test builds each of them and compares its controls and
// its output size with the table. A case holds a build function, not a window, so that
// construction happens inside the running test, after the fixture has been set up. The remaining
// tests look at what the table leaves out: the position and title of dialogs, the exception for a
// resource that does not fit, the release of the resource, and the visibility of the filter
// layout's controls.
struct LayoutCase
{
    // Used as the trace text, so that a failure names the layout it belongs to.
    const char* pmName;
    std::function<std::unique_ptr<Window>()> amBuild;
    Size amOutputSize;
    Controls amControls;
};

// Serves layouts whose constructor takes parent, resource and flag and which carry their own
// RESOURCE_ID. A layout built without a ResId, such as ModalDialogEINST, needs a lambda of its own
// in the table.
template <class L>
std::function<std::unique_ptr<Window>()> FromResource()
{
    return [] { return std::make_unique<L>(nullptr, ResId(L::RESOURCE_ID), true); };
}

// Shared by the modal and the modeless form of this layout, so a moved control is corrected in one
// place for both.
const Controls cgMessWertInfo = {
    {"FixedText", 10, 20, 100, 16, "Std Name:"},     {"FixedText", 115, 20, 182, 16, ""},
    {"FixedText", 10, 50, 100, 16, "Erstellt am:"},  {"FixedText", 115, 50, 182, 16, ""},
    {"FixedText", 10, 70, 100, 16, "Definiert als:"}, {"FixedText", 115, 70, 180, 16, "Rem Spektrum"},
    {"FixedText", 10, 90, 100, 16, "Kunde/Gruppe:"}, {"FixedText", 115, 90, 358, 16, ""},
    {"FixedText", 10, 120, 100, 16, "Weissbezug:"},  {"FixedText", 115, 120, 155, 16, "Papier"},
    {"FixedText", 300, 120, 100, 16, "Lichtart:"},   {"FixedText", 405, 120, 70, 16, ""},
    {"FixedText", 10, 140, 100, 16, "Filter:"},      {"FixedText", 115, 140, 155, 16, "Pol"},
    {"FixedText", 300, 140, 100, 16, "Beobachter:"}, {"FixedText", 405, 140, 70, 16, ""},
    {"FixedText", 10, 185, 100, 16, "Notiz :"},      {"MultiLineEdit", 115, 185, 380, 86, ""},
};

// The argument is taken by value, so clearing the texts leaves the shared constant untouched. The
// modeless form is expected at the same places and sizes but with empty texts.
Controls WithoutTexts(Controls axControls)
{
    for (ControlPlace& rlControl : axControls)
        rlControl.amText.clear();
    return axControls;
}

// The rows follow the order of building, not the place on the screen. In ACTWIN the first button
// stands at x 140 and the second at x 10, so sorting the rows by position would break the
// comparison. The texts are compared byte by byte, which means the umlauts here must be in the
// encoding that ToStdString returns.
std::vector<LayoutCase> Cases()
{
    return {
        {"DEL_FROM_TO", FromResource<ModalDialogDEL_FROM_TO>(), Size(500, 240),
         {{"FixedText", 10, 12, 470, 40, "Delete Samples in Serie XYZ?"},
          {"CheckBox", 10, 110, 301, 20, "Confirm every Sample"},
          {"FixedText", 10, 73, 82, 16, "From Nr.:"},
          {"FixedText", 218, 73, 70, 16, "To:"},
          {"Edit", 114, 72, 70, 20, ""},
          {"Edit", 271, 71, 70, 20, ""}}},
        {"DEL_LAST_SAMPLE", FromResource<ModalDialogDEL_LAST_SAMPLE>(), Size(320, 170),
         {{"FixedText", 10, 12, 302, 25, "Delete last Sample in all series?"},
          {"CheckBox", 10, 44, 301, 20, "Confirm every Sample"}}},
        // Members 4 and 5 are radio buttons 5 (y 110) and 4 (y 135).
        {"MYFILT", FromResource<ModalDialogMYFILT>(), Size(570, 343),
         {{"RadioButton", 20, 35, 130, 20, ""},  {"RadioButton", 20, 60, 130, 20, ""},
          {"RadioButton", 20, 85, 130, 20, ""},  {"RadioButton", 20, 110, 130, 20, ""},
          {"RadioButton", 20, 135, 130, 20, ""}, {"RadioButton", 20, 160, 130, 20, ""},
          {"RadioButton", 20, 185, 130, 20, ""}, {"Edit", 160, 60, 55, 20, ""},
          {"Edit", 160, 85, 55, 20, ""},         {"FixedText", 225, 87, 55, 16, ""},
          {"Edit", 285, 85, 55, 20, ""},         {"Edit", 160, 110, 55, 20, ""},
          {"DateField", 161, 161, 90, 20, ""},   {"FixedText", 300, 187, 60, 16, ""},
          {"DateField", 161, 186, 90, 20, ""},   {"TimeField", 367, 186, 90, 20, ""},
          {"FixedText", 470, 187, 60, 16, ""},   {"FixedText", 40, 212, 110, 16, ""},
          {"DateField", 160, 210, 90, 20, ""},   {"FixedText", 300, 212, 60, 16, ""},
          {"TimeField", 367, 211, 90, 20, ""},   {"FixedText", 470, 212, 60, 16, ""},
          {"GroupBox", 10, 10, 540, 245, ""},    {"PushButton", 430, 280, 120, 25, ""},
          {"PushButton", 300, 280, 120, 25, ""}}},
        {"JOBOPTION", FromResource<ModalDialogJOBOPTION>(), Size(435, 230),
         {{"FixedText", 15, 20, 395, 16, "Beim einfügen eines neuen Samples (Drag&Drop HueRelay) :"},
          {"RadioButton", 15, 55, 395, 20, "Toleranz von den Programmeinstellungen übernehmen"},
          {"RadioButton", 15, 80, 395, 20, "Toleranz vom Sample übernehmen"}}},
        {"STDOPTION", FromResource<ModalDialogSTDOPTION>(), Size(435, 230),
         {{"FixedText", 15, 20, 395, 16, "Beim erzeugen eines neuen Standards :"},
          {"CheckBox", 15, 55, 395, 20, "Bezeichnung übernehmen und Nummer erhöhen"},
          {"CheckBox", 15, 80, 395, 20, "Notiz übernehmen"},
          {"CheckBox", 15, 105, 395, 20, "Nach jeder Messung automatisch auf 'neuer Standard'"}}},
        {"MESSWERTINFO", FromResource<ModalDialogMESSWERTINFO>(), Size(515, 315), cgMessWertInfo},
        {"MESSWERTINFO modeless", [] { return std::make_unique<ModelessDialogMESSWERTINFO>(nullptr, true); },
         Size(515, 315), WithoutTexts(cgMessWertInfo)},
        {"EINST", [] { return std::make_unique<ModalDialogEINST>(nullptr, true); }, Size(570, 356),
         {{"GroupBox", 17, 250, 396, 63, ""}, {"GroupBox", 17, 10, 526, 230, ""}}},
        {"PRESET1", FromResource<ModalDialogPRESET1>(), Size(320, 215), {{"Window", 40, 16, 230, 95, ""}}},
        {"PRESET2", FromResource<ModalDialogPRESET2>(), Size(480, 250),
         {{"Window", 10, 11, 250, 150, ""}, {"Window", 280, 11, 180, 150, ""}}},
        {"ACTWIN", [] { return std::make_unique<WindowACTWIN>(nullptr, ResId(WindowACTWIN::RESOURCE_ID), true); },
         Size(570, 450),
         {{"BitmapPushButton", 140, 285, 120, 20, ""},
          {"BitmapPushButton", 10, 285, 120, 20, ""},
          {"BitmapPushButton", 430, 285, 120, 20, ""},
          {"GroupBox", 10, 0, 540, 240, ""},
          {"BitmapPushButton", 300, 285, 120, 20, ""},
          {"CheckBox", 20, 247, 529, 20, ""},
          {"GroupBox", 10, 237, 540, 35, ""}}},
    };
}
} // namespace

TEST_F(LayoutTest, EachLayoutBuildsItsControlsInMemberOrder)
{
    for (const LayoutCase& rlCase : Cases())
    {
        SCOPED_TRACE(rlCase.pmName);
        // The layout is owned here and destroyed at the end of the round, before the next one is
        // built.
        std::unique_ptr<Window> alLayout = rlCase.amBuild();
        // The vectors are equal only if the number, the order and every field of the controls
        // agree. An additional control fails the test just as a moved one does.
        EXPECT_EQ(ControlsOf(*alLayout), rlCase.amControls);
        EXPECT_EQ(alLayout->GetOutputSizePixel(), rlCase.amOutputSize);
    }
}

TEST_F(LayoutTest, DialogsStandWhereTheirResourcesPlaceThem)
{
    // The position and the title are not part of a LayoutCase, so three layouts are checked for
    // them here.
    ModalDialogDEL_FROM_TO alDelete(nullptr, ResId(ModalDialogDEL_FROM_TO::RESOURCE_ID), true);
    EXPECT_EQ(alDelete.GetText(), String("Delete Samples in Range"));
    EXPECT_EQ(alDelete.GetPosPixel(), Point(99, 175));
    // This layout is given no ResId, yet it has to come up at a fixed position too.
    ModalDialogEINST alSettings(nullptr, true);
    EXPECT_EQ(alSettings.GetPosPixel(), Point(7, 37));
    WindowACTWIN alWindow(nullptr, ResId(WindowACTWIN::RESOURCE_ID), true);
    EXPECT_EQ(alWindow.GetPosPixel(), Point(0, 92));
}

TEST_F(LayoutTest, AResourceLackingAControlThrowsNamingLayoutAndControl)
{
    try
    {
        // Resource 9282 is deliberately not the layout's own. It has to exist and have no second
        // radio button, or the message compared below would be a different one.
        ModalDialogJOBOPTION alLayout(nullptr, ResId(9282), true);
        // Reached only if the constructor returns normally; FAIL then ends the test.
        FAIL() << "no exception";
    }
    catch (const ResourceException& rxError)
    {
        // The message carries the layout's class, the resource number, and the kind and number of
        // the missing control, so the whole text is compared rather than just the exception type.
        EXPECT_STREQ(rxError.what(), "ModalDialogJOBOPTION: resource 9282 lacks RadioButton 2");
    }
    // With number 9999 only the type of the exception is checked, not its message.
    EXPECT_THROW(ModalDialogSTDOPTION(nullptr, ResId(9999), true), ResourceException);
}

TEST_F(LayoutTest, TheResourceIsReleasedAfterBuilding)
{
    ModalDialogDEL_LAST_SAMPLE alLayout(nullptr, ResId(ModalDialogDEL_LAST_SAMPLE::RESOURCE_ID), true);
    // The list of required controls is empty, so no control can be reported as lacking. The
    // exception therefore has to come from the resource itself, which must no longer be open once
    // the layout has been built.
    EXPECT_THROW(Resource::RequireControls(alLayout, "after", ResId(292), {}), ResourceException);
}

TEST_F(LayoutTest, TheFilterLayoutShowsItsControls)
{
    ModalDialogMYFILT alLayout(nullptr, ResId(ModalDialogMYFILT::RESOURCE_ID), true);
    EXPECT_FALSE(Grab(alLayout, "MYFILT").empty());
    // The index starts at 0, while the message counts members from 1 like the note in the table.
    for (uint16_t i = 0; i < alLayout.GetChildCount(); ++i)
        EXPECT_TRUE(alLayout.GetChild(i)->IsVisible()) << "member " << i + 1;
}
