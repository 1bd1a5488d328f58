#include "tools/kivex-sim/SimInstrument.h"

#include "platform/base/NumberText.h"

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

const char* agSetNames[] = {"M0", "M2", "M3", "M1"};

int SetIndex(const std::string& rxName)
{
    for (int i = 0; i < 4; ++i)
        if (Upper(rxName) == agSetNames[i])
            return i;
    return -1;
}
} // namespace

SimInstrument::SimInstrument(SimEngine& rxEngine) : amStore(rxEngine)
{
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
        std::string alSet = rxRest.substr(0, rxRest.find(' '));
        SetSetData(alSet, alSet.size() < rxRest.size() ? rxRest.substr(alSet.size() + 1) : "");
        return std::string("ok");
    });
    rxEngine.AddControl("screen", [this](const std::string& rxRest) {
        int alWidth = 0, alHeight = 0;
        if (std::sscanf(rxRest.c_str(), "%d %d", &alWidth, &alHeight) != 2)
            return std::string("usage: screen <w> <h>");
        SetScreen(alWidth, alHeight);
        return std::string("ok");
    });
    pmFiles = std::make_unique<SimFiles>(rxEngine);
}

float SimInstrument::Value(int axSet, int axIndex)
{
    return float(NumberText::ToFloat(ValueText(axSet, axIndex)).value_or(0.0));
}

std::string SimInstrument::ValueText(int axSet, int axIndex)
{
    return NumberText::Decimals(0.0512 + 0.0731 * axSet + 0.0189 * axIndex, 4);
}

uint16_t SimInstrument::ScreenPixel(int axX, int axY)
{
    return uint16_t(((axX * 7) & 31) << 10 | ((axY * 3) & 31) << 5 | ((axX + axY) & 31));
}

void SimInstrument::Press()
{
    Locked([&] {
        amMeasured = true;
        amPressed = true;
    });
}

void SimInstrument::SetIllumination(const std::string& rxFilter)
{
    Locked([&] { amIllumination = rxFilter; });
}

void SimInstrument::SetSetData(const std::string& rxSet, const std::string& rxWords)
{
    Locked([&] { amSetData.emplace_back(Upper(rxSet), rxWords); });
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
        if (amCalReply.find(" 0x00") == std::string::npos)
        {
            unsigned alStatus = 0;
            std::sscanf(amCalReply.c_str(), "%*s 0x%x", &alStatus);
            char alText[32];
            std::snprintf(alText, sizeof alText, "MEAS 0x%02X", alStatus);
            return alText;
        }
        amMeasured = true;
        amPressed = false;
        return "MEAS 0x00";
    }
    if (alArgs == "DONE?")
    {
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
        for (const auto& [rlSet, rlWords] : amSetData)
            if (rlSet == alSet)
                return rxWord + " 0x00 " + rlWords;
        std::string alReply = rxWord + " 0x00";
        for (int i = 0; i < 31; ++i)
            alReply += " " + ValueText(alIndex, i);
        return alReply;
    }
    return rxWord + " 0x00";
}

std::string SimInstrument::ScreenReply(const std::string& rxWord, const std::string& rxArgs)
{
    std::lock_guard alLock(amMutex);
    int alPixels = amScreenWidth * amScreenHeight;
    int alPerChunk = amChunkBytes / 2;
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
    for (int p = alChunk * alPerChunk; p < std::min(alPixels, (alChunk + 1) * alPerChunk); ++p)
    {
        uint16_t alPixel = ScreenPixel(p % amScreenWidth, p / amScreenWidth);
        alReply += char(alPixel & 0xFF);
        alReply += char(alPixel >> 8);
    }
    return alReply;
}
