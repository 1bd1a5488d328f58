// The driver's job and library file reader: from a stream and from the file
// it reads the same, and what it reads stays within its limits.
#include "FuzzCheck.h"

#include "driver/CJob.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alBytes(reinterpret_cast<const char*>(pxData), axSize);
    Kivex::CJob alFromStream;
    std::istringstream alIn(alBytes);
    const int alStreamRead = alFromStream.Read(alIn);
    Kivex::CJob alFromFile;
    alFromFile.SetPath(FuzzFolder::Write("input.qjf", pxData, axSize));
    const int alFileRead = alFromFile.Read();
    FUZZ_CHECK(alStreamRead == alFileRead);
    FUZZ_CHECK((alStreamRead == 1) == alFromStream.ReadError().empty());
    if (alStreamRead != 1)
        return 0;
    FUZZ_CHECK(alFromStream.GetStandardCount() == alFromFile.GetStandardCount());
    FUZZ_CHECK(alFromStream.GetItemCount() == alFromFile.GetItemCount());
    FUZZ_CHECK(alFromStream.IsJobTemplate() == alFromFile.IsJobTemplate());
    FUZZ_CHECK(alFromStream.GetTitle() == alFromFile.GetTitle());
    for (int i = 0; i < alFromStream.GetItemCount(); ++i)
        FUZZ_CHECK(alFromStream.GetItemType(i) == alFromFile.GetItemType(i));
    return 0;
}
