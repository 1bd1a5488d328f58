// The instrument's job file: what loads saves, and what was saved loads
// again and saves the same text.
#include "FuzzCheck.h"

#include "exchange/q27/JobFileFactoryScope.h"
#include "exchange/q27/Q27Objects.h"
#include "exchange/q27/THMemoryStream.h"

#include <cstdint>

namespace
{
std::string Saved(const THJob& rxJob)
{
    THMemoryStream alStream;
    FUZZ_CHECK(THASCIIBuilder::Save(rxJob, alStream));
    return std::string(reinterpret_cast<const char*>(alStream.GetData()), std::size_t(alStream.length()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    JobFileFactoryScope alFactory;
    THMemoryStream alIn;
    alIn.write(pxData, long(axSize));
    THJob alJob;
    if (!THASCIIBuilder::Load(alJob, alIn))
        return 0;
    // A job whose values are out of range is refused after loading; it
    // need not save.
    if (!alJob.CheckData())
        return 0;
    const std::string alText = Saved(alJob);
    THMemoryStream alAgainIn;
    alAgainIn.write(alText.data(), long(alText.size()));
    THJob alAgain;
    FUZZ_CHECK(THASCIIBuilder::Load(alAgain, alAgainIn));
    FUZZ_CHECK(alAgain.CheckData());
    FUZZ_CHECK(Saved(alAgain) == alText);
    return 0;
}
