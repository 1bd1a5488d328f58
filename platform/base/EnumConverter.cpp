/*
 * Converts between enumeration values and their texts by searching a table of pairs. Constructing
 * a converter binds it to the table of its enumeration, which BindTable fills through the matching
 * FillTable specialisation on first use. ToString then searches that table by value and ToEnum by
 * text, and both throw when nothing matches. A further enumeration needs a FillTable
 * specialisation and an explicit instantiation at the end.
 */
#include "platform/base/EnumConverter.h"

namespace
{
// Declared without a body, so an enumeration that lacks a specialisation below fails to build
// instead of getting an empty table.
template <class T>
void FillTable(std::vector<std::pair<T, std::string>>& rxTable);

template <>
void FillTable(std::vector<std::pair<EditingMode, std::string>>& rxTable)
{
    rxTable = {{AuftragModus, "AuftragModus"}, {SerieModus, "SerieModus"}};
}

template <>
void FillTable(std::vector<std::pair<ObserverType, std::string>>& rxTable)
{
    // The dummy enumerator has a pair as well, so it converts in both directions like its
    // neighbours.
    rxTable = {{TwoDeg, "TwoDeg"}, {TenDeg, "TenDeg"}, {Custom, "Custom"}, {ObserverTypeDummy, "ObserverTypeDummy"}};
}

template <>
void FillTable(std::vector<std::pair<StoredWBaseType, std::string>>& rxTable)
{
    rxTable = {{Pap, "Pap"}, {Abs, "Abs"}, {BothW, "BothW"}, {StoredWBaseTypeDummy, "StoredWBaseTypeDummy"}};
}

template <>
void FillTable(std::vector<std::pair<ValueFilterType, std::string>>& rxTable)
{
    rxTable = {
        {HandIn, "HandIn"},
        {NoFilter, "NoFilter"},
        {PolFilter, "PolFilter"},
        {D65Filter, "D65Filter"},
        {Repro, "Repro"},
        {UVCutFilter, "UVCutFilter"},
        {CustomFilter, "CustomFilter"},
        {D8iFilter, "D8iFilter"},
        {D8eFilter, "D8eFilter"},
        {D8tFilter, "D8tFilter"},
        {CalCheckFilter, "CalCheckFilter"},
        {ND0Filter, "ND0Filter"},
        {ValueFilterTypeDummy, "ValueFilterTypeDummy"},
    };
}

template <>
void FillTable(std::vector<std::pair<FilterMode, std::string>>& rxTable)
{
    rxTable = {
        {F_All, "F_All"},       {F_Last, "F_Last"}, {F_FromNrToNr, "F_FromNrToNr"},
        {F_PlusMinus, "F_PlusMinus"}, {F_Today, "F_Today"}, {F_Date, "F_Date"},
        {F_FromDateTimeToDateTime, "F_FromDateTimeToDateTime"},
    };
}

template <>
void FillTable(std::vector<std::pair<WindowState, std::string>>& rxTable)
{
    rxTable = {{Normal, "Normal"}, {Maximized, "Maximized"}, {Minimized, "Minimized"}};
}

template <>
void FillTable(std::vector<std::pair<ToleranceType, std::string>>& rxTable)
{
    rxTable = {
        {CIE_dE, "CIE_dE"},
        {CIE_dLab, "CIE_dLab"},
        {FMC, "FMC"},
        {CMC, "CMC"},
        {LABQV, "LABQV"},
        {DEQV, "DEQV"},
        {DE94, "DE94"},
        {D, "D"},
        {CIE_dLCH_Elliptical, "CIE_dLCH_Elliptical"},
        {LCHqv_Elliptical, "LCHqv_Elliptical"},
        {DE2000, "DE2000"},
        {LAST_TYPE, "LAST_TYPE"},
    };
}
} // namespace

// The statics exist once per T, so converters of one enumeration share one table. It lives until
// the program ends and is not changed after filling, which keeps the pointers held by converters
// valid.
template <class T>
typename EnumConverter<T>::Table& EnumConverter<T>::BindTable()
{
    static Table alTable;
    static bool alFilled = false;
    if (!alFilled)
    {
        alTable.clear();
        FillTable(alTable);
        alFilled = true;
    }
    return alTable;
}

// amValue stays value-initialised here, so the converter carries no value taken from the text
// until ToEnum looks it up.
template <class T>
EnumConverter<T>::EnumConverter(const std::string& rxText) : amText(rxText), pmTable(&BindTable())
{
}

template <class T>
EnumConverter<T>::EnumConverter(const T& rxValue) : amValue(rxValue), pmTable(&BindTable())
{
}

template <class T>
std::string EnumConverter<T>::ToString() const
{
    // A linear search where the first match wins: if two enumerators had the same number, both
    // would give the text listed first.
    for (const auto& rlPair : *pmTable)
        if (rlPair.first == amValue)
            return rlPair.second;
    throw EnumConverterException("Unknown Enum");
}

template <class T>
T EnumConverter<T>::ToEnum() const
{
    for (const auto& rlPair : *pmTable)
        if (rlPair.second == amText)
            return rlPair.first;
    throw EnumConverterException("Unknown String");
}

template <class T>
const typename EnumConverter<T>::Table& EnumConverter<T>::GetTable()
{
    return BindTable();
}

// The member definitions are in this source file, so other sources can link only against the
// instantiations named here.
template class EnumConverter<EditingMode>;
template class EnumConverter<ObserverType>;
template class EnumConverter<StoredWBaseType>;
template class EnumConverter<ValueFilterType>;
template class EnumConverter<FilterMode>;
template class EnumConverter<WindowState>;
template class EnumConverter<ToleranceType>;
