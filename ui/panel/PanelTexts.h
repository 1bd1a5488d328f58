#pragma once
// The control panel's status texts: the sample counter and the filter.

#include "platform/base/String.h"

#include <cstdint>

class FilterData;
class TextSegment;

// "Sample 3 of 20" from the panel's texts 4 and 7; the count comes first in Japanese.
String MakeCounterText(const TextSegment& rxTexts, int32_t axPosition, int32_t axCount, bool axJapanese);
// The filter's description by its mode, dates as DD.MM.YY and times as HH:MM.
String MakeFilterText(const TextSegment& rxTexts, const FilterData& rxFilter);
