// The Mif reader: any file reads or fails with a cause, and touches nothing.
#include "FuzzCheck.h"

#include "exchange/mif/MifQAParser.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alPath = FuzzFolder::Write("input.mif", pxData, axSize);
    MifQAParser alParser;
    const std::int32_t alResult = alParser.Read(alPath);
    FUZZ_CHECK((alResult == MifQAParser::READ_OK) == alParser.GetError().empty());
    return 0;
}
