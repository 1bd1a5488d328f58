#pragma once
// A job to the instrument's job folder as a job file and a job file back into
// a job, in blocks of 512 bytes through the instrument's protocol object. The
// exports report their own errors in boxes over the active top window and
// answer false on every failure.

class AuftragId;
class THJob;

namespace pellucor::jobtransfer
{
enum UploadResult
{
    Written = 0,
    UploadCancelled = 1,
    UploadFailed = 2,
    NotCreated = 3,
};

enum DownloadResult
{
    Read = 0,
    DownloadCancelled = 1,
    DownloadFailed = 2,
};

// The lowest instrument version that takes job files: 1.18.
constexpr int MinimumVersion = 118;

// The application settings' "DIZ"/"IbexFactor": text on the workstation to
// bytes on the instrument; not above 3.0 (or no number): 4.5.
double ReadSizeFactor();
// The version text read as digits against axMinimum (hundredths); too old
// or unreadable: an error box and false.
bool CheckInstrumentVersion(int axMinimum);
// The version as a decimal number; -0.01 when there is none.
double GetInstrumentFirmwareVersion();
UploadResult UploadJobFile(THJob& rxFile);
DownloadResult DownloadJobFile(THJob& rxFile);
} // namespace pellucor::jobtransfer

bool SaveTWJobToQ27(AuftragId& rxJob);
bool LoadTWJobFromQ27(AuftragId& rxJob);
bool IsJobUploadImplemented();
bool IsJobDownloadImplemented();
bool IsReferencesDownloadImplemented();
