/*
 * Converts between the field's time and the database time and passes position and size through to
 * the field, which must outlive the editor because it is held by reference.
 */
#include "dialogs/TimeEditor.h"

#include "platform/base/DateTime.h"
#include "platform/gui/Field.h"

TimeEditor::TimeEditor(TimeField& rxField, const PtTime& rxTime) : rmField(rxField) { SetTime(rxTime); }

PtTime TimeEditor::GetTime() const
{
    // One reading supplies all three parts, so they belong to the same moment.
    const Time alTime = rmField.GetTime();
    return PtTime(uint8_t(alTime.GetHour()), uint8_t(alTime.GetMin()), uint8_t(alTime.GetSec()));
}

void TimeEditor::SetTime(const PtTime& rxTime) { rmField.SetTime(Time(rxTime.GetHour(), rxTime.GetMin(), rxTime.GetSec())); }

Point TimeEditor::GetPosPixel() const { return rmField.GetPosPixel(); }

void TimeEditor::ChangePosPixel(const Point& rxPos) { rmField.SetPosPixel(rxPos); }

Size TimeEditor::GetSizePixel() const { return rmField.GetSizePixel(); }

void TimeEditor::ChangeSizePixel(const Size& rxSize) { rmField.SetSizePixel(rxSize); }
