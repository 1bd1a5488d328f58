/*
 * Moves a job between the program and the instrument, with a THJob and its text form as the stages
 * between. Saving checks the version, the job and its names, fills a THJob, writes it to text in
 * memory and sends that text block by block; loading collects the blocks, parses and range-checks
 * them and applies the result to the job. Both exports run inside RunTransfer, where a true or
 * false answer is final and an empty one asks for the general error box. The conversion settings
 * and the firmware rule must be in place before the Fill or Apply functions run.
 */
#include "exchange/q27/JobTransfer.h"

#include "domain/AuftragId.h"
#include "domain/StoredValues.h"
#include "exchange/q27/ConversionSettings.h"
#include "exchange/q27/JobFileFactoryScope.h"
#include "exchange/q27/JobFileListWindow.h"
#include "exchange/q27/JobToQ27.h"
#include "exchange/q27/THMemoryStream.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SPMProtokoll.h"
#include "platform/util/AppConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace
{
constexpr size_t BLOCK = SPMProtokoll::BlockSize;
constexpr double DEFAULT_SIZE_FACTOR = 4.5;
// Exclusive bound: a configured 3.0 already falls back to 4.5, while 3.2 is taken.
constexpr double LOWEST_SIZE_FACTOR = 3.0;
// Below this firmware the instrument works in its former calibration space.
constexpr double CURRENT_SPACE_FIRMWARE = 3.0;
constexpr const char* CHANNEL = "Q27";
// 8 MiB: far more than an instrument's job folder holds.
constexpr long MAX_JOB_FILE_BLOCKS = 16384;

// The numbers passed in are positions in the "Job1ToQ27" segment, so renumbering that segment
// changes which message appears.
String TransferText(int axIndex)
{
    return TextSegment(String("Job1ToQ27"))[axIndex];
}

void ShowError(const String& rxText)
{
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, rxText).Execute();
}

// The first line, a line break and text 18.
void ShowTransferError(int axFirstLine)
{
    ShowError(TransferText(axFirstLine) + String("\n") + TransferText(18));
}

String Quoted(const String& rxName)
{
    return String("\"") + rxName + String("\"");
}

// Cuts at the first dot, so "a.b.c" gives "a"; without a dot find returns npos and the whole name
// stays.
std::string BaseName(const std::string& rxFileName)
{
    return rxFileName.substr(0, rxFileName.find('.'));
}

// The wait window of a transfer: its first text, a blank and the file's name.
void ShowWait(std::optional<WaitVisualizer>& rxWait, int axFirstText, const std::string& rxFileName)
{
    // Built in the caller's optional, so that the caller decides when the window closes by
    // resetting it.
    rxWait.emplace(RegisterTopWindow::GetActiveTopWindow(),
                   TransferText(axFirstText) + String(" " + BaseName(rxFileName)), TransferText(6), true, true);
    rxWait->SetColorChange(true);
}

// Share of the text moved, from 0 to 1. With a length of 3000, block 3 gives 1536 / 3000 = 0.512.
// The cap is needed because the last block is usually only partly text and a download's length is
// an estimate; a length of 0 counts as done instead of dividing by zero.
double Progress(long axBlocks, double axLength)
{
    return axLength > 0 ? std::min(1.0, double(axBlocks) * double(BLOCK) / axLength) : 1.0;
}

// Below firmware 3.0 the spectra go in the instrument's former space.
void ApplyFirmwareRule(pellucor::jobtoq27::ConversionSettings& rxSettings)
{
    // Version 2.95 switches the space, 3.00 leaves the settings as they were created. A version of
    // -0.01, meaning none, would also count as below.
    if (pellucor::jobtransfer::GetInstrumentFirmwareVersion() < CURRENT_SPACE_FIRMWARE)
        rxSettings.SetCalibrationSpace(pellucor::jobtoq27::Torvel);
}

