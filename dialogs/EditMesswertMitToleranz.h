#pragma once
// The editor of a measured value together with its tolerance, the base of
// the series and standard editors: the measured-value editor with a
// tolerance editor, the physical filter of the measuring condition, the
// hand-over of a scanning table to "Orvana", the question which tolerance a
// taken-over value keeps, and a standard taken from a digital colour library.

#include "dialogs/TolSetVisual.h"
#include "platform/instrument/ui/PhysicalFilterListBox.h"
#include "platform/objui/EditMesswert.h"
#include "platform/util/TextSegment.h"

#include <memory>

class OrvanaHandOver;
class Toleranz;
class TORVELEvent;

class EditMesswertMitToleranz : public EditMesswert
{
public:
    // Orvana's messages: the editor is open (again), it closed, OK is asked for.
    static constexpr unsigned short MSG_EDITOR_OPEN = 82;
    static constexpr unsigned short MSG_EDITOR_CLOSED = 83;
    static constexpr unsigned short MSG_REMOTE_OK = 81;

    EditMesswertMitToleranz(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp);
    ~EditMesswertMitToleranz() override;

    // Runs the dialog on the value and the tolerance; true on OK, and then
    // the tolerance holds the edited mode and values. On cancel the
    // tolerance is untouched (the value is EditMesswert::edit's).
    bool edit(TPtMesswert& rxValue, Toleranz& rxTolerance);

    // True when the user may choose the value's physical filter.
    bool IsConditionFree() const override = 0;
    // A click while a measurement runs is ignored.
    long MessenClickHdl(void* pxButton) override;
    // Measured values, samples with tolerance and standards.
    FlagSet GetHueRelayFlags() const override;
    // A standard or sample with tolerance asks which tolerance to keep; a
    // cancelled question drops the value.
    void ApplyMeasurementValue(const TPtMesswert& rxValue) override;
    // The current conditions with the filter list's filter.
    MeasuringCondition GetMeasuringCondition() const override;
    void Refresh() override;
    // The tolerance values and typed L*a*b* values must be in their ranges.
    bool CheckOK() override;
    // Presses OK (Orvana's message 81).
    virtual long RemoteOkHdl(void* pxArgument);
    long RemoteOkHdlLink(void* pxArgument) { return RemoteOkHdl(pxArgument); }

    // The colour-library button of the derived editors.
    long DigitalStandardHdl(void* pxArgument);
    // The tolerance editor's density filter follows the temporary value's spectrum.
    void UpdateDensityFilter();
    long FilterChangedHdl(void* pxList);
    // A reference of L*a*b* values under another illuminant or observer than
    // GetMeasuringCondition gets the error box naming both conditions, and
    // the answer is false; any other value answers true without a box.
    bool CheckReferenceCondition(const TPtMesswert& rxReference);

    bool IsMeasuring() const { return amMeasuring; }
    PhysicalFilterListBox& GetFilterList() { return amFilterList; }
    TolSetVisual& GetTolSetVisual() { return amTolSetVisual; }

private:
    long PostOfficeOkHdl(TORVELEvent* pxEvent);

    bool amMeasuring = false;
    PhysicalFilterListBox amFilterList;
    TolSetVisual amTolSetVisual;
    // The hand-over while edit runs with a scanning table: it holds the
    // handler of message 81 that was installed before.
    std::unique_ptr<OrvanaHandOver> pmOrvana;
    TextSegment amTexts;
};
