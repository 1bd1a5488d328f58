/*
 * Holds the program's one installed back end and the default answers for optional features.
 * GetSpmBackend creates a simulated instrument when none is installed, and InstallSpmBackend
 * replaces it, both under the same mutex.
 */
#include "platform/instrument/SpmBackend.h"

#include "platform/instrument/SimulatedSpmBackend.h"

#include <mutex>

namespace
{
std::mutex agMutex;
std::shared_ptr<SpmBackend> pgBackend;
} // namespace

SpmBackend::~SpmBackend() = default;

void SpmBackend::SetFailureHandler(const FailureHandler&) {}

// These defaults leave their output arguments untouched, so callers must check the result before
// using them.
bool SpmBackend::FileChangeDrive(const std::string&) { return false; }
bool SpmBackend::FileChangeDir(const std::string&) { return false; }
bool SpmBackend::FileEntryCount(unsigned short&) { return false; }
bool SpmBackend::FileEntry(unsigned short, std::string&, unsigned char&) { return false; }
bool SpmBackend::FileCreate(const std::string&, int, unsigned long) { return false; }
bool SpmBackend::FileAccessStart(const std::string&, int) { return false; }
bool SpmBackend::FileWriteBlock(const std::string&, const unsigned char*) { return false; }
bool SpmBackend::FileSize(const std::string&, unsigned long&) { return false; }
bool SpmBackend::FileReadBlock(const std::string&, unsigned char*, bool&) { return false; }
bool SpmBackend::FileAccessEnd(const std::string&) { return false; }
bool SpmBackend::HasFileSystem() const { return false; }
bool SpmBackend::CanReceiveReferences() const { return false; }
bool SpmBackend::UsesJobFiles() const { return false; }
bool SpmBackend::CheckSettings(const MeasuringCondition&) { return false; }
bool SpmBackend::SetValueNumber(int, int) { return false; }
bool SpmBackend::ControlDownload(int, int) { return false; }
bool SpmBackend::ReferenceDownload(int, const std::string&, const TPtMesswert&, const Toleranz&) { return false; }

std::shared_ptr<SpmBackend> GetSpmBackend()
{
    std::lock_guard<std::mutex> alLock(agMutex);
    // Created on first use and then kept, so later callers share the same instrument and its
    // state.
    if (!pgBackend)
        pgBackend = std::make_shared<SimulatedSpmBackend>();
    return pgBackend;
}

void InstallSpmBackend(std::shared_ptr<SpmBackend> pxBackend)
{
    std::lock_guard<std::mutex> alLock(agMutex);
    // Callers that already hold the previous back end keep it alive and go on using it. If this
    // was its last owner, it is destroyed while agMutex is held, so its destructor must not call
    // either function here.
    pgBackend = std::move(pxBackend);
}
