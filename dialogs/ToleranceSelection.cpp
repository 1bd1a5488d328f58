/*
 * Turns a tolerance into a short display text and asks by radio dialog whether a value keeps its
 * offered tolerance or takes the configured default. SelectTolerance reads the default first,
 * returns a copy of it at once when both tolerance strings match, and otherwise runs the dialog
 * through the chooser or, with none set, through its own ExecuteSelection. The chooser is one
 * static shared by all instances, so setting it affects every later question.
 */
#include "dialogs/ToleranceSelection.h"

#include "domain/TolSet.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/GString.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

namespace
{
// A function-local static is built on the first call, so a chooser can be set at any time, even
// while other statics are still being built.
ToleranceSelection::Chooser& TheChooser()
{
    static ToleranceSelection::Chooser agChooser;
    return agChooser;
}

bool ShowsFirstValue(CXFToleranceModusType axMode)
{
    switch (int(axMode))
    {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 10:
        return true;
    default:
        return false;
    }
}
} // namespace

String ToleranceShortText(const Toleranz& rxTolerance)
{
    const std::string alText = rxTolerance.GetToleranzString().ToStdString();
    // Keeps the part before the first ';'. Without one, find gives npos and substr takes the whole
    // text.
    String alShort = String("(") + String(alText.substr(0, alText.find(';')));
    if (ShowsFirstValue(rxTolerance.GetToleranceModus()))
        alShort += String(": ") + GString(rxTolerance[0], 2);
    return alShort + ")";
}

ToleranceSelection::ToleranceSelection(const Toleranz& rxTolerance, const std::string& rxName)
    : amTolerance(rxTolerance), amName(rxName)
{
}

boost::shared_ptr<Toleranz> ToleranceSelection::SelectTolerance() const
{
    Toleranz alDefault;
    float alCheckFactor = 0.0F;
    TolSet(UserConfig::Instance()).GetData(alDefault, alCheckFactor);
    if (alDefault.GetToleranzString() == amTolerance.GetToleranzString())
        return boost::shared_ptr<Toleranz>(new Toleranz(alDefault));

    const TextSegment alTexts(String("ToleranceSelection"));
    RadioSelectionDialog<ToleranceSource> alDialog(RegisterTopWindow::GetActiveTopWindow());
    alDialog.SetText(alTexts[0]);
    alDialog.SetLabelText(alTexts[1]);
    alDialog.AddChoice(String(amName) + "  " + ToleranceShortText(amTolerance), OfferedTolerance);
    alDialog.AddChoice(alTexts[3] + "  " + ToleranceShortText(alDefault), DefaultTolerance);
    // Preselects the offered tolerance, so confirming without a change keeps the value's own.
    alDialog.SelectChoice(OfferedTolerance);
    const bool alChosen = TheChooser() ? TheChooser()(alDialog) : alDialog.ExecuteSelection();
    if (!alChosen)
        return {};
    return boost::shared_ptr<Toleranz>(
        new Toleranz(alDialog.GetSelectedChoice() == OfferedTolerance ? amTolerance : alDefault));
}

void ToleranceSelection::SetChooser(const Chooser& rxChooser)
{
    TheChooser() = rxChooser;
}
