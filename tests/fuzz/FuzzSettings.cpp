// The driver's settings file: a key written reads back as written, every
// other key reads as it did before, and a file the writer refuses is left
// byte for byte. The first two bytes choose the section and key, the rest
// of the first line is the value, the other lines are the file.
#include "FuzzCheck.h"

#include "driver/DriverSettings.h"
#include "platform/base/IniSyntax.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
const char* const clSections[] = {"Options", "Ports", "options", "Two Words"};
const char* const clKeys[] = {"Connection", "Config", "COM7", "key"};
const char* const NONE = "\x01none";

std::string FileBytes(const std::string& rxPath)
{
    std::ifstream alFile(rxPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(alFile), std::istreambuf_iterator<char>());
}

bool SameIgnoringCase(const std::string& rxLeft, const std::string& rxRight)
{
    if (rxLeft.size() != rxRight.size())
        return false;
    for (std::size_t i = 0; i < rxLeft.size(); ++i)
        if (std::tolower((unsigned char)rxLeft[i]) != std::tolower((unsigned char)rxRight[i]))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    if (axSize < 2)
        return 0;
    const std::string alSection = clSections[pxData[0] % 4], alKey = clKeys[pxData[1] % 4];
    const std::string_view alRest(reinterpret_cast<const char*>(pxData) + 2, axSize - 2);
    const std::size_t alBreak = std::min(alRest.find('\n'), alRest.size());
    // Values are read without their outer blanks; printable ASCII keeps them comparable.
    std::string alValue;
    for (char c : alRest.substr(0, std::min<std::size_t>(alBreak, 200)))
        if (c >= 0x20 && c < 0x7F)
            alValue += c;
    alValue = std::string(IniSyntax::Trim(alValue));
    const std::string_view alFile = alRest.substr(std::min(alBreak + 1, alRest.size()));

    const std::string alPath = FuzzFolder::Write("Kivex.ini", alFile.data(), alFile.size());
    Kivex::SetDriverSettingsPath(alPath); // forgets what was read before
    std::vector<std::pair<std::string, std::string>> alBefore;
    for (const char* plSection : clSections)
        for (const char* plKey : clKeys)
            alBefore.emplace_back(Kivex::ReadDriverSetting(plSection, plKey, NONE), std::string(plSection) + plKey);
    for (const auto& [rlValue, rlName] : alBefore)
        FUZZ_CHECK(rlValue.find_first_of("\r\n") == std::string::npos);

    if (!Kivex::WriteDriverSetting(alSection, alKey, alValue))
    {
        FUZZ_CHECK(FileBytes(alPath) == alFile);
        return 0;
    }
    FUZZ_CHECK(Kivex::ReadDriverSetting(alSection, alKey, NONE) == alValue);
    std::size_t i = 0;
    for (const char* plSection : clSections)
        for (const char* plKey : clKeys)
        {
            const bool alWritten = SameIgnoringCase(plSection, alSection) && SameIgnoringCase(plKey, alKey);
            FUZZ_CHECK(alWritten || Kivex::ReadDriverSetting(plSection, plKey, NONE) == alBefore[i].first);
            ++i;
        }
    return 0;
}
