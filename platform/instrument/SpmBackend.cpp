#include "platform/instrument/SpmBackend.h"

#include "platform/instrument/SimulatedSpmBackend.h"

#include <mutex>

namespace
{
std::mutex agMutex;
std::shared_ptr<SpmBackend> pgBackend;
} // namespace

SpmBackend::~SpmBackend() = default;

std::shared_ptr<SpmBackend> GetSpmBackend()
{
    std::lock_guard<std::mutex> alLock(agMutex);
    if (!pgBackend)
        pgBackend = std::make_shared<SimulatedSpmBackend>();
    return pgBackend;
}

void InstallSpmBackend(std::shared_ptr<SpmBackend> pxBackend)
{
    std::lock_guard<std::mutex> alLock(agMutex);
    pgBackend = std::move(pxBackend);
}
