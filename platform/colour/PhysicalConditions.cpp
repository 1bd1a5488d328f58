/*
 * Supplies the texts of filters and white bases. A filter has a stored text from EnumConverter and
 * a display name from a process-wide table that can be changed at run time, so only the stored
 * text is independent of the language.
 */
#include "platform/colour/PhysicalConditions.h"

#include "platform/base/EnumConverter.h"

#include <map>

namespace
{
// Answers a reference so that SetDisplayFilterName can write into the same table the lookups read.
std::map<ValueFilterType, String>& DisplayNames()
{
    static std::map<ValueFilterType, String> alNames = {
        {HandIn, "Entered by hand"},
        {NoFilter, "No filter"},
        {PolFilter, "Polarisation filter"},
        {D65Filter, "D65 filter"},
        {Repro, "Repro"},
        {UVCutFilter, "UV cut filter"},
        {CustomFilter, "Custom filter"},
        {D8iFilter, "d/8 specular included"},
        {D8eFilter, "d/8 specular excluded"},
        {D8tFilter, "d/8 transmission"},
        {CalCheckFilter, "Calibration check"},
        {ND0Filter, "ND0 filter"},
    };
    return alNames;
}
} // namespace

int ActualFilterClass::GetGeometry() const
{
    return amType == D8iFilter || amType == D8eFilter || amType == D8tFilter ? 2 : 0;
}

String ActualFilterClass::GetText() const
{
    // A filter type the converter rejects gives an empty text instead of an exception.
    try
    {
        return String(EnumConverter<ValueFilterType>(amType).ToString());
    }
    catch (const EnumConverterException&)
    {
        return String();
    }
}

String ActualFilterClass::GetDisplayName() const
{
    // Searching with find keeps an unknown type from being added with an empty name, as operator[]
    // would do.
    const auto alFound = DisplayNames().find(amType);
    return alFound == DisplayNames().end() ? String() : alFound->second;
}

String ActualFilterClass::GetShownName() const
{
    const String alShown = GetDisplayName();
    // A display name set to an empty string counts as none and also falls back to the stored text.
    return alShown.IsEmpty() ? GetText() : alShown;
}

void ActualFilterClass::SetDisplayFilterName(ValueFilterType axType, const String& rxName)
{
    // Adds an entry when the table has none for this type.
    DisplayNames()[axType] = rxName;
}

String WBaseClass::GetText() const
{
    switch (amType)
    {
    case Pap:
        return String("Paper");
    case Abs:
        return String("Absolute");
    case BothW:
        return String("Both");
    default:
        return String();
    }
}
