#pragma once
// Enumerations whose values are stored as texts (EnumConverter): in the
// database, the XML storage and the colour-exchange files.

#include <cstdint>

// Standard observer of a measuring condition.
enum ObserverType : int32_t
{
    TwoDeg = 0,
    TenDeg = 1,
    Custom = 2,
    ObserverTypeDummy = 0x1FFFFFFF
};

// White base of a measurement.
enum StoredWBaseType : int32_t
{
    Pap = 0,
    Abs = 1,
    BothW = 2,
    StoredWBaseTypeDummy = 0x1FFFFFFF
};

// Physical measuring filter.
enum ValueFilterType : int32_t
{
    HandIn = 0,
    NoFilter = 1,
    PolFilter = 2,
    D65Filter = 3,
    Repro = 4,
    UVCutFilter = 5,
    CustomFilter = 6,
    D8iFilter = 7,
    D8eFilter = 8,
    D8tFilter = 9,
    CalCheckFilter = 10,
    ND0Filter = 11,
    ValueFilterTypeDummy = 0x1FFFFFFF
};

// Formula of a tolerance; the numbers are the tolerance modes.
enum ToleranceType : int32_t
{
    CIE_dE = 0,
    CIE_dLab = 1,
    FMC = 2,
    CMC = 3,
    LABQV = 4,
    DEQV = 5,
    DE94 = 6,
    D = 7,
    CIE_dLCH_Elliptical = 8,
    LCHqv_Elliptical = 9,
    DE2000 = 10,
    LAST_TYPE = 11
};

// Mode of a job's measurement-list filter.
enum FilterMode : int32_t
{
    F_All = 0,
    F_Last = 1,
    F_FromNrToNr = 2,
    F_PlusMinus = 3,
    F_Today = 4,
    F_Date = 5,
    F_FromDateTimeToDateTime = 6
};

// State of an open display window.
enum WindowState : int32_t
{
    Normal = 0,
    Maximized = 1,
    Minimized = 2
};

// How a job is looked at: all series at once, or one series at a time.
enum EditingMode : int32_t
{
    AuftragModus = 0,
    SerieModus = 1
};
