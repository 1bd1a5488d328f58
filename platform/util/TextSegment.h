#pragma once
// The texts shown to the user, from the language file: "[Segment]" headers
// and "n=text" lines (UTF-8), with "\n", "\t" and "\\" escapes.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

class Text
{
public:
    // Adds the segments of rxPath ("…/TW.LNG"; a name without extension gets
    // ".LNG") and, for a country code other than 0, lays the texts of the
    // file with the code in three digits ("…/TW049.LNG") over them, so that
    // texts missing there stay in the default language. False when neither
    // file could be read; a file that is not UTF-8 text or holds no text is
    // not read. pxFault, where given, gets why rxPath was not read when there
    // is more to say than that it cannot be.
    static bool LoadText(const std::string& rxPath, uint16_t axCountryCode, std::string* pxFault = nullptr);
    static void FreeResources();
};

class TextSegment
{
public:
    explicit TextSegment(const String& rxName);

    // Text n of the segment; a missing segment or text gives "" and a log line.
    String operator[](int axIndex) const;
    // The highest entry number plus one; 0 for a segment without entries.
    int GetEntryCount() const;
    const String& GetName() const { return amName; }

private:
    String amName;
    boost::shared_ptr<const std::map<int, String>> pmTexts;
};
