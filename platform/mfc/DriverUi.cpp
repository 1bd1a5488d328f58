/*
 * Routes what the driver shows to an installed, a windowed or a headless DriverUi, looked up
 * afresh on each Get. The base class is the headless form: it hands box texts to the process-wide
 * logger and answers at once. ScriptedDriverUi overrides it for tests, taking answers from its
 * public fields and appending to amCalls.
 */
#include "platform/mfc/DriverUi.h"

#include "platform/base/InstalledSlot.h"

#include <atomic>
#include <mutex>

namespace
{
InstalledSlot<DriverUi> agUi;
std::mutex agLoggerMutex;
std::function<void(const std::string&)> agLogger;
std::atomic<DriverUi* (*)()> pgFallback{nullptr};

int HeadlessAnswer(unsigned axStyle)
{
    // The low four bits pick the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 0x4, and
    // answers IDNO. The styles with a Cancel button reach the default.
    switch (axStyle & 0xF)
    {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}
} // namespace

int DriverUi::MessageBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle)
{
    // Held during the logger call, so a logger must not show a headless box or call SetLogger:
    // std::mutex is not recursive.
    std::lock_guard alLock(agLoggerMutex);
    if (agLogger)
        agLogger(rxCaption + ": " + rxText);
    return HeadlessAnswer(axStyle);
}

std::string DriverUi::HostWindowTitle() { return {}; }
bool DriverUi::UpdateProgress(const ProgressUpdate&) { return true; }
bool DriverUi::IsProgressCancelled() { return false; }
void DriverUi::StopProgress() {}
int DriverUi::RunConfigurationDialog() { return IDCANCEL; }
void DriverUi::RunRemoteView() {}

void DriverUi::ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned)
{
    std::lock_guard alLock(agLoggerMutex);
    if (agLogger)
        agLogger(rxCaption + ": " + rxText);
}

bool DriverUi::ModelessBoxCancelled() { return false; }
void DriverUi::CloseModelessBox() {}

DriverUi& DriverUi::Get()
{
    static DriverUi agHeadless;
    DriverUi* plDefault = &agHeadless;
    // Asked anew on each call, so the default can turn from headless to windowed while the program
    // runs.
    if (auto plFallback = pgFallback.load())
        if (DriverUi* plWindowed = plFallback())
            plDefault = plWindowed;
    return agUi.Get(*plDefault);
}

void DriverUi::Install(const boost::shared_ptr<DriverUi>& rxUi) { agUi.Install(rxUi); }

void DriverUi::SetFallback(DriverUi* (*pxFallback)()) { pgFallback = pxFallback; }

void DriverUi::SetLogger(std::function<void(const std::string&)> axLogger)
{
    std::lock_guard alLock(agLoggerMutex);
    agLogger = std::move(axLogger);
}

int ScriptedDriverUi::MessageBox(const std::string& rxText, const std::string& rxCaption,
                                 unsigned axStyle)
{
    amCalls.push_back("box " + rxCaption + ": " + rxText);
    if (amBoxAnswers.empty())
        return HeadlessAnswer(axStyle);
    // Each box uses up one answer from the front of the script.
    int alAnswer = amBoxAnswers.front();
    amBoxAnswers.erase(amBoxAnswers.begin());
    return alAnswer;
}

bool ScriptedDriverUi::UpdateProgress(const ProgressUpdate& rxUpdate)
{
    // Absent fields keep their last value, so the recorded line shows the whole state: after a
    // maximum of 10, an update with position 3 alone still records 3/10.
    if (rxUpdate.pmTitle)
        amTitle = *rxUpdate.pmTitle;
    if (rxUpdate.pmText)
        amText = *rxUpdate.pmText;
    if (rxUpdate.pmPosition)
        amPosition = *rxUpdate.pmPosition;
    if (rxUpdate.pmMaximum)
        amMaximum = *rxUpdate.pmMaximum;
    amCalls.push_back("progress " + amTitle + "|" + amText + "|" + std::to_string(amPosition) + "/" +
                      std::to_string(amMaximum));
    // With amCancelAfter 2 the first two updates return true and the third false. amCancelled is
    // not cleared again, so later updates return false as well.
    if (amCancelAfter >= 0 && ++amUpdates > amCancelAfter)
        amCancelled = true;
    return !amCancelled;
}

bool ScriptedDriverUi::IsProgressCancelled() { return amCancelled; }

void ScriptedDriverUi::StopProgress()
{
    amCalls.push_back("progress stop");
}

int ScriptedDriverUi::RunConfigurationDialog()
{
    amCalls.push_back("configure");
    // Runs before amConfigAnswer is read, so the callback may still change the answer.
    if (amOnConfigure)
        amOnConfigure();
    return amConfigAnswer;
}

void ScriptedDriverUi::RunRemoteView() { amCalls.push_back("remote view"); }

void ScriptedDriverUi::ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned)
{
    // Showing a box clears the flag, so a test that acts out Cancel sets it after this call.
    amModelessCancelled = false;
    amCalls.push_back("modeless " + rxCaption + ": " + rxText);
}

void ScriptedDriverUi::CloseModelessBox() { amCalls.push_back("modeless closed"); }