// The transfer's answer; when it gives none or throws: the error with its
// first line, and false.
template <typename Transfer> bool RunTransfer(const char* pxName, int axErrorLine, Transfer&& axTransfer)
{
    try
    {
        // An answer of false passes through without a box, because the transfer has then shown its
        // own message or the user cancelled. Only an empty answer or an exception reaches the
        // error box below.
        if (const std::optional<bool> alAnswer = axTransfer())
            return *alAnswer;
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string(pxName) + ": " + rxError.what(), CHANNEL);
    }
    ShowTransferError(axErrorLine);
    return false;
}

// Empty without an SPMLib instance, so the version functions need no null check of their own.
std::string VersionText()
{
    const SPMLib* plLib = SPMLib::Instance();
    return plLib ? plLib->GetVersion() : std::string();
}
} // namespace

namespace pellucor::jobtransfer
{
// Parses the setting strictly, independent of the locale: "4,5" stops at the comma, leaves
// characters over and gives 4.5 by way of the default. A missing key reads as "0.0" and ends there
// too.
double ReadSizeFactor()
{
    const std::string alText
        = AppConfig::Instance()->ReadKey(String("DIZ"), String("IbexFactor"), String("0.0")).ToStdString();
    double alFactor = 0;
    const auto [plEnd, alError] = std::from_chars(alText.data(), alText.data() + alText.size(), alFactor);
    // Written as a negated comparison so that a NaN, which compares false with everything, also
    // takes the default.
    if (alError != std::errc() || plEnd != alText.data() + alText.size() || !(alFactor > LOWEST_SIZE_FACTOR))
        return DEFAULT_SIZE_FACTOR;
    return alFactor;
}

double GetInstrumentFirmwareVersion()
{
    return pellucor::jobtoq27::FirmwareVersionHundredths(VersionText()) / 100.0;
}

bool CheckInstrumentVersion(int axMinimum)
{
    const std::string alVersion = VersionText();
    if (pellucor::jobtoq27::FirmwareVersionHundredths(alVersion) >= axMinimum)
        return true;
    LogFile::Instance().Write("Instrument version too old for job files: \"" + alVersion + "\"", CHANNEL);
    char alMinimum[16];
    // Turns hundredths back into a version text: 118 becomes "1.18", and %02d keeps 205 from
    // reading "2.5".
    std::snprintf(alMinimum, sizeof alMinimum, "%d.%02d", axMinimum / 100, axMinimum % 100);
    ShowError(TransferText(13) + String("\n") + TransferText(14) + String(alMinimum) + TransferText(15));
    return false;
}

// Lets the user choose the name, builds the whole text in memory, creates the file and then sends
// the blocks. The text must be complete first, because creating the file takes its size.
// NotCreated is kept apart from UploadFailed since the caller has its own message for it.
UploadResult UploadJobFile(THJob& rxFile)
{
    JobFileListWindow alWindow(RegisterTopWindow::GetActiveTopWindow());
    String alChosen(JobFileNameOf(rxFile.amName));
    if (!alWindow.SelectFileForWrite(alChosen, 1))
        return UploadCancelled;
    const std::string alName = alChosen.ToStdString();
    // Set before Save, so that the name in the written text follows the user's choice and not the
    // job's earlier name.
    rxFile.amName = String(BaseName(alName));

    THMemoryStream alStream;
    {
        JobFileFactoryScope alFactory;
        if (!THASCIIBuilder::Save(rxFile, alStream))
            return UploadFailed;
    }
    const long alLength = alStream.length();
    const double alFactor = ReadSizeFactor();
    SPMProtokoll alProtocol(0);
    // The size is given in the instrument's bytes, not in text characters: 9000 characters at a
    // factor of 4.5 ask for 2000.
    if (!alProtocol.FileCreateDOSFile(alName.c_str(), 1, uint32_t(double(alLength) / alFactor)))
        return NotCreated;

    std::optional<WaitVisualizer> alWait;
    ShowWait(alWait, 7, alName);
    if (!alProtocol.FileDOSAccessStart(alName.c_str(), 0))
        return UploadFailed;
    UploadResult alResult = Written;
    for (long alBlocks = 1; alStream.Remaining() > 0; ++alBlocks)
    {
        alWait->DisplayProgress(Progress(alBlocks, double(alLength)));
        // Zeroed anew for each block, so the end of the last one is padding and not remains of the
        // block before. A text of 1200 bytes takes three blocks, the third with 176 bytes of text
        // and 336 zeros; the download strips such zeros.
        uint8_t alBlock[BLOCK] = {};
        alStream.read(alBlock, long(BLOCK));
        const bool alTaken = alProtocol.FileWriteToDOSFile(alName.c_str(), 0, alBlock);
        // Tested before the write's result, so a block that fails while the user aborts counts as
        // cancelled and brings no error box.
        if (alWait->Aborted())
        {
            alResult = UploadCancelled;
            break;
        }
        if (!alTaken)
        {
            alResult = UploadFailed;
            break;
        }
    }
    // The file is closed whatever happened, so that the instrument keeps no open
    // file.
    if (!alProtocol.FileDOSAccessEnd(alName.c_str()) && alResult == Written)
        alResult = UploadFailed;
    // The wait window goes before the cancel message opens.
    alWait.reset();
    if (alResult == UploadCancelled)
        InfoBox(RegisterTopWindow::GetActiveTopWindow(), TransferText(20)).Execute();
    return alResult;
}

// Reads the chosen file to its end flag, closes it, and only then judges the outcome and parses
// the text. rxFile is untouched until the load, so a cancelled or broken read leaves it as it was.
DownloadResult DownloadJobFile(THJob& rxFile)
{
    JobFileListWindow alWindow(RegisterTopWindow::GetActiveTopWindow());
    String alChosen;
    if (!alWindow.SelectFileForRead(alChosen))
        return DownloadCancelled;
    const std::string alName = alChosen.ToStdString();
    std::optional<WaitVisualizer> alWait;
    ShowWait(alWait, 8, alName);

    SPMProtokoll alProtocol(0);
    uint32_t alSize = 0;
    uint8_t alDate[4];
    uint8_t alTime[3];
    uint8_t alAttributes = 0;
    // The file is opened only after its status could be read; if either step fails, the loop below
    // does not run.
    const bool alOpen = alProtocol.FileDOSStatusRequest(alName.c_str(), alSize, alDate, alTime, alAttributes)
                        && alProtocol.FileDOSAccessStart(alName.c_str(), 1);
    // The size is the instrument's hint, about the text's length divided by
    // the factor: it serves the progress only. The text is every block up to
    // the end flag.
    const double alExpected = double(alSize) * ReadSizeFactor();

    std::string alText;
    bool alRead = alOpen;
    bool alEnd = false;
    bool alCancelled = false;
    for (long alBlocks = 1; alRead && !alEnd; ++alBlocks)
    {
        uint8_t alBlock[BLOCK];
        alRead = alProtocol.FileReadFromDOSFile(alName.c_str(), 0, alBlock, alEnd);
        if (alRead)
            alText.append(reinterpret_cast<const char*>(alBlock), BLOCK);
        alWait->DisplayProgress(Progress(alBlocks, alExpected));
        if (alWait->Aborted())
        {
            alCancelled = true;
            break;
        }
        // An instrument that never reports the end gives no more than the bound.
        if (alRead && !alEnd && alBlocks >= MAX_JOB_FILE_BLOCKS)
        {
            LogFile::Instance().Write("Job file without end after " + std::to_string(alBlocks) + " blocks: " + alName,
                                      CHANNEL);
            alRead = false;
        }
    }
    // Closed on every way out of the loop. The cancel is tested before this result, so a failed
    // close does not turn a cancelled download into an error.
    const bool alClosed = alProtocol.FileDOSAccessEnd(alName.c_str());
    alWait.reset();
    if (alCancelled)
        return DownloadCancelled;
    if (!alOpen || !alRead || !alClosed)
        return DownloadFailed;
    // The zero bytes that pad the last block are no part of the text.
    alText.erase(alText.find_last_not_of('\0') + 1);
    // A text of nothing but zeros is empty by now: find_last_not_of gives npos, and npos + 1 wraps
    // to 0.
    THMemoryStream alStream;
    alStream.write(alText.data(), long(alText.size()));
    JobFileFactoryScope alFactory;
    if (!THASCIIBuilder::Load(rxFile, alStream))
        return DownloadFailed;
    // Parsing alone does not check ranges; this rejects values outside their limits before they
    // reach the job.
    if (!rxFile.CheckData())
    {
        LogFile::Instance().Write("Job file values out of range: " + alName, CHANNEL);
        return DownloadFailed;
    }
    return Read;
}
} // namespace pellucor::jobtransfer

