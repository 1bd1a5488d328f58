/*
 * Plays the measuring side of the instrument: spectra that vary around a fixed sample,
 * calibration, button presses, volume and screen captures. The constructor takes a first
 * measurement, installs the command handlers and the control verbs that change the state, then
 * creates SimFiles on top. Commands arrive in Reply, MeasReply or ScreenReply, which hold amMutex
 * while they work. The calibration status that Reply keeps decides whether MeasReply may measure,
 * and a measurement is kept as text so that later queries give the same digits.
 */
#include "tools/kivex-sim/SimInstrument.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
std::string Upper(std::string axText)
{
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}

// The position is the first index of amMeasurement and the case in SampleValue, so M1 comes last,
// at 3.
const char* agSetNames[] = {"M0", "M2", "M3", "M1"};

int SetIndex(const std::string& rxName)
{
    for (int i = 0; i < 4; ++i)
        if (Upper(rxName) == agSetNames[i])
            return i;
    return -1;
}
} // namespace

SimInstrument::SimInstrument(SimEngine& rxEngine, unsigned axSeed) : amStore(rxEngine), amVariation(axSeed)
{
    TakeMeasurement();
    for (const char* plWord : {"version", "SerialNum", "Instrument", "CalStatus", "CalWhite", "CalBlack",
                               "Auditrix", "Param"})
        rxEngine.SetHandler(plWord, [this](const std::string& rxWord, const std::string& rxArgs,
                                           const std::string&) { return Reply(rxWord, rxArgs); });
    rxEngine.SetHandler("MEAS", [this](const std::string& rxWord, const std::string& rxArgs,
                                       const std::string&) { return MeasReply(rxWord, rxArgs); });
    rxEngine.SetHandler("screen", [this](const std::string& rxWord, const std::string& rxArgs,
                                         const std::string&) { return ScreenReply(rxWord, rxArgs); });

    rxEngine.AddControl("press", [this](const std::string&) {
        Press();
        return std::string("ok");
    });
    auto Setter = [&](const char* pxVerb, void (SimInstrument::*pxSet)(const std::string&)) {
        rxEngine.AddControl(pxVerb, [this, pxSet](const std::string& rxRest) {
            (this->*pxSet)(rxRest);
            return std::string("ok");
        });
    };
    Setter("illum", &SimInstrument::SetIllumination);
    Setter("calstatus", &SimInstrument::SetCalStatus);
    Setter("auditrix", &SimInstrument::SetAuditrix);
    Setter("aperture", &SimInstrument::SetAperture);
    Setter("serial", &SimInstrument::SetSerial);
    rxEngine.AddControl("calwhite", [this](const std::string& rxRest) {
        SetCalWhiteStatus(std::stoi(rxRest, nullptr, 0));
        return std::string("ok");
    });
    rxEngine.AddControl("average", [this](const std::string& rxRest) {
        SetAverage(std::stoi(rxRest));
        return std::string("ok");
    });
    rxEngine.AddControl("setdata", [this](const std::string& rxRest) {
        // Without a blank, find gives npos and the whole line is the set name; the empty text then
        // removes the override.
        std::string alSet = rxRest.substr(0, rxRest.find(' '));
        SetSetData(alSet, alSet.size() < rxRest.size() ? rxRest.substr(alSet.size() + 1) : "");
        return std::string("ok");
    });
    rxEngine.AddControl("seed", [this](const std::string& rxRest) {
        const std::optional<unsigned> alSeed = SeedFromText(rxRest);
        if (!alSeed)
            return std::string("usage: seed <0 to 4294967295>");
        SetSeed(*alSeed);
        return std::string("ok");
    });
    rxEngine.AddControl("screen", [this](const std::string& rxRest) {
        int alWidth = 0, alHeight = 0;
        if (std::sscanf(rxRest.c_str(), "%d %d", &alWidth, &alHeight) != 2)
            return std::string("usage: screen <w> <h>");
        SetScreen(alWidth, alHeight);
        return std::string("ok");
    });
    // Must come last: SimFiles fetches the Meas and Param handlers installed above and passes on
    // to them what it does not answer.
    pmFiles = std::make_unique<SimFiles>(rxEngine);
}

// Bands run from 400 nm in steps of 10. M0 is about 8.0 at index 0 and 49.35 at index 30 (700 nm),
// where M3 gives 0.95 * 49.35 - 0.3, about 46.6.
double SimInstrument::SampleValue(int axSet, int axIndex)
{
    // Low in the blue, rising steeply past 560 nm to about half in the red.
    const double alNm = 400.0 + 10.0 * axIndex;
    const double alM0 = 8.0 + 0.008 * (alNm - 400.0) + 39.0 / (1.0 + std::exp(-(alNm - 595.0) / 16.0));
    switch (axSet)
    {
    case 1: return alNm <= 420.0 ? alM0 - 0.2 : alM0;       // M2, UV cut
    case 2: return 0.95 * alM0 - 0.3;                       // M3, polarised: no surface gloss
    case 3: return alNm <= 430.0 ? alM0 + 0.3 : alM0;       // M1, D65
    default: return alM0;                                   // M0
    }
}

