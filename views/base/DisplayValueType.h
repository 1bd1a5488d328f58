#pragma once
// What a window, a pane or a plot shows (the value type), and the layouts a
// plot is drawn in. The display kinds themselves are in domain/DisplayKinds.

#include "platform/base/String.h"

enum DisplayValueType
{
    VT_AB_PLANE = 0,  // da*, db* as a plane
    VT_DL = 1,
    VT_DA = 2,
    VT_DB = 3,
    VT_DC = 4,
    VT_DH = 5,
    VT_DE_STAR = 6,   // labelled, shown by no window
    VT_DE = 7,        // in the formula of the series' tolerance
    VT_LAB = 8,
    VT_LCH = 9,
    VT_REFLECTANCE = 10,
    VT_DYE_STRENGTH = 11,
    VT_DENSITY = 12,
    VT_METAMERISM = 13,
    VT_QV_PLANE = 14, // dAqv, dBqv as a plane
    VT_DLQV = 15,
    VT_DAQV = 16,
    VT_DBQV = 17,
    VT_DLQV_POLAR = 18,
    VT_DCQV = 19,
    VT_DHQV = 20,
    VT_LABQV = 21,
    VT_LCHQV = 22,
    VT_EQUAL_STRENGTH = 23,
    VT_LABCH = 24
};

constexpr int cgNrOfValueTypes = 25;

enum GraphLayout
{
    GL_PLANE = 0,
    GL_BAR = 1,
    GL_TREND = 2,
    GL_CURVE = 3 // the axes of the reflectance curves
};

// The axis texts of a plot of the value type: the vertical axis's, then the
// horizontal axis's; empty where the plot has none.
struct PlotLabels
{
    String amY;
    String amX;
};
PlotLabels GetPlotLabels(int axValueType, GraphLayout axLayout);

// The value types of a Lab diagram's two plots for the window's value type.
int GetLabBarValueType(int axWindowValueType);
int GetLabPlaneValueType(int axWindowValueType);