// The checks run from the cheapest to the conversion itself, so that an unsuitable instrument or
// job is reported before the file window opens. Each refusal with its own box returns false.
bool SaveTWJobToQ27(AuftragId& rxJob)
{
    using namespace pellucor::jobtoq27;
    using namespace pellucor::jobtransfer;
    return RunTransfer("SaveTWJobToQ27", 5, [&rxJob]() -> std::optional<bool> {
        THJob alFile;
        if (!CheckInstrumentVersion(MinimumVersion))
            return false;
        switch (ValidateJobForQ27(rxJob))
        {
        case JobWritable:
            break;
        case NotSpectral:
            ShowError(Quoted(rxJob.GetBezeichnung()) + TransferText(9));
            return false;
        case UnsupportedTolerance:
            ShowError(Quoted(rxJob.GetBezeichnung()) + TransferText(19));
            return false;
        default:
            ShowError(Quoted(rxJob.GetBezeichnung()) + TransferText(16));
            return false;
        }
        if (const std::optional<UnwritableName> alName = FindUnwritableName(rxJob))
        {
            ShowError(Quoted(alName->amName) + TransferText(22) + Quoted(alName->amCharacter));
            return false;
        }
        ConversionSettingsScope alSettings;
        ApplyFirmwareRule(alSettings.Settings());
        const bool alFilled = FillJobSettings(alFile.GetSettings(), rxJob) && FillPaperWhite(alFile, rxJob)
                              && FillSeries(alFile, rxJob);
        // A failed fill is treated as a failed upload, so no window opens and the general error
        // appears.
        switch (alFilled ? UploadJobFile(alFile) : UploadFailed)
        {
        case Written:
            return true;
        case UploadCancelled:
            return false;
        case NotCreated:
            ShowError(TransferText(17));
            return false;
        default:
            return std::nullopt;
        }
    });
}

