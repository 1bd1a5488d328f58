/*
 * Adds plain words to a driver's failure text by looking up its code, and returns the text as it
 * came when the code has no words.
 */
#include "platform/instrument/KivexReason.h"

namespace
{
// Null tells KivexReason that there is nothing to add.
const char* WordsOf(int axCode)
{
    switch (axCode)
    {
    case -4: return "no USB instrument is found";
    case 177: return "the instrument holds no measurement";
    case 20481:
    case 20484: return "the instrument is not connected";
    case 20482:
    case 20485: return "the instrument did not answer in time";
    case 20486:
    case 20487: return "the instrument's answer was garbled";
    case 20489: return "the instrument needs a white calibration";
    case 20508: return "the measurement was cancelled";
    case 20510: return "the instrument is busy with another operation";
    case 20737: return "the serial port cannot be opened";
    default: return nullptr;
    }
}
} // namespace

std::string KivexReason(int axCode, const std::string& rxDriverText)
{
    const char* plWords = WordsOf(axCode);
    if (!plWords)
        return rxDriverText;
    const std::string alWords = std::string(" (") + plWords + ")";
    // With code 20510, a text already ending in " (the instrument is busy with another operation)"
    // comes back unchanged. The size test keeps the unsigned subtraction from wrapping.
    if (rxDriverText.size() >= alWords.size()
        && rxDriverText.compare(rxDriverText.size() - alWords.size(), alWords.size(), alWords) == 0)
        return rxDriverText;
    return rxDriverText + alWords;
}