// The caller holds amMutex once the handlers are installed. The order of the draws is part of what
// a seed gives: moving one changes the readings of a seeded run.
void SimInstrument::TakeMeasurement()
{
    // As a hand moves the instrument: a little lighter or darker, a slight
    // tilt, and noise in each band.
    std::uniform_real_distribution<double> alScale(-0.018, 0.018), alTilt(-0.008, 0.008), alNoise(-0.08, 0.08);
    const double alLighter = 1.0 + alScale(amVariation), alTilted = alTilt(amVariation);
    std::array<double, 31> alNoises;
    for (double& rlNoise : alNoises)
        rlNoise = alNoise(amVariation);
    // The four sets share the same draws, so they stay related as in SampleValue.
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 31; ++i)
        {
            // The tilt factor runs from -1 at 400 nm through 0 at 550 nm to +1 at 700 nm, so the
            // curve turns about its middle band.
            const double alValue = SampleValue(s, i) * alLighter * (1.0 + alTilted * (i - 15) / 15.0) + alNoises[size_t(i)];
            amMeasurement[size_t(s)][size_t(i)] = NumberText::Decimals(std::max(alValue, 0.0), 2);
        }
}

// Parsed from the text that MeasReply sends, so a comparison with a reply sees the same rounding.
float SimInstrument::Value(int axSet, int axIndex)
{
    return float(NumberText::ToFloat(ValueText(axSet, axIndex)).value_or(0.0));
}

std::string SimInstrument::ValueText(int axSet, int axIndex)
{
    std::lock_guard alLock(amMutex);
    return amMeasurement[size_t(axSet)][size_t(axIndex)];
}

// Replaces the current values at once but leaves amMeasured alone, so Meas Get still answers 0xB1
// if nothing was measured. The next Meas draws the second measurement of the seed.
void SimInstrument::SetSeed(unsigned axSeed)
{
    Locked([&] {
        amVariation.seed(axSeed);
        TakeMeasurement();
    });
}

unsigned SimInstrument::ClockSeed()
{
    const auto alTicks = std::chrono::system_clock::now().time_since_epoch().count();
    return unsigned(std::uint64_t(alTicks) ^ std::uint64_t(alTicks) >> 32);
}

std::optional<unsigned> SimInstrument::SeedFromText(std::string_view axText)
{
    unsigned alSeed = 0;
    // from_chars takes no sign or leading blank, and the end check rejects leftovers: "-1", "12 "
    // and "4294967296" all give nothing.
    const auto [plEnd, alError] = std::from_chars(axText.data(), axText.data() + axText.size(), alSeed);
    if (axText.empty() || alError != std::errc() || plEnd != axText.data() + axText.size())
        return std::nullopt;
    return alSeed;
}

// Three 5-bit fields with the top bit clear, computed from the position alone, so the expected
// picture can be worked out anywhere. For x 5 and y 2: 3 << 10 | 6 << 5 | 7 = 0x0CC7.
uint16_t SimInstrument::ScreenPixel(int axX, int axY)
{
    return uint16_t(((axX * 7) & 31) << 10 | ((axY * 3) & 31) << 5 | ((axX + axY) & 31));
}

void SimInstrument::Press()
{
    Locked([&] {
        TakeMeasurement();
        amMeasured = true;
        // Waits for the next "Meas done?", which reports it once.
        amPressed = true;
    });
}

void SimInstrument::SetIllumination(const std::string& rxFilter)
{
    Locked([&] { amIllumination = rxFilter; });
}

// Keys are upper case because MeasReply looks them up that way. The words replace the measured
// values in the reply only; Value still gives the measured ones.
void SimInstrument::SetSetData(const std::string& rxSet, const std::string& rxWords)
{
    Locked([&] {
        if (rxWords.empty())
            amSetData.erase(Upper(rxSet));
        else
            amSetData[Upper(rxSet)] = rxWords;
    });
}

void SimInstrument::SetScreen(int axWidth, int axHeight, int axChunkBytes)
{
    Locked([&] {
        amScreenWidth = axWidth;
        amScreenHeight = axHeight;
        amChunkBytes = axChunkBytes;
    });
}

int SimInstrument::VolumeLevel()
{
    std::lock_guard alLock(amMutex);
    return amVolume;
}

bool SimInstrument::AuditrixEnabled()
{
    std::lock_guard alLock(amMutex);
    return amAuditrix != "DISABLED" && amAuditrix != "EMPTY";
}

bool SimInstrument::HasMeasurement()
{
    std::lock_guard alLock(amMutex);
    return amMeasured;
}