// Mirrors the save: version, settings, transfer, then the Apply functions in the order settings,
// paper white, series. A step that fails there gives an empty answer and thus the general error.
bool LoadTWJobFromQ27(AuftragId& rxJob)
{
    using namespace pellucor::jobtoq27;
    using namespace pellucor::jobtransfer;
    return RunTransfer("LoadTWJobFromQ27", 4, [&rxJob]() -> std::optional<bool> {
        THJob alFile;
        if (!CheckInstrumentVersion(MinimumVersion))
            return false;
        ConversionSettingsScope alSettings;
        ApplyFirmwareRule(alSettings.Settings());
        switch (DownloadJobFile(alFile))
        {
        case DownloadCancelled:
            return false;
        case Read:
            if (ApplyJobSettings(alFile.GetSettings(), rxJob) && ApplyPaperWhite(alFile, rxJob)
                && ApplySeries(alFile, rxJob))
            {
                // What the file brought in is kept only when every value of it can be.
                const std::string alFault = StoredValues::ObjectFault(rxJob);
                // An empty text means no fault. A fault is shown in its own box, hence false and
                // not the empty answer, which would add a second box.
                if (alFault.empty())
                    return true;
                LogFile::Instance().Write("Job file refused: " + alFault, CHANNEL);
                ShowError(String(alFault));
                return false;
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    });
}

// A fixed answer; no instrument is asked.
bool IsJobUploadImplemented()
{
    return true;
}

bool IsJobDownloadImplemented()
{
    return true;
}

bool IsReferencesDownloadImplemented()
{
    return false;
}
