/*
 * Helpers for taking a reference: where the button bar sits, where the scanning table stands, and
 * a one-step wizard that yields a colour from a CxF file. The two calls that can fail return false
 * and write their output argument only on success, so the caller's value survives a cancel.
 */
#include "dialogs/ReferencePicks.h"

#include "platform/base/Geometry.h"
#include "platform/gui/Window.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/wizard/CxFSelectionStep.h"
#include "platform/wizard/Wizard.h"

#include <boost/make_shared.hpp>

namespace
{
constexpr uint16_t cgWizardDialogType = 1;
constexpr long cgBarFromBottom = 125;
constexpr long cgBarButton = 32;
} // namespace

namespace ReferencePicks
{
Point BarPosition(const Window& rxEditor)
{
    // An output height of 600 puts the bar at y = 475. The result depends on the current height,
    // so a position kept across a resize is out of date.
    return Point(BAR_MARGIN, rxEditor.GetOutputSizePixel().Height() - cgBarFromBottom);
}

Size BarButtonSize() { return Size(cgBarButton, cgBarButton); }

bool ReadTablePosition(Point& rxPosition)
{
    long alX = 0;
    long alY = 0;
    long alZ = 0;
    if (!MARWICKProtokoll().OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ))
        return false;
    rxPosition = Point(alX, alY);
    return true;
}

bool RunCxFWizard(const std::string& rxTitle, ValueFilterType axFilter, const std::string& rxFile,
                  std::optional<bool> axAllowLab, TPtMesswert& rxValue)
{
    // The step holds references to both for as long as it lives.
    ValueFilterType alFilter = axFilter;
    TPtMesswert alValue;
    const boost::shared_ptr<CxFSelectionStep> plStep = boost::make_shared<CxFSelectionStep>(alValue, alFilter);
    if (!rxFile.empty())
        plStep->SetFile(rxFile);
    if (axAllowLab)
        plStep->AllowLabValues(*axAllowLab);
    SingleWizard alWizard(rxTitle, plStep, cgWizardDialogType);
    if (!alWizard.Run())
        return false;
    rxValue = alValue;
    return true;
}
} // namespace ReferencePicks
