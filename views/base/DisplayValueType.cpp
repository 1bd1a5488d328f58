/*
 * Chooses axis labels and the value types of a Lab diagram's two plots. The label table is indexed
 * by value type, so its rows must keep the order of the enum: row 12, VT_DENSITY, holds "dD".
 */
#include "views/base/DisplayValueType.h"

namespace
{
// Vertical, then horizontal label, by value type; equal strength by layout below.
const char* const cgLabels[cgNrOfValueTypes][2] = {
    {"db*", "da*"}, {"dL*", ""}, {"da*", ""}, {"db*", ""}, {"dC*", ""}, {"dH*", ""}, {"dE*", ""},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"100 %", ""}, {"dD", ""}, {"", ""},
    {"dBqv", "dAqv"}, {"dLqv", ""}, {"dAqv", ""}, {"dBqv", ""}, {"dLqv", ""}, {"dCqv", ""}, {"dHqv", ""},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}};
} // namespace

PlotLabels GetPlotLabels(int axValueType, GraphLayout axLayout)
{
    // Must come before the table lookup, because the table's row for this type is empty. Layouts
    // other than plane and bar get no labels.
    if (axValueType == VT_EQUAL_STRENGTH)
    {
        if (axLayout == GL_PLANE)
            return {String("db*"), String("da*")};
        if (axLayout == GL_BAR)
            return {String("dL*"), String()};
        return {};
    }
    // Keeps the index inside the table; unknown types get empty labels.
    if (axValueType < 0 || axValueType >= cgNrOfValueTypes)
        return {};
    return {String(cgLabels[axValueType][0]), String(cgLabels[axValueType][1])};
}

int GetLabBarValueType(int axWindowValueType)
{
    if (axWindowValueType == VT_LAB)
        return VT_DL;
    if (axWindowValueType == VT_EQUAL_STRENGTH)
        return VT_EQUAL_STRENGTH;
    // Every remaining window type falls through to the qv plot, as in GetLabPlaneValueType.
    return VT_DLQV;
}

int GetLabPlaneValueType(int axWindowValueType)
{
    if (axWindowValueType == VT_LAB)
        return VT_AB_PLANE;
    if (axWindowValueType == VT_EQUAL_STRENGTH)
        return VT_EQUAL_STRENGTH;
    return VT_QV_PLANE;
}
