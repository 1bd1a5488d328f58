#pragma once
// A date field bound to a database date: set from it when built, read back
// on request. It owns neither.

#include "platform/objdb/PtDate.h"

class DateField;

class DateEditor
{
public:
    DateEditor(DateField& rxField, const PtDate& rxDate);
    PtDate GetDate() const;
    void SetDate(const PtDate& rxDate);

private:
    DateField& rmField;
};
