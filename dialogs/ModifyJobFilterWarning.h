#pragma once
// The program's answer to a dropped colour of another physical filter than
// the job requires: an error box naming both filters; the colour is never taken.

#include "platform/instrument/ui/FilterInfo.h"

class String;

class ModifyJobFilterWarning : public FilterInfo
{
public:
    // Shows the box and answers false.
    bool QueryWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired) override;
    void NotifyWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired) override;

    // The box's text: the value's filter and the required one in their places.
    static String MakeText(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired);
};
