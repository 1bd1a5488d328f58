/*
 * Checks that seven enumerations convert to their stored texts and back, and that anything else is
 * refused with a fixed message. The constant lists state the expected numbers and texts, and
 * ExpectTable holds each list against the table inside EnumConverter by size, order and content.
 * The two failure helpers turn a thrown EnumConverterException into its message so that it can be
 * compared like a value. A change to an entry or its place in a converter table therefore needs
 * the same change in the list here.
 */
#include "platform/base/EnumConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// No member uses T. It ties each list to its enumeration, so that ExpectTable can deduce which
// converter to test.
template <class T>
struct Pair
{
    // A plain number instead of the enumerator, so a renumbered enumeration is noticed.
    long value;
    const char* text;
};

// The stored vocabulary, pair by pair in table order.
const std::vector<Pair<EditingMode>> cmEditingModes = {{0, "AuftragModus"}, {1, "SerieModus"}};
const std::vector<Pair<ObserverType>> cmObservers = {
    {0, "TwoDeg"}, {1, "TenDeg"}, {2, "Custom"}, {536870911, "ObserverTypeDummy"}};
const std::vector<Pair<StoredWBaseType>> cmWhiteBases = {
    {0, "Pap"}, {1, "Abs"}, {2, "BothW"}, {536870911, "StoredWBaseTypeDummy"}};
const std::vector<Pair<ValueFilterType>> cmFilters = {
    {0, "HandIn"},        {1, "NoFilter"},      {2, "PolFilter"}, {3, "D65Filter"},     {4, "Repro"},
    {5, "UVCutFilter"},   {6, "CustomFilter"},  {7, "D8iFilter"}, {8, "D8eFilter"},     {9, "D8tFilter"},
    {10, "CalCheckFilter"}, {11, "ND0Filter"}, {536870911, "ValueFilterTypeDummy"}};
const std::vector<Pair<FilterMode>> cmFilterModes = {
    {0, "F_All"},   {1, "F_Last"}, {2, "F_FromNrToNr"},           {3, "F_PlusMinus"},
    {4, "F_Today"}, {5, "F_Date"}, {6, "F_FromDateTimeToDateTime"}};
const std::vector<Pair<WindowState>> cmWindowStates = {{0, "Normal"}, {1, "Maximized"}, {2, "Minimized"}};
// The closing LAST_TYPE is an entry like the others, so the first unknown value is 12, not 11.
const std::vector<Pair<ToleranceType>> cmToleranceTypes = {
    {0, "CIE_dE"}, {1, "CIE_dLab"}, {2, "FMC"},  {3, "CMC"},
    {4, "LABQV"},  {5, "DEQV"},     {6, "DE94"}, {7, "D"},
    {8, "CIE_dLCH_Elliptical"}, {9, "LCHqv_Elliptical"}, {10, "DE2000"}, {11, "LAST_TYPE"}};

template <class T>
void ExpectTable(const std::vector<Pair<T>>& rxPairs)
{
    const auto& rlTable = EnumConverter<T>::GetTable();
    // Leaves the function when the sizes differ, so the loop cannot index past the shorter table.
    // The caller still goes on to the other tables.
    ASSERT_EQ(rlTable.size(), rxPairs.size());
    for (std::size_t i = 0; i < rxPairs.size(); ++i)
    {
        const T alValue = static_cast<T>(rxPairs[i].value);
        const std::string alText = rxPairs[i].text;
        EXPECT_EQ(rlTable[i].first, alValue) << alText;
        EXPECT_EQ(EnumConverter<T>(alValue).ToString(), alText);
        EXPECT_EQ(EnumConverter<T>(alText).ToEnum(), alValue) << alText;
        EXPECT_EQ(EnumConverter<T>(EnumConverter<T>(alValue).ToString()).ToEnum(), alValue);
    }
}

