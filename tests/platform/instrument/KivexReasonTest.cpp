#include "platform/instrument/KivexReason.h"

#include <gtest/gtest.h>

// Every failure a user can act on is told in words, whichever text the
// driver gave for it: a status number or its own wording.
TEST(KivexReason, AFailureAUserCanActOnIsToldInWordsWhateverTheDriverWrote)
{
    const struct
    {
        int amCode;
        const char* amDriverText;
        const char* amTold;
    } clCases[] = {
        {20481, "FAILED Measure: Status 5001", "FAILED Measure: Status 5001 (the instrument is not connected)"},
        {20737, "FAILED to Open Serial Port", "FAILED to Open Serial Port (the serial port cannot be opened)"},
        {20484, "Receive: Disconnected while waiting",
         "Receive: Disconnected while waiting (the instrument is not connected)"},
        {20485, "Receive: TIMEOUT", "Receive: TIMEOUT (the instrument did not answer in time)"},
        {-4, "FAILED Connect: no device", "FAILED Connect: no device (no USB instrument is found)"},
        // A code without words, and a text that says them already, stay as they are.
        {20505, "FAILED Measure: Status 501D", "FAILED Measure: Status 501D"},
        {20737, "FAILED to Open Serial Port (the serial port cannot be opened)",
         "FAILED to Open Serial Port (the serial port cannot be opened)"},
    };
    for (const auto& rlCase : clCases)
        EXPECT_EQ(KivexReason(rlCase.amCode, rlCase.amDriverText), rlCase.amTold) << rlCase.amCode;
}
