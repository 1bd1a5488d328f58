/*
 * Converts between the database date and the field's date; the latter's constructor takes day,
 * month, year, the database's takes year, month, day.
 */
#include "platform/objui/DateEditor.h"

#include "platform/base/DateTime.h"
#include "platform/gui/Field.h"

DateEditor::DateEditor(DateField& rxField, const PtDate& rxDate) : rmField(rxField) { SetDate(rxDate); }

PtDate DateEditor::GetDate() const
{
    const Date alDate = rmField.GetDate();
    return PtDate(alDate.GetYear(), uint8_t(alDate.GetMonth()), uint8_t(alDate.GetDay()));
}

void DateEditor::SetDate(const PtDate& rxDate)
{
    rmField.SetDate(Date(rxDate.GetDay(), rxDate.GetMonth(), rxDate.GetYear()));
}
