/*
 * Queues job and library files and sends them to the instrument as text commands. AddJob reads and
 * checks one file and puts the parsed job in amPending; TransmitJobs moves the queue to amSending,
 * lists the standards, sends and then drops the batch. What was checked in memory is what goes
 * out, so the checks near the top and the parser in DownloadJob have to agree on sections and
 * lines. amPendingMutex guards the queue and amJobFileMutex the read buffer, and the two are not
 * held together here.
 */
#include "driver/CInstrument.h"

#include "driver/ByteStream.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverTexts.h"
#include "driver/LocalFiles.h"
#include "driver/MainApp.h"
#include "driver/ProgressCalls.h"
#include "platform/mfc/DriverUi.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace Kivex
{
namespace
{
constexpr std::size_t MAX_PENDING_FILES = 25;
// A line of 999 characters passes and one of 1000 rejects the file, but just inside the template
// part.
constexpr std::size_t TEMPLATE_LINE_MAX = 999;

// The name lives outside CInstrument, so instances share it and must take this lock to read or
// write it.
std::mutex agTemplateMutex;
std::string agTemplateName; // the escaped name of the last template sent

// Compares the prefix without regard to case and ignores what follows, so "[ink] 2" still begins
// with "[Ink]".
bool Begins(const std::string& rxLine, const char* pxPrefix)
{
    return strncasecmp(rxLine.c_str(), pxPrefix, std::strlen(pxPrefix)) == 0;
}

// This list has to match the sections DownloadJob knows: one handled there but absent here would
// have its lines sent unchecked.
bool IsTemplateSection(const std::string& rxLine)
{
    for (const char* plName : {"[JobTemplate]", "[Ink]", "[Patch]", "[Tolerance]", "[ColorSpace]"})
        if (Begins(rxLine, plName))
            return true;
    return false;
}

// Key and value of a template line: the text before the first "=" and after it up to the next.
bool SplitTemplateLine(const std::string& rxLine, std::string& rxKey, std::string& rxValue)
{
    const std::size_t nEqual = rxLine.find('=');
    if (nEqual == std::string::npos)
        return false;
    rxKey = rxLine.substr(0, nEqual);
    // A second "=" ends the value: "Name=Red=1" has "=" at 4 and 8, so the value is the 3
    // characters "Red".
    const std::size_t nNext = rxLine.find('=', nEqual + 1);
    rxValue = rxLine.substr(nEqual + 1, nNext == std::string::npos ? std::string::npos : nNext - nEqual - 1);
    // "Name=" and "=Red" give false, which the callers treat as a line to skip, not as an error.
    return !rxKey.empty() && !rxValue.empty();
}

bool HasControlOrBar(const std::string& rxText, bool axBlankToo)
{
    // The unsigned type matters: with a signed char, bytes from 128 up would be negative, fall
    // below 32 and be refused as control characters.
    for (unsigned char c : rxText)
        if (c < 32 || c == 127 || c == '|' || (axBlankToo && c == ' '))
            return true;
    return false;
}

std::string FileLine(std::istream& rxStream, bool& rxOk)
{
    std::string alLine;
    // A last line without a line feed still counts as read; rxOk turns false on the call after it.
    // The "\r" of a CR LF ending is dropped below, or it would count as a control character.
    rxOk = bool(std::getline(rxStream, alLine));
    if (!alLine.empty() && alLine.back() == '\r')
        alLine.pop_back();
    return alLine;
}

// The template part may only pass single-token keys and values without "|" or
// control characters to the instrument's commands; over-long lines reject too.
bool TemplatePartIsSafe(const std::string& rxBytes)
{
    ByteStream alFile(rxBytes);
    bool bOk = true, bInPart = false, bInSection = false;
    for (std::string alLine = FileLine(alFile, bOk); bOk; alLine = FileLine(alFile, bOk))
    {
        if (!bInPart)
        {
            // The whole line must match to open the part, the same test DownloadJob uses; later
            // headers need just the prefix.
            bInPart = strcasecmp(alLine.c_str(), "[JobTemplate]") == 0;
            bInSection = bInPart;
            continue;
        }
        if (alLine.size() > TEMPLATE_LINE_MAX)
            return false;
        if (!alLine.empty() && alLine[0] == '[')
        {
            // An unknown section switches the check off, which agrees with DownloadJob sending
            // nothing for such a section.
            bInSection = IsTemplateSection(alLine);
            continue;
        }
        std::string alKey, alValue;
        // A blank is refused in a key, where it would add a token to the command, but accepted in
        // a value.
        if (bInSection && SplitTemplateLine(alLine, alKey, alValue)
            && (HasControlOrBar(alKey, true) || HasControlOrBar(alValue, false)))
            return false;
    }
    return true;
}

// The same for the values a library's standards pass: single tokens where a
// command goes on after them, the note (escaped already) without "|".
bool LibraryIsSafe(const CJob& rxJob)
{
    const auto Token = [](std::string_view axText) { return !HasControlOrBar(std::string(axText), true); };
    for (const DurovazuReference& rlStd : rxJob.GetStandards().Standards())
    {
        if (!Token(rlStd.Identifier()) || !Token(rlStd.CalStandard()) || !Token(rlStd.NoteType()) ||
            HasControlOrBar(std::string(rlStd.Note()), false))
            return false;
        for (const ColorSpaceEntry& rlSpace : rlStd.ColourSpaces())
            if (!Token(rlSpace.amType) || !Token(rlSpace.amFilter) || !Token(rlSpace.amIllumObs))
                return false;
    }
    return true;
}
} // namespace

int CInstrument::ClearReferences()
{
    {
        std::lock_guard alLock(amPendingMutex);
        amStandards.clear();
        pmCurrentStandard = nullptr;
    }
    std::string alReply;
    return DoCommand("Standard Clear ALL", alReply) == 0 ? 1 : 0;
}

int CInstrument::FreePendingFiles()
{
    ReleaseJobFileBytes();
    std::lock_guard alLock(amPendingMutex);
    amPending.clear();
    return 1;
}

int CInstrument::PendingFileCount()
{
    std::lock_guard alLock(amPendingMutex);
    return int(amPending.size());
}

int CInstrument::ClearJobs()
{
    std::string alReply;
    // Asked first: if the instrument does not answer, the pending files stay queued.
    if (DoCommand("File Summarize", alReply) != 0)
        return 0;
    int nStandards = 0;
    const std::size_t nAt = alReply.find("standards:", 1);
    if (nAt != std::string::npos && std::sscanf(alReply.c_str() + nAt, "standards: %d", &nStandards) != 1)
        nStandards = 0;
    FreePendingFiles();
    // The timeout grows by 10 for each stored standard, within 3000 and 600000: 200 standards give
    // 3000, 5000 give 50000. A missing or unreadable count is taken as 0 and gives the minimum.
    const long nTimeout = std::max(3000L, 10L * std::max(nStandards, 0));
    return DoCommand("Library Clear ALL", alReply, int(std::min(nTimeout, 600000L))) == 0 ? 1 : 0;
}

int CInstrument::AddJob(const std::string& rxPath)
{
    // Read once: what is checked here is what the transfer sends. The bytes
    // go into memory that earlier files of the batch used already, whose
    // pages are mapped: fresh pages for every file cost more than its parse.
    std::unique_lock alReadLock(amJobFileMutex);
    // An empty path takes the same error as a file that cannot be opened, without trying to read
    // it.
    const LocalInput::Result alRead = rxPath.empty()
                                          ? LocalInput::OPEN_FAILED
                                          : ReadLocalFile(rxPath, LocalKind::JOB_FILE, amJobFileBytes);
    if (alRead != LocalInput::OK)
    {
        if (alRead == LocalInput::OPEN_FAILED)
            SetDriverError(KIVEX_ERR_INVALID_PATH, "FAILED AddJob: Invalid Path - " + rxPath);
        else
            SetDriverError(KIVEX_ERR_JOB_LOAD, LocalFailureText("AddJob", alRead, rxPath));
        return 0;
    }
    auto plJob = std::make_unique<CJob>();
    plJob->SetPath(rxPath);
    const bool bRead = plJob->ReadBytes(amJobFileBytes) != 0;
    // clear() empties the string for the next file; giving the memory back is left to
    // ReleaseJobFileBytes. From here the job must not depend on this buffer.
    amJobFileBytes.clear();
    alReadLock.unlock();
    // The order counts: the job's contents are looked at once ReadBytes has succeeded, and the
    // template part just for template jobs.
    if (!bRead || (plJob->IsJobTemplate() && !TemplatePartIsSafe(plJob->TemplateBytes())) || !LibraryIsSafe(*plJob))
    {
        SetDriverError(KIVEX_ERR_JOB_LOAD, "FAILED AddJob: Job Load");
        return 0;
    }
    if (!plJob->IsJobTemplate() && plJob->GetStandardCount() == 0)
    {
        SetDriverError(KIVEX_ERR_NO_STANDARDS, "FAILED AddLibrary: Invalid Library - No Standards");
        return 0;
    }
    std::lock_guard alLock(amPendingMutex);
    // Tested under the same lock as the push, so two threads cannot both take the last place. With
    // 25 files waiting the next one is refused, after it was read and checked.
    if (amPending.size() >= MAX_PENDING_FILES)
    {
        SetDriverError(KIVEX_ERR_JOB_LOAD, "FAILED AddJob: Too many files");
        return 0;
    }
    amPending.push_back(std::move(plJob));
    return 1;
}

int CInstrument::TransmitJobs()
{
    std::string alReply;
    // A failure here returns before the queue is taken, so the files can be sent by a later call.
    // After TakePendingFiles the batch is gone whatever the result.
    if (DoCommand("Menu Get", alReply) != 0)
        return 0;
    TakePendingFiles();
    int nResult = 0;
    // Stays false when the instrument already shows the sync screen, so that screen is not closed
    // at the end.
    bool bOpenedMenu = false;
    if (GetReplyData(alReply) != "SYNC_SCREEN")
        bOpenedMenu = DoCommand("Menu Go Sync", alReply) == 0;
    if (bOpenedMenu || GetReplyData(alReply) == "SYNC_SCREEN")
    {
        amBoundaries.fill(0);
        amProgress = 0;
        // CollectStandards has to come first, as it fills the standards and boundaries for the
        // batch about to be sent.
        nResult = CollectStandards() && SendFiles() ? 1 : 0;
    }
    ReleaseSentFiles();
    StopProgressDialog();
    if (bOpenedMenu)
    {
        // Menu Close is a command of its own and may change the driver error, so the transfer's
        // error is kept and put back for the caller.
        const int nCode = DriverErrorCode();
        const std::string alText = DriverErrorText();
        DoCommand("Menu Close", alReply);
        SetDriverError(nCode, alText);
    }
    return nResult;
}

void CInstrument::ReleaseJobFileBytes()
{
    std::lock_guard alLock(amJobFileMutex);
    // Swapping with an empty temporary hands the memory over to be freed; clear() would keep the
    // capacity.
    std::string().swap(amJobFileBytes);
}

void CInstrument::TakePendingFiles()
{
    // The batch is complete: the memory its files were read into goes.
    ReleaseJobFileBytes();
    std::lock_guard alLock(amPendingMutex);
    // Emptied before the swap, or jobs left from an earlier batch would move into amPending and be
    // sent again.
    amSending.clear();
    amSending.swap(amPending);
}

void CInstrument::ReleaseSentFiles()
{
    // The pointers go before the jobs that own the standards they point to.
    amStandards.clear();
    pmCurrentStandard = nullptr;
    amSending.clear();
}

// Flattens the standards of the batch into one list of pointers, valid as long as amSending and
// its jobs' standards stay unchanged. amBoundaries holds running totals: jobs with 3 and 2
// standards give 0, 3, 5, so job i owns the entries from amBoundaries[i] up to, but not including,
// amBoundaries[i + 1].
int CInstrument::CollectStandards()
{
    amStandards.clear();
    for (std::size_t i = 0; i < amSending.size() && i + 1 < amBoundaries.size(); ++i)
    {
        for (DurovazuReference& rlStd : amSending[i]->GetStandards().Standards())
            amStandards.push_back(&rlStd);
        amBoundaries[i + 1] = int(amStandards.size());
    }
    return 1;
}

bool CInstrument::UserAborted()
{
    // With a worker running the request comes from a flag; otherwise the progress dialog is asked.
    if (amWorkerRunning)
        return amAbortRequested;
    return DriverUi::Get().IsProgressCancelled();
}

// The first file decides the kind of transfer: a library hands the batch to TransmitLibrary, a
// template job starts a loop that passes over libraries. An empty batch is a success.
int CInstrument::SendFiles()
{
    if (amSending.empty())
        return 1;
    if (!amSending.front()->IsJobTemplate())
    {
        const int nResult = TransmitLibrary();
        StopProgressDialog();
        return nResult;
    }
    // All pending files count, the libraries skipped among jobs too.
    uintmax_t nTotal = 0;
    for (const auto& rlJob : amSending)
        nTotal += rlJob->FileBytes();
    if (!amWorkerRunning)
    {
        const std::string alTitle = GetText(74), alText = " ";
        // The dialog counts in int, so a larger total is cut to INT32_MAX.
        const int nZero = 0, nMax = int(std::min<uintmax_t>(nTotal, INT32_MAX));
        UpdateProgressNumbers(alTitle, alText, nZero, nMax, 0);
    }
    uintmax_t nSent = 0;
    for (const auto& rlJob : amSending)
    {
        if (!rlJob->IsJobTemplate())
            continue;
        if (!DownloadJob(*rlJob))
            return 0;
        nSent += rlJob->FileBytes();
        // Taking 1 byte off keeps the value just under 100: 1000 of 1000 bytes show 99.9.
        if (nTotal > 0)
            SetProgress((double(nSent) - 1.0) / double(nTotal) * 100.0);
    }
    return 1;
}

// Turns the template part into commands line by line. A header closes the section before it and
// opens its own; a key line becomes a command of the current section. A failed command ends the
// download with 0.
int CInstrument::DownloadJob(const CJob& rxJob)
{
    // The bytes AddJob checked, not the file as it is now.
    ByteStream alFile(rxJob.TemplateBytes());
    std::string alReply;
    const auto Send = [&](const std::string& rxCommand) { return DoCommand(rxCommand, alReply) == 0; };
    // Returns a copy, so the lock is not held while a command runs.
    const auto Template = [] {
        std::lock_guard alLock(agTemplateMutex);
        return agTemplateName;
    };

    enum class Section { NONE, TEMPLATE, INK, PATCH, TOLERANCE, COLOUR_SPACE };
    Section eSection = Section::NONE;
    bool bTemplateOpen = false, bPatchOpen = false, bCalStd = false, bAborted = false;
    int nInk = 0, nPatch = 0, nTolerance = 0, nColourSpace = 0;
    std::uintmax_t nTotal = 0, nBefore = 0;
    // The position adds the jobs sent before this one to its own read position.
    bool bBefore = true;
    for (const auto& rlJob : amSending)
    {
        // Turns false at this job and stays so. With a template of 100 bytes, a library of 50 and
        // this job of 200, nBefore is 100 and nTotal 350.
        bBefore = bBefore && rlJob.get() != &rxJob;
        nTotal += rlJob->FileBytes();
        if (bBefore && rlJob->IsJobTemplate())
            nBefore += rlJob->FileBytes();
    }
    // Supplies a CalStd for a patch section that had no such line. It must run before eSection
    // changes, and once more after the last line, where no header follows.
    const auto EndSection = [&] {
        if (eSection == Section::PATCH && !bCalStd)
            return Send("Patch Set CalStd QNRA");
        return true;
    };
    // The instrument's own settings pass as they stand; Name and InkName escaped.
    const auto ApplyLine = [&](const std::string& rxKey, const std::string& rxValue) {
        switch (eSection)
        {
        case Section::TEMPLATE:
            if (strcasecmp(rxKey.c_str(), "Name") == 0)
            {
                const std::string alName = EscapeText(rxValue);
                {
                    std::lock_guard alLock(agTemplateMutex);
                    agTemplateName = alName;
                }
                const int nStatus = DoCommand("JobTemplate Clear " + alName, alReply);
                // Status 169 is accepted like 0; any other status ends the download.
                if (nStatus != 0 && nStatus != 169)
                    return false;
                // The Name line is what starts the new template, so keys above it in the section
                // are sent before "JobTemplate Set New".
                return Send("JobTemplate Set New") && Send("JobTemplate Set Name " + alName);
            }
            return Send("JobTemplate Set " + rxKey + " " + rxValue);
        case Section::INK:
            return Send("JobTemplate Set " + rxKey + " " + std::to_string(nInk) + " "
                        + (strcasecmp(rxKey.c_str(), "InkName") == 0 ? EscapeText(rxValue) : rxValue));
        case Section::PATCH:
            bCalStd = bCalStd || strcasecmp(rxKey.c_str(), "CalStd") == 0;
            return Send("Patch Set " + rxKey + " "
                        + (strcasecmp(rxKey.c_str(), "Name") == 0 ? EscapeText(rxValue) : rxValue));
        case Section::TOLERANCE:
            return Send("Patch Set Tolerance " + rxKey + " " + std::to_string(nTolerance) + " " + rxValue)
                   && Send("Patch Set Tolerance Enable " + std::to_string(nTolerance));
        case Section::COLOUR_SPACE:
            return Send("Patch Set ColorSpace " + rxKey + " " + std::to_string(nColourSpace) + " " + rxValue)
                   && Send("Patch Set ColorSpace Enable " + std::to_string(nColourSpace));
        case Section::NONE: break;
        }
        return true;
    };

    bool bInPart = false, bOk = true;
    for (std::string alLine = FileLine(alFile, bOk); bOk; alLine = FileLine(alFile, bOk))
    {
        if (!bInPart && strcasecmp(alLine.c_str(), "[JobTemplate]") != 0)
            continue;
        bInPart = true;
        if (!alLine.empty() && alLine[0] == '[')
        {
            if (!EndSection())
                return 0;
            eSection = Section::NONE;
            if (Begins(alLine, "[JobTemplate]"))
            {
                bTemplateOpen = true;
                eSection = Section::TEMPLATE;
            }
            else if (Begins(alLine, "[Ink]"))
            {
                ++nInk;
                eSection = Section::INK;
            }
            else if (Begins(alLine, "[Patch]"))
            {
                // The template is stored and selected once, at the first patch; later patches find
                // bTemplateOpen false.
                if (bTemplateOpen && !(Send("JobTemplate Store") && Send("JobTemplate Select " + Template())))
                    return 0;
                bTemplateOpen = false;
                // A patch is stored when the next one begins, under the number worked out at its
                // own start.
                if (bPatchOpen && !Send("Patch Store " + std::to_string(nPatch)))
                    return 0;
                bPatchOpen = false;
                if (!Send("Patch Get Count"))
                    return 0;
                const std::string alCount = GetReplyData(alReply);
                char* plEnd = nullptr;
                const long nCount = std::strtol(alCount.c_str(), &plEnd, 10);
                // The whole reply must be a number from 0 up: "12" makes this patch 13, while
                // "12a" or an empty reply fails.
                if (alCount.empty() || *plEnd != '\0' || nCount < 0)
                {
                    SetDriverError(KIVEX_ERR_SCREEN_DATA, "FAILED DownloadJob: Invalid Data");
                    return 0;
                }
                nPatch = int(nCount) + 1;
                if (!Send("Patch Set New"))
                    return 0;
                // Numbering starts again for each patch; the headers add 1 first, so the first
                // tolerance is 1.
                nTolerance = nColourSpace = 0;
                bPatchOpen = true;
                bCalStd = false;
                eSection = Section::PATCH;
            }
            else if (Begins(alLine, "[Tolerance]"))
            {
                ++nTolerance;
                eSection = Section::TOLERANCE;
            }
            else if (Begins(alLine, "[ColorSpace]"))
            {
                ++nColourSpace;
                eSection = Section::COLOUR_SPACE;
            }
        }
        else
        {
            std::string alKey, alValue;
            if (SplitTemplateLine(alLine, alKey, alValue) && !ApplyLine(alKey, alValue))
                return 0;
        }
        const std::streamoff nRead = alFile.tellg();
        // A failed stream reports a negative position, which counts as 0 here.
        const double xPosition = double(nBefore) + double(nRead < 0 ? 0 : nRead);
        // The worker reports percent, the dialog a byte position, matching the maximum SendFiles
        // gave it.
        if (amWorkerRunning)
        {
            if (nTotal > 0)
                SetProgress(xPosition / double(nTotal) * 100.0);
        }
        else
        {
            const int nPosition = int(xPosition);
            SetProgressPosition(nPosition);
        }
        if (UserAborted())
        {
            bAborted = true;
            break;
        }
    }
    if (bAborted)
    {
        // Set before the clean-up and again after it, since the two commands may replace it with
        // an error of their own. Their results are ignored: the download fails either way.
        SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted operation");
        const int nCode = DriverErrorCode();
        DoCommand("Patch Set Finalize", alReply);
        DoCommand("JobTemplate Clear " + Template(), alReply);
        SetDriverError(nCode, "User aborted operation");
        return 0;
    }
    if (!EndSection())
        return 0;
    // The last patch has no following header to store it, so it is stored here, before Finalize.
    if (bPatchOpen && !Send("Patch Store " + std::to_string(nPatch)))
        return 0;
    return Send("Patch Set Finalize") ? 1 : 0;
}
} // namespace Kivex
