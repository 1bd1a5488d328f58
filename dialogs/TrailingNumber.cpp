/*
 * Scans back from the end for the last run of digits and adds one to it with a decimal carry,
 * leaving the text before and after it as it is.
 */
#include "dialogs/TrailingNumber.h"

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

std::string IncrementTrailingNumber(const std::string& rxName)
{
    size_t alEnd = rxName.size();
    while (alEnd > 0 && !IsDigit(rxName[alEnd - 1]))
        --alEnd;
    size_t alStart = alEnd;
    while (alStart > 0 && IsDigit(rxName[alStart - 1]))
        --alStart;
    if (alStart == alEnd)
        return rxName + "_1";
    std::string alNumber = rxName.substr(alStart, alEnd - alStart);
    size_t alPos = alNumber.size();
    // Each 9 at the end turns to 0 and carries: "A099b" becomes "A100b". "99" runs out of digits
    // at position 0 and gets a 1 in front, "100".
    while (alPos > 0 && alNumber[alPos - 1] == '9')
        alNumber[--alPos] = '0';
    if (alPos == 0)
        alNumber.insert(alNumber.begin(), '1');
    else
        ++alNumber[alPos - 1];
    return rxName.substr(0, alStart) + alNumber + rxName.substr(alEnd);
}
