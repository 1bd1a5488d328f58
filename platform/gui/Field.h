#pragma once
// Fields for a date and for a time of day; Modify runs when the user changes them.

#include "platform/base/DateTime.h"
#include "platform/gui/Control.h"

class DateField : public Control
{
public:
    DateField(Window* pxParent, WinBits axStyle = 0);
    DateField(Window* pxParent, const ResId& rxId);
    ~DateField() override;
    virtual void Modify();
    void ChangeModifyHdl(const Link& rxLink) { amModifyHdl = rxLink; }
    void SetDate(const Date& rxDate);
    Date GetDate() const;

private:
    Link amModifyHdl;
};

class TimeField : public Control
{
public:
    TimeField(Window* pxParent, WinBits axStyle = 0);
    TimeField(Window* pxParent, const ResId& rxId);
    ~TimeField() override;
    virtual void Modify();
    void ChangeModifyHdl(const Link& rxLink) { amModifyHdl = rxLink; }
    void SetTime(const Time& rxTime);
    Time GetTime() const;

private:
    Link amModifyHdl;
};
