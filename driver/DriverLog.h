#pragma once
// The driver's error state and its diagnostics log ("durovazu.log"): one
// process-wide error code and text, the values every instrument exchange
// updates, and the lines written for errors, exchanges and profile marks.

#include <cstdint>
#include <string>

namespace Kivex
{
// Set once by the driver's start-up.
struct DriverLogConfig
{
    std::string amPath;    // empty: nothing is written
    bool amDebug = false;  // a line per exchange
    bool amProfile = false; // timing marks
    int amCap = 64000;     // bytes; the log is cut to its newer half beyond it
};
int DefaultLogCap(bool axDebug);
void ConfigureDriverLog(const DriverLogConfig& rxConfig);
DriverLogConfig GetDriverLogConfig();

// Error state.
void SetDriverError(int axCode, const std::string& rxText);
// The command exchange sets the code of each reply, leaving the text.
void SetDriverErrorCode(int axCode);
int DriverErrorCode();
std::string DriverErrorText();

// While one lives, the errors set on its thread stay its own and leave the
// driver's error state alone (the text-command worker, so that it does not
// overwrite what other callers read); Publish hands them over.
class PrivateErrorState
{
public:
    PrivateErrorState();
    ~PrivateErrorState();
    PrivateErrorState(const PrivateErrorState&) = delete;
    PrivateErrorState& operator=(const PrivateErrorState&) = delete;
    void Publish() const;

    int amCode = 0;
    std::string amText;

private:
    PrivateErrorState* pmOuter;
};

// Values of the current or last exchange.
namespace Diagnostics
{
void SetLastSent(const std::string& rxText);
std::string LastSent();
void SetLastReceived(const std::string& rxText);
std::string LastReceived();
void SetTimeout(uint32_t axMs);
uint32_t Timeout();
void SetElapsed(uint32_t axMs);
uint32_t Elapsed();
} // namespace Diagnostics

// One line with the local time in front.
void WriteLog(const std::string& rxText);
// With the profile switch on and a label: "<label>: <ms since the last mark>".
void ProfileMark(const char* pxLabel);
// The line of the last exchange.
void LogExchange();
void AppendToLog(const std::string& rxText);
void TrimLog();

// What follows the word "Password" in a text becomes "****".
std::string MaskSecrets(const std::string& rxText);
} // namespace Kivex
