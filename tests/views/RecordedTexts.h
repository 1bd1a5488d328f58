#pragma once
// The texts a recording device was given, in drawing order.

#include "platform/gui/RecordingDevice.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<std::string> RecordedTexts(const RecordingDevice& rxDevice)
{
    std::vector<std::string> alTexts;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        alTexts.push_back(rlCall.amText.ToStdString());
    return alTexts;
}

// The text calls of exactly that text.
inline std::vector<DrawCall> RecordedTextCalls(const RecordingDevice& rxDevice, const String& rxText)
{
    std::vector<DrawCall> alFound;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        if (rlCall.amText == rxText)
            alFound.push_back(rlCall);
    return alFound;
}

inline bool HasRecordedText(const RecordingDevice& rxDevice, const String& rxText)
{
    return !RecordedTextCalls(rxDevice, rxText).empty();
}
