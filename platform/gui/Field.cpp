/*
 * Backs the date and time fields with Qt's QDateEdit and QTimeEdit. The constructors hand Control
 * a factory for the widget, then connect its change signal to the virtual Modify, which calls the
 * stored handler. The setters raise amSettingText while they write, so the signal they cause is
 * not reported. The getters read the widget itself, as no copy of the value is kept here.
 */
#include "platform/gui/Field.h"

#include "platform/gui/ControlQt.h"

#include <QDateEdit>
#include <QTimeEdit>

using namespace guiqt;

namespace
{
WindowImpl* NewDateField(Window* pxParent, WinBits)
{
    EnsureQtApplication();
    auto* plEdit = new QDateEdit;
    plEdit->setDisplayFormat("dd.MM.yyyy");
    return NewControlImpl(pxParent, plEdit);
}

WindowImpl* NewTimeField(Window* pxParent, WinBits)
{
    EnsureQtApplication();
    auto* plEdit = new QTimeEdit;
    plEdit->setDisplayFormat("HH:mm:ss");
    return NewControlImpl(pxParent, plEdit);
}


// Only the user's edits count, not SetDate or SetTime.
template <class F>
void ConnectEdits(F* pxField, QDateTimeEdit* pxEdit)
{
    // Both widgets derive from QDateTimeEdit, so one signal serves both. It also fires inside
    // setDate and setTime, hence the flag test.
    ConnectControl(pxField, pxEdit, &QDateTimeEdit::dateTimeChanged, [](F* pxThis) {
        if (!pxThis->GetWindowImpl()->amSettingText)
            pxThis->Modify();
    });
}

// Lowers the flag on leaving the scope, also by an exception. Two must not nest on one impl: the
// inner one's end lowers the flag for the outer one too.
struct SettingScope
{
    WindowImpl* pmImpl;
    explicit SettingScope(WindowImpl* pxImpl) : pmImpl(pxImpl) { pmImpl->amSettingText = true; }
    ~SettingScope() { pmImpl->amSettingText = false; }
};
} // namespace

DateField::DateField(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewDateField)
{
    ConnectEdits(this, WidgetOf<QDateEdit>(this));
}

DateField::DateField(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "DateField", &NewDateField)
{
    ConnectEdits(this, WidgetOf<QDateEdit>(this));
}

DateField::~DateField() = default;
void DateField::Modify() { amModifyHdl.Call(this); }

void DateField::SetDate(const Date& rxDate)
{
    SettingScope alScope(GetWindowImpl());
    // QDate takes the year first, Date the day. Qt ignores an invalid date, so the field then
    // keeps its old value.
    WidgetOf<QDateEdit>(this)->setDate(QDate(rxDate.GetYear(), rxDate.GetMonth(), rxDate.GetDay()));
}

Date DateField::GetDate() const
{
    QDate alDate = WidgetOf<QDateEdit>(this)->date();
    return Date(uint16_t(alDate.day()), uint16_t(alDate.month()), uint16_t(alDate.year()));
}

TimeField::TimeField(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewTimeField)
{
    ConnectEdits(this, WidgetOf<QTimeEdit>(this));
}

TimeField::TimeField(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "TimeField", &NewTimeField)
{
    ConnectEdits(this, WidgetOf<QTimeEdit>(this));
}

TimeField::~TimeField() = default;
void TimeField::Modify() { amModifyHdl.Call(this); }

void TimeField::SetTime(const Time& rxTime)
{
    SettingScope alScope(GetWindowImpl());
    WidgetOf<QTimeEdit>(this)->setTime(QTime(rxTime.GetHour(), rxTime.GetMin(), rxTime.GetSec()));
}

Time TimeField::GetTime() const
{
    QTime alTime = WidgetOf<QTimeEdit>(this)->time();
    return Time(uint16_t(alTime.hour()), uint16_t(alTime.minute()), uint16_t(alTime.second()));
}
