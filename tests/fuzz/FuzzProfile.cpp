// The certification profile reader: the first 3000 bytes are the profile,
// the rest (when there is any) its second-pass twin. A profile is refused
// with 20503 and no commands, or read into the whole upload with a real
// creation date.
#include "FuzzCheck.h"

#include "driver/CertificationProfile.h"
#include "driver/DriverLog.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::size_t alFirst = std::min(axSize, Kivex::PROFILE_MAX_BYTES);
    const std::string alPath = FuzzFolder::Write("input.pro", pxData, alFirst);
    const std::string alTwin = FuzzFolder::Path() + "/input.pr2";
    if (axSize > alFirst)
        FuzzFolder::Write("input.pr2", pxData + alFirst, axSize - alFirst);
    else
        std::remove(alTwin.c_str());
    std::vector<std::string> alCommands;
    const int alCode = Kivex::ProfileCommands(alPath, alCommands);
    if (alCode != 0)
    {
        FUZZ_CHECK(alCode == 20503 && Kivex::DriverErrorCode() == 20503);
        FUZZ_CHECK(alCommands.empty());
        return 0;
    }
    FUZZ_CHECK(alFirst >= Kivex::PROFILE_MIN_BYTES);
    // Per pass: version, date, four tables and the bandwidths for two conditions.
    FUZZ_CHECK(alCommands.size() == 2 * 12 + 1 && alCommands.back() == "Auditrix Store");
    for (const std::string& rlCommand : alCommands)
        FUZZ_CHECK(rlCommand.find_first_of(std::string("\r\n|\0", 4)) == std::string::npos);
    for (std::size_t alPass : {0u, 12u})
    {
        const std::string& rlDate = alCommands[alPass + 1];
        int alParts[6] = {};
        char alRest = 0;
        FUZZ_CHECK(std::sscanf(rlDate.c_str(), "Auditrix set WhenCreated %2d %2d %2d %2d %2d %2d%c", &alParts[0],
                               &alParts[1], &alParts[2], &alParts[3], &alParts[4], &alParts[5], &alRest) == 6);
        FUZZ_CHECK(alParts[0] >= 1 && alParts[0] <= 12 && alParts[1] >= 1 && alParts[1] <= 31);
        FUZZ_CHECK(alParts[3] <= 23 && alParts[4] <= 59 && alParts[5] <= 60);
    }
    return 0;
}
