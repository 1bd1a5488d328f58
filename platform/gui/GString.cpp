/*
 * Formats the number while constructing the String base, using International's separator at that
 * moment.
 */
#include "platform/gui/GString.h"

#include "platform/base/NumberText.h"
#include "platform/gui/International.h"

GString::GString(double axValue, int axDecimals, int, int)
    : String(NumberText::Fixed(axValue, axDecimals, char(International::GetNumDecimalSep())))
{
}