std::string SimInstrument::Reply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    std::string alWord = Upper(rxWord), alArgs = Upper(rxArgs);
    std::string alOk = rxWord + " 0x00";
    if (alWord == "VERSION")
        return amVersion;
    if (alWord == "SERIALNUM")
        return alOk + " " + amSerial;
    if (alWord == "INSTRUMENT" && alArgs == "GET APERTURE")
        return alOk + " " + amAperture;
    if (alWord == "INSTRUMENT" && alArgs == "GET NAME")
        return alOk + " Kivex";
    if (alWord == "INSTRUMENT" && alArgs == "GET CALSTANDARD")
        return alOk + " QNRA";
    if (alWord == "CALSTATUS")
        return amCalReply;
    if (alWord == "CALWHITE")
    {
        if (amCalWhiteStatus != 0)
        {
            char alText[48];
            std::snprintf(alText, sizeof alText, "CalWhite 0x%02X", unsigned(amCalWhiteStatus));
            return alText;
        }
        // MeasReply looks for the 0x00 in this text, so a good white calibration lets Meas work
        // again.
        amCalReply = "CalStatus 0x00 OK";
        return alOk;
    }
    if (alWord == "AUDITRIX")
    {
        if (alArgs == "GET STATE")
            return alOk + " " + amAuditrix;
        if (alArgs == "SET ENABLED")
            amAuditrix = "ENABLED";
        else if (alArgs == "SET DISABLED")
            amAuditrix = "DISABLED";
        return alOk;
    }
    if (alWord == "PARAM")
    {
        int alLevel = 0;
        // alArgs is upper case, so the pattern must be too. The Set arrives through SimFiles,
        // which stores the value for itself first.
        if (std::sscanf(alArgs.c_str(), "SET VOLUMELEVEL %d", &alLevel) == 1)
            amVolume = alLevel;
        return alOk;
    }
    return alOk;
}

std::string SimInstrument::MeasReply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    std::string alArgs = Upper(rxArgs);
    if (alArgs.empty())
    {
        // Without a good calibration its status is passed on: "CalStatus 0x05" makes this answer
        // "MEAS 0x05", and nothing is measured.
        if (amCalReply.find(" 0x00") == std::string::npos)
        {
            unsigned alStatus = 0;
            std::sscanf(amCalReply.c_str(), "%*s 0x%x", &alStatus);
            char alText[32];
            std::snprintf(alText, sizeof alText, "MEAS 0x%02X", alStatus);
            return alText;
        }
        TakeMeasurement();
        amMeasured = true;
        // A press not yet asked for is dropped, so "done?" does not report it after this
        // measurement.
        amPressed = false;
        return "MEAS 0x00";
    }
    if (alArgs == "DONE?")
    {
        // 0x07 says that no press is waiting. Two presses before one query are reported once.
        if (!amPressed)
            return "MEAS 0x07";
        amPressed = false;
        return "MEAS 0x00";
    }
    if (alArgs == "GET AVERAGE")
        return rxWord + " 0x00 " + std::to_string(amAverage) + " 0";
    if (alArgs == "GET ILLUMFILTER")
        return rxWord + " 0x00 " + amIllumination;
    if (alArgs.compare(0, 4, "GET ") == 0)
    {
        std::string alSet = alArgs.substr(4);
        int alIndex = SetIndex(alSet);
        if (alIndex < 0 || !amMeasured)
            return rxWord + " 0xB1";
        if (const auto alData = amSetData.find(alSet); alData != amSetData.end())
            return rxWord + " 0x00 " + alData->second;
        std::string alReply = rxWord + " 0x00";
        for (const std::string& rlValue : amMeasurement[size_t(alIndex)])
            alReply += " " + rlValue;
        return alReply;
    }
    return rxWord + " 0x00";
}

std::string SimInstrument::ScreenReply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    int alPixels = amScreenWidth * amScreenHeight;
    int alPerChunk = amChunkBytes / 2;
    // Rounded up: 100 x 50 pixels at 2048 a chunk give (5000 + 2047) / 2048 = 3 chunks, the last
    // with 904 pixels. A chunk size under 2 bytes gives none instead of a division by zero.
    int alChunks = alPerChunk > 0 ? (alPixels + alPerChunk - 1) / alPerChunk : 0;
    std::string alArgs = Upper(rxArgs);
    if (alArgs == "CAPTURE")
        return rxWord + " 0x00 " + std::to_string(amScreenWidth) + " " + std::to_string(amScreenHeight) +
               " " + std::to_string(alChunks);
    int alChunk = -1;
    if (std::sscanf(alArgs.c_str(), "CAPTURE %d", &alChunk) != 1 || alChunk < 0 || alChunk >= alChunks)
        return rxWord + " 0x01";
    std::string alReply = rxWord + " 0x00 ";
    if (alChunk == amChunkWithoutBar)
        return alReply + "nodata";
    alReply += '|';
    // Pixels go row by row; min ends the last chunk at the final pixel.
    for (int p = alChunk * alPerChunk; p < std::min(alPixels, (alChunk + 1) * alPerChunk); ++p)
    {
        uint16_t alPixel = ScreenPixel(p % amScreenWidth, p / amScreenWidth);
        // The low byte goes first.
        alReply += char(alPixel & 0xFF);
        alReply += char(alPixel >> 8);
    }
    return alReply;
}
