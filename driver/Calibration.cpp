/*
 * Runs the white and black calibrations and reads the calibration state. The commands go out
 * through DoCommand, where 0 means success; the calibration methods turn that into 1 for success
 * and 0 for failure. Calibrate and CalibrateStep also check the connection, set an error text of
 * their own and refresh the instrument status, while WhiteCal and BlackCal leave the error as
 * DoCommand set it.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"

#include <climits>
#include <cstdio>
#include <strings.h>

namespace Kivex
{
namespace
{
// Marks a command that was not sent, kept apart from -1, which DoCommand gives for a reply without
// a status.
constexpr int CAL_NOT_SENT = INT_MIN;

bool NeedsCalibration(int axStatus)
{
    // Statuses are parsed as hex, so these stand in the reply as 83 to 89 and 8E.
    return (axStatus >= 131 && axStatus <= 137) || axStatus == 142;
}

// A reply without a status has a text of its own only for the step.
std::string CalibrationText(int axStatus, bool axStep)
{
    if (axStatus == 140 || axStatus == 141)
        return "FAILED Calibration: Incorrect or dirty White Calibration Standard.";
    if (axStatus == -1 && axStep)
        return "FAILED Calibration: Communications Error.";
    char alText[64];
    std::snprintf(alText, sizeof alText, "FAILED Calibration: Code %02X", unsigned(axStatus));
    return alText;
}
} // namespace

int CInstrument::SendCalWhite()
{
    if (!IsConnected())
    {
        SetDriverError(KIVEX_ERR_CAL_NOT_CONNECTED, "FAILED Calibration: NOT Connected");
        return CAL_NOT_SENT;
    }
    std::string alReply;
    return DoCommand("CalWhite", alReply, 3000);
}

int CInstrument::Calibrate()
{
    int alResult = SendCalWhite();
    // SendCalWhite has already set the error here, and a calibration text would replace it.
    if (alResult == CAL_NOT_SENT)
        return 0;
    if (alResult != 0)
    {
        SetDriverError(alResult, CalibrationText(alResult, false));
        if (IsConnected())
        {
            UpdateInstrumentStatus();
            // Set a second time so that the calibration failure stands as the last error, whatever
            // the status update left behind.
            SetDriverError(alResult, CalibrationText(alResult, false));
        }
        return 0;
    }
    UpdateInstrumentStatus();
    return 1;
}

int CInstrument::CalibrateStep(const std::string& rxStep)
{
    if (strcasecmp(rxStep.c_str(), "Auto") != 0)
    {
        SetDriverError(KIVEX_ERR_CAL_INVALID_STEP, "FAILED Calibration: Invalid Step");
        return 0;
    }
    int alResult = SendCalWhite();
    if (alResult == CAL_NOT_SENT)
        return 0;
    if (alResult != 0)
    {
        SetDriverError(alResult, CalibrationText(alResult, true));
        if (alResult != -1 && IsConnected())
            UpdateInstrumentStatus();
        return 0;
    }
    UpdateInstrumentStatus();
    return 1;
}

int CInstrument::WhiteCal()
{
    std::string alReply;
    return DoCommand("CalWhite", alReply) == 0 ? 1 : 0;
}

int CInstrument::BlackCal()
{
    std::string alReply;
    return DoCommand("CalBlack", alReply) == 0 ? 1 : 0;
}

int CInstrument::GetCalStatus()
{
    // Asked also while disconnected: the transport's failure is the error.
    std::string alReply;
    int alStatus = DoCommand("CalStatus Get", alReply, 3000);
    if (alStatus == 0)
        return GetReplyData(alReply).find("OK") != std::string::npos ? 0 : 1;
    // A refusal with one of these statuses still answers the question; other failures end as -1.
    if (NeedsCalibration(alStatus))
        return 1;
    return -1;
}
} // namespace Kivex
