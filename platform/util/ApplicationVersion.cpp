/*
 * Builds the version text from the number parts and, when asked, the build date.
 */
#include "platform/util/ApplicationVersion.h"

#include <algorithm>

std::string ApplicationVersion::GetVersionString(int axComponents, bool axWithDate) const
{
    const int alParts[] = {amMajor, amMinor, amBuild};
    // For 6.12 build 3, a count of 0 gives "6" and a count of 5 gives "6.12.3".
    const int alCount = std::clamp(axComponents, 1, 3);
    std::string alText;
    for (int i = 0; i < alCount; ++i)
    {
        if (i > 0)
            alText += '.';
        alText += std::to_string(alParts[i]);
    }
    if (axWithDate && !amDate.empty())
        alText += " " + amDate;
    return alText;
}