// A conversion that succeeds returns "no exception", which matches neither expected message and so
// shows up plainly in the failed comparison. Exceptions of other types pass through to the test.
template <class T>
std::string ToEnumFailure(const std::string& rxText)
{
    try
    {
        EnumConverter<T>(rxText).ToEnum();
    }
    catch (const EnumConverterException& rlError)
    {
        return rlError.what();
    }
    return "no exception";
}

template <class T>
std::string ToStringFailure(long axValue)
{
    try
    {
        // The cast lets a test pass numbers that have no enumerator.
        EnumConverter<T>(static_cast<T>(axValue)).ToString();
    }
    catch (const EnumConverterException& rlError)
    {
        return rlError.what();
    }
    return "no exception";
}
} // namespace

TEST(EnumConverter, EveryTableConvertsBothWaysInTableOrder)
{
    ExpectTable(cmEditingModes);
    ExpectTable(cmObservers);
    ExpectTable(cmWhiteBases);
    ExpectTable(cmFilters);
    ExpectTable(cmFilterModes);
    ExpectTable(cmWindowStates);
    ExpectTable(cmToleranceTypes);
}

TEST(EnumConverter, TextsMatchWholeAndCaseSensitively)
{
    EXPECT_EQ(EnumConverter<ObserverType>(std::string("TenDeg")).ToEnum(), TenDeg);
    // Each text is a near miss of "TenDeg": wrong case, a blank after or before it, or a missing
    // last letter.
    for (const char* plText : {"tendeg", "TenDeg ", " TenDeg", "TenDe", "TENDEG"})
        EXPECT_EQ(ToEnumFailure<ObserverType>(plText), "Unknown String") << plText;
}

TEST(EnumConverter, EmptyTextIsUnknownInEveryTable)
{
    EXPECT_EQ(ToEnumFailure<EditingMode>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<ObserverType>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<StoredWBaseType>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<ValueFilterType>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<FilterMode>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<WindowState>(""), "Unknown String");
    EXPECT_EQ(ToEnumFailure<ToleranceType>(""), "Unknown String");
}

TEST(EnumConverter, ValuesOutsideTheTablesAreUnknown)
{
    EXPECT_EQ(ToStringFailure<EditingMode>(2), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<EditingMode>(-1), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<ObserverType>(3), "Unknown Enum");
    // One below the placeholder value, so the gap between the real entries and the placeholder is
    // unknown too.
    EXPECT_EQ(ToStringFailure<StoredWBaseType>(536870910), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<ValueFilterType>(12), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<FilterMode>(7), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<WindowState>(3), "Unknown Enum");
    EXPECT_EQ(ToStringFailure<ToleranceType>(12), "Unknown Enum");
    // Only the measured-value enumerations have the placeholder entry.
    EXPECT_EQ(ToStringFailure<FilterMode>(536870911), "Unknown Enum");
}

TEST(EnumConverter, ManyConvertersFillTheTableOnce)
{
    for (int i = 0; i < 50; ++i)
    {
        EnumConverter<ValueFilterType>(ValueFilterTypeDummy).ToString();
        EnumConverter<ValueFilterType>(std::string("ND0Filter")).ToEnum();
    }
    // Twelve filters numbered 0 to 11 plus the placeholder make 13. If each of the 100 converters
    // above had added its entries again, the table would be longer.
    EXPECT_EQ(EnumConverter<ValueFilterType>::GetTable().size(), 13u);
}

TEST(EnumConverter, ConverterOnATemporaryStaysValid)
{
    // Both arguments are temporaries that are gone after their statement. The conversions come
    // later, so the converter must hold its own copy and not a reference.
    EnumConverter<WindowState> alFromValue(Maximized);
    EnumConverter<WindowState> alFromText("Minimized");
    EXPECT_EQ(alFromValue.ToString(), "Maximized");
    EXPECT_EQ(alFromText.ToEnum(), Minimized);
}

TEST(EnumConverterException, CarriesItsMessage)
{
    const EnumConverterException alError("Unknown Enum");
    // Read through the base class, as a general handler for std::exception would see it.
    const std::exception& rlBase = alError;
    EXPECT_STREQ(rlBase.what(), "Unknown Enum");
}
