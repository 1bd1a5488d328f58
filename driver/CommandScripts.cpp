/*
 * Holds scripts of instrument commands as lists of text lines and runs them as test groups, giving
 * a text report. RunTestKeyword checks the group name, sends the instrument to its sync menu, then
 * passes the lines of the chosen groups to RunScript, which sends them one by one and notes
 * replies, errors and the time taken. The count of failed lines and the sample number are shared
 * by all runs in the process, the number under a lock of its own. An empty reply is what marks a
 * line as failed.
 */
#include "driver/CommandScripts.h"

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverMessageBox.h"
#include "driver/DriverSettings.h"
#include "driver/TextCommands.h"
#include "platform/base/Clock.h"
#include "platform/mfc/DriverUi.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <utility>

namespace Kivex
{
namespace
{
constexpr const char* PROFILE_NAME = "TintWard";
constexpr const char* DEFAULT_PASSWORD = "2468";
constexpr const char* JOB_NAME = "Press\\u0020Check";
constexpr const char* RUN_JOB_PROMPT = "Run Job and Measure Paper - Then click 'OK'";
// With the pause of 1000 ms after a failed try, this allows 30 seconds of waiting, plus the time
// the tries themselves take.
constexpr int CONNECT_TRIES = 30;

// Added up across RunScript calls, so one total covers all groups of a run; RunTestKeyword sets it
// back to 0 before its first script.
std::atomic<int> agFailures{0};
std::mutex agSuffixMutex;
// Starts with a space because it replaces the two characters " 0" in a line. It keeps the number
// of the last "sample" run, and a later RunScript call with a sample list uses that one.
std::string agSampleSuffix = " 1";

using Pairs = std::vector<std::pair<const char*, const char*>>;

// The parameters shared by the tools, in the order they are sent. Some values carry further names
// with them: "dEcmcl" becomes the single line "Tool Set Param dEcmcl 200 dEcmcc 100".
// SetProfileLines takes values from here as well, so a change here reaches the user profile too.
const Pairs& ToolParameters()
{
    static const Pairs agBlock = {
        {"PassFail", "1"}, {"AllowStdAuto", "1"}, {"MeasAverageMode", "1"}, {"AllowSampleStore", "0"},
        {"DensityPrecision", "0"}, {"ActiveDeltaE", "dE94"}, {"dEcmcl", "200 dEcmcc 100"},
        {"dE00KL", "200 dE00KC 100 dE00KH 100"}, {"dE94KL", "200 dE94KC 100 dE94KH 100"},
        {"DensityStatus", "T"}, {"WhiteBaseDensity", "MinusPaper"}, {"IllumObs", "D65/10"},
        {"DensityIllumFilter", "M3"}, {"ColorIllumFilter", "M3"}, {"ToneFormula", "Yule-Nielsen"},
        {"YuleNielsenFactorCyan", "100"}, {"YuleNielsenFactorMagenta", "100"}, {"YuleNielsenFactorYellow", "100"},
        {"YuleNielsenFactorBlack", "100"}, {"YuleNielsenFactorSpot", "100"}, {"TviPatchOne", "25"},
        {"TviPatchTwo", "50"}, {"TviPatchThree", "75"}, {"ScaleGraduation", "5"},
        {"BestMatchSubstrate", "Coated"}, {"Metamerism1", "A/2"}, {"Metamerism2", "D65/10"},
        {"Metamerism3", "F7/2"}, {"TrapFormula", "Ritz"}};
    return agBlock;
}

// An unknown name gives an empty text and so a command without a value. A null entry in
// SetProfileLines therefore needs its name in ToolParameters.
const char* BlockValue(const std::string& rxName)
{
    for (const auto& [plName, plValue] : ToolParameters())
        if (rxName == plName)
            return plValue;
    return "";
}

// Fills profile 1 and stores it, then selects it by its new name. The order of the parameters
// counts: names that occur more than once, such as "DensityFilter", are sent once for each value,
// and "ToneFormula" ends on "Yule-Nielsen", the value the tools use.
std::vector<std::string> SetProfileLines()
{
    // A null value is the tool block's.
    static const Pairs agParameters = {
        {"Avatar", "1"}, {"Language", "English"}, {"PassFail", nullptr}, {"AllowStdAuto", nullptr},
        {"MeasAverageMode", nullptr}, {"DensityIllumFilter", nullptr}, {"DensityPrecision", nullptr},
        {"DensityStatus", nullptr}, {"DensityAllFilter", "CMYK"}, {"DensityAllFilter", "CMYK+SPOT"},
        {"DensityFilter", "Auto"}, {"DensityFilter", "CMYK"}, {"DensityFilter", "CMYK+SPOT"},
        {"DensityLabFilter", "Auto"}, {"DensityLabFilter", "CMYK"}, {"WhiteBaseAllDensities", "MinusPaper"},
        {"WhiteBaseDensity", "MinusPaper"}, {"WhiteBaseDensityBalance", "MinusPaper"},
        {"WhiteBaseDensityLab", "MinusPaper"}, {"WhiteBaseDensityTrend", "MinusPaper"},
        {"WhiteBaseGrayBalanceQC", "MinusPaper"}, {"WhiteBaseHueErrorGrayness", "MinusPaper"},
        {"WhiteBaseInksQC", "MinusPaper"}, {"ActiveDeltaE", nullptr}, {"dEcmcl", nullptr}, {"dE00KL", nullptr},
        {"dE94KL", nullptr}, {"IllumObs", nullptr}, {"ColorIllumFilter", nullptr},
        {"ToneFormula", "Murray-Davies"}, {"ToneFormula", "Yule-Nielsen"}, {"YuleNielsenFactorCyan", nullptr},
        {"YuleNielsenFactorMagenta", nullptr}, {"YuleNielsenFactorYellow", nullptr},
        {"YuleNielsenFactorBlack", nullptr}, {"YuleNielsenFactorSpot", nullptr}, {"TviPatchOne", nullptr},
        {"TviPatchTwo", nullptr}, {"TviPatchThree", nullptr}, {"ScaleGraduation", nullptr},
        {"BestMatchSubstrate", nullptr}, {"Metamerism1", nullptr}, {"Metamerism2", nullptr},
        {"Metamerism3", nullptr}, {"TrapFormula", nullptr}, {"InkOrderOne", "K"}, {"InkOrderTwo", "C"},
        {"InkOrderThree", "M"}, {"InkOrderFour", "Y"}, {"GreyBalancePatchOne", "25"},
        {"GreyBalancePatchTwo", "50"}, {"GreyBalancePatchThree", "75"}, {"HandPreference", "0"},
        {"BluetoothEnable", "1"}, {"VolumeLevel", "High"}, {"ReflDisplayMode", "0"}};
    // The password is a setting, never a constant of the driver.
    std::vector<std::string> alLines = {
        "UserProfile Select 1", std::string("UserProfile Set Name ") + PROFILE_NAME,
        "UserProfile Set Password " + ReadDriverSetting("Options", "ScriptPassword", DEFAULT_PASSWORD),
        "UserProfile Set SecurityLevel Low"};
    // The entry "PassFail" with null becomes "Param Set PassFail 1", while "Language" brings its
    // own value and becomes "Param Set Language English".
    for (const auto& [plName, plValue] : agParameters)
        alLines.push_back(std::string("Param Set ") + plName + " " + (plValue ? plValue : BlockValue(plName)));
    // Store has to come before the selection by name, as the name is part of what is being stored.
    alLines.push_back("UserProfile Store");
    alLines.push_back(std::string("UserProfile Select ") + PROFILE_NAME);
    return alLines;
}

// Reads back by name the profile that SetProfileLines stores, so it relies on that group having
// run before. Values set together in one line are asked for one by one here: "dEcmcl" and "dEcmcc"
// are two questions.
std::vector<std::string> GetProfileLines()
{
    static const char* clParameters[] = {
        "Language", "PassFail", "AllowStdAuto", "MeasAverageMode", "AllowSampleStore", "DensityIllumFilter",
        "DensityPrecision", "DensityStatus", "DensityFilter", "WhiteBaseAllDensities", "WhiteBaseDensity",
        "WhiteBaseDensityBalance", "WhiteBaseDensityLab", "WhiteBaseDensityTrend", "WhiteBaseGrayBalanceQC",
        "WhiteBaseHueErrorGrayness", "WhiteBaseInksQC", "ActiveDeltaE", "dEcmcl", "dEcmcc", "dE00KL", "dE00KC",
        "dE00KH", "dE94KL", "dE94KC", "dE94KH", "IllumObs", "ColorIllumFilter", "ToneFormula",
        "YuleNielsenFactorCyan", "YuleNielsenFactorMagenta", "YuleNielsenFactorYellow", "YuleNielsenFactorBlack",
        "YuleNielsenFactorSpot", "TviPatchOne", "TviPatchTwo", "TviPatchThree", "ScaleGraduation",
        "BestMatchSubstrate", "Metamerism1", "Metamerism2", "Metamerism3", "TrapFormula", "InkOrderOne",
        "InkOrderTwo", "InkOrderThree", "InkOrderFour", "GreyBalancePatchOne", "GreyBalancePatchTwo",
        "GreyBalancePatchThree", "HandPreference", "BluetoothEnable", "VolumeLevel"};
    std::vector<std::string> alLines = {std::string("UserProfile Select ") + PROFILE_NAME,
                                        "UserProfile Get Password", "UserProfile Get SecurityLevel"};
    for (const char* plName : clParameters)
        alLines.push_back(std::string("Param Get ") + plName);
    return alLines;
}

// A measuring tool: edit, name and type, its lines, the parameter block, store.
std::vector<std::string> ToolLines(int axTool, const std::string& rxName, const std::vector<std::string>& rxBody)
{
    const std::string alTool = std::to_string(axTool);
    // The name serves as the type too, so it has to be a type the instrument knows.
    std::vector<std::string> alLines = {"Tool Set Edit " + alTool, "Tool Set Name " + rxName, "Tool Set Type " + rxName};
    alLines.insert(alLines.end(), rxBody.begin(), rxBody.end());
    for (const auto& [plName, plValue] : ToolParameters())
        alLines.push_back(std::string("Tool Set Param ") + plName + " " + plValue);
    // The slot opened by the edit line is the one stored, so both lines use the same number.
    alLines.push_back("Tool Store " + alTool);
    return alLines;
}

// "Tool Set FunctionList <kind>" with EMPTY first, then each function.
void FunctionList(std::vector<std::string>& rxLines, const std::string& rxKind,
                  const std::vector<const char*>& rxFunctions, const std::string& rxLaterKind = {})
{
    // The kind of the EMPTY line and the first function is rxKind; from the second function on
    // rxLaterKind takes over if it is given. For "OverPrint" the lines go "OverPrint EMPTY",
    // "OverPrint DensityAll", then "Overprint Trapping".
    rxLines.push_back("Tool Set FunctionList " + rxKind + " EMPTY");
    for (std::size_t i = 0; i < rxFunctions.size(); ++i)
        rxLines.push_back("Tool Set FunctionList " + (i > 0 && !rxLaterKind.empty() ? rxLaterKind : rxKind) + " " +
                          rxFunctions[i]);
}

// One function list for each kind of patch, in the order given. "EMPTY" also stands among the
// functions of Solid and Tint and goes out there as a line of its own.
std::vector<std::string> SimpleToolBody()
{
    std::vector<std::string> alBody = {"Tool Set Icon 0"};
    FunctionList(alBody, "Paper",
                 {"Density", "DensityAll", "Lab", "LCh", "DeTrend", "XYZ", "Yxy", "PaperIndices", "ReflGraph", "PaperQC"});
    FunctionList(alBody, "Solid",
                 {"BestMatch", "Density", "DensityTrend", "DensityAll", "HueErrorGrayness", "Lab", "LabDensity", "LCh",
                  "DeTrend", "XYZ", "EMPTY", "Yxy", "Metamerism", "AbsoluteDyeStrength", "RelativeDyeStrength",
                  "Opacity", "ReflGraph", "InksQC", "BestMatchTable"});
    FunctionList(alBody, "Tint",
                 {"Density", "DensityTrend", "DensityAll", "ToneValue", "ToneValueIncrease", "Contrast", "Lab",
                  "LabDensity", "LCh", "DeTrend", "EMPTY", "XYZ", "Yxy", "PrintingPlate", "ReflGraph", "TVITable"});
    FunctionList(alBody, "OverPrint",
                 {"DensityAll", "Trapping", "Lab", "LCh", "DeTrend", "XYZ", "Yxy", "ReflGraph", "InksQC"}, "Overprint");
    FunctionList(alBody, "GrayBalance",
                 {"DensityAll", "DensityBalance", "Lab", "LCh", "DeTrend", "XYZ", "Yxy", "ReflGraph", "GrayBalanceQC"});
    return alBody;
}

// For tools whose functions do not depend on the kind of patch: one list under "NA", with one line
// for each function.
std::vector<std::string> NamedList(const std::vector<const char*>& rxFunctions)
{
    std::vector<std::string> alBody = {"Tool Set FunctionList NA EMPTY"};
    for (const char* plFunction : rxFunctions)
        alBody.push_back(std::string("Tool Set FunctionList NA ") + plFunction);
    return alBody;
}

// 40 questions about one sample, with " 0" holding the place of its number. RunScript puts the
// number in when it is told that the lines are a sample list.
std::vector<std::string> SampleLines()
{
    std::vector<std::string> alLines;
    for (const char* plWhat : {"IllumFilter", "CalStatus", "Aperture", "AuditrixStatus", "IllumObs", "Timestamp",
                               "WhiteBase"})
        alLines.push_back(std::string("Sample Get ") + plWhat + " 0");
    for (const char* plWhat : {"Refl", "DensitySpectrum", "Lab", "LCh", "XYZ", "Yxy", "YIE313", "YID1925", "WIE313",
                               "WIBERGER", "WISTENSBY", "DensityFilter", "Density"})
        alLines.push_back(std::string("Sample Get ") + plWhat + " 0 M0");
    // The filter follows the condition, so the sample number is still the only " 0" in the line.
    for (const char* plFilter : {"C", "M", "Y", "K", "Spot", "CMYK", "CMY", "CMYK+Spot", "Auto"})
        alLines.push_back(std::string("Sample Get Density 0 M0 ") + plFilter);
    for (const char* plWhat : {"DEN", "HUEERRORGRAYNESS", "HUEERROR", "GRAYNESS"})
        alLines.push_back(std::string("Sample Get ") + plWhat + " 0 M0");
    for (const char* plWhat : {"Patch", "PatchType", "JobTemplate", "Job", "Sheet", "SheetSample", "PassFail"})
        alLines.push_back(std::string("Sample Get ") + plWhat + " 0");
    return alLines;
}

// With the suffix " 3" the line "Sample Get Lab 0 M0" becomes "Sample Get Lab 3 M0"; the 0 of "M0"
// stays, as no space comes before it. The result is built apart from the input, so an inserted
// suffix is not searched again. Any word that starts with 0 would be changed, which the sample
// lines have to avoid.
std::string ReplaceSampleNumber(const std::string& rxLine, const std::string& rxSuffix)
{
    std::string alLine;
    for (std::size_t i = 0; i < rxLine.size(); ++i)
    {
        // At the last character compare sees just one character, which cannot equal two, so the
        // end needs no test of its own.
        if (rxLine.compare(i, 2, " 0") == 0)
        {
            alLine += rxSuffix;
            ++i;
        }
        else
            alLine += rxLine[i];
    }
    return alLine;
}

std::string Lower(std::string axText)
{
    // The cast matters for bytes above 127: as negative char values they are outside what tolower
    // accepts.
    for (char& c : axText)
        c = char(std::tolower((unsigned char)c));
    return axText;
}

// The group "bug": a job run by hand, then a reset and the instrument back.
std::string RunBugGroup(CInstrument& rxSession, bool& rxMenuOpened)
{
    std::string alReport, alReply;
    rxSession.DoCommand("Param Set AllowSampleStore 0", alReply);
    alReport += alReply + "\r\n";
    // Runs through RunScript so that failures in these lines count in the total; the commands sent
    // directly here add their reply alone.
    alReport += RunScript(TestGroupLines("runjob"), false);
    DriverMessageBox(RUN_JOB_PROMPT, MB_OKCANCEL);
    rxMenuOpened = false;
    rxSession.SendReset("System Reset");
    // The limit is tested before Connect, so there is no try after the thirtieth. If none
    // succeeds, the command below is sent all the same and its reply ends the report.
    for (int i = 0; i < CONNECT_TRIES && !rxSession.Connect(); ++i)
        Clock::Get().Sleep(1000);
    rxSession.DoCommand("Sample Get DensityStatus 1", alReply);
    return alReport + "\r\n" + alReply;
}
} // namespace

// The order is the order in which "all" runs the groups, and "runjob" has to stay before "sample"
// so that a sample has been measured when it is read. The names are in lower case because
// RunTestKeyword lowers its input before comparing. "bug" is not here, as it is no plain list of
// lines.
const std::vector<std::string>& TestGroupNames()
{
    static const std::vector<std::string> agNames = {"status", "setprofile", "getprofile", "basic", "compare",
                                                     "search", "simple", "g7", "pso", "japancolor", "template",
                                                     "job", "library", "runjob", "sample"};
    return agNames;
}

// Compares exactly, so the caller has to lower the name first; an unknown one gives an empty list,
// which RunScript turns into a report with nothing but the time.
std::vector<std::string> TestGroupLines(const std::string& rxGroup)
{
    if (rxGroup == "status")
        return {"Param Get Model", "Instrument Get Name", "Instrument Get Aperture", "Instrument Get CalStandard",
                "Param Get Firmware", "SerialNum Get Inst", "Meas Get FilterPosition", "CalStatus Get",
                "CalStatus Get TimeStamp", "File Summarize", "Tool List Tools", "Tool List Menu"};
    if (rxGroup == "setprofile")
        return SetProfileLines();
    if (rxGroup == "getprofile")
        return GetProfileLines();
    if (rxGroup == "basic")
        return ToolLines(7, "Basic",
                         {"Tool Set FunctionList NA EMPTY",
                          "TOOL SET FUNCTIONLIST NA BestMatch Density DensityAll ToneValueIncrease Trapping Lab "
                          "LabDensity Lch"});
    if (rxGroup == "compare")
        return ToolLines(8, "Compare",
                         NamedList({"Lab", "LabDensity", "LCh", "XYZ", "Yxy", "PaperIndices",
                                               "PrintingPlate", "ReflGraph"}));
    if (rxGroup == "search")
        return ToolLines(9, "Search",
                         NamedList({"DensityAll", "DensityBalance", "PrintCharacteristics", "Contrast",
                                              "LabDensity", "Yxy", "PaperIndices", "PrintingPlate", "ReflGraph"}));
    if (rxGroup == "simple")
        return ToolLines(10, "Simple", SimpleToolBody());
    // The three share slot 12, so the one that runs last is the one the instrument keeps. After
    // "all", which passes over "pso", that is JapanColor.
    if (rxGroup == "g7" || rxGroup == "pso" || rxGroup == "japancolor")
    {
        const std::string alName = rxGroup == "g7" ? "G7" : rxGroup == "pso" ? "PSO" : "JapanColor";
        return {"Tool Set Edit 12", "Tool Set Name " + alName, "Tool Set Type " + alName, "Tool Store 12"};
    }
    if (rxGroup == "template")
        return {"JobTemplate Clear All", "StartJobs", "AddJob JT01.qjf", "TransmitJobs"};
    if (rxGroup == "job")
        return {"Job Clear ALL", "Job Set New", std::string("Job Set Name ") + JOB_NAME, "Job Store"};
    if (rxGroup == "library")
        return {"Library Clear All", "StartLibraries", "AddLibrary CL01.qjf", "TransmitLibraries"};
    if (rxGroup == "runjob")
        return {"Sample Clear All", "Menu Go Home"};
    if (rxGroup == "sample")
        return SampleLines();
    return {};
}

// A failed line does not stop the script: its error goes into the report and the next line is
// sent. Lines appear as "command=reply", and the elapsed milliseconds close the report, as in
// "120ms".
std::string RunScript(const std::vector<std::string>& rxLines, bool axSampleList)
{
    const uint64_t alStart = Clock::Get().NowMs();
    std::string alSuffix;
    {
        std::lock_guard alLock(agSuffixMutex);
        // Copied under the lock and used without it, so the lock is not held while commands run,
        // and one script keeps the same number from start to end.
        alSuffix = agSampleSuffix;
    }
    std::string alReport;
    for (const std::string& rlLine : rxLines)
    {
        const std::string alLine = axSampleList ? ReplaceSampleNumber(rlLine, alSuffix) : rlLine;
        alReport += "\r\n" + alLine + "=";
        const std::string alReply = RunTextCommand(alLine);
        // RunTextCommand gives no status, so an empty reply is the sign of failure and the reason
        // is taken from the driver error.
        if (alReply.empty())
        {
            alReport += "**** ERROR **** " + DriverErrorText();
            ++agFailures;
        }
        else
            alReport += alReply;
    }
    return alReport + "\r\n" + std::to_string(Clock::Get().NowMs() - alStart) + "ms";
}

// An empty result means that the name was refused or the sync menu could not be reached, with no
// group run. rxMenuOpened tells the caller whether the instrument is still in that menu: it turns
// true once the menu command has worked and false again after a job run by hand.
std::string RunTestKeyword(const std::string& rxGroup, const std::string& rxSample, bool& rxMenuOpened)
{
    const std::string alGroup = Lower(rxGroup);
    const auto& rlNames = TestGroupNames();
    // Tested before anything is sent, so a wrong name leaves the instrument as it is.
    if (alGroup != "all" && alGroup != "bug" &&
        std::find(rlNames.begin(), rlNames.end(), alGroup) == rlNames.end())
    {
        SetDriverError(KIVEX_ERR_INVALID_ARGUMENT, "FAILED Execute: Invalid Argument");
        return {};
    }
    CInstrument& rlSession = TheInstrument();
    std::string alReply;
    if (rlSession.DoCommand("Menu Go Sync", alReply) != 0)
        return {};
    rxMenuOpened = true;
    agFailures = 0;
    std::string alReport;
    if (alGroup == "bug")
        alReport += RunBugGroup(rlSession, rxMenuOpened);
    // For "bug" no name in the list matches, so the loop adds nothing to its report.
    for (const std::string& rlName : rlNames)
    {
        // "pso" runs when asked for by name and is left out of "all".
        if (alGroup != rlName && !(alGroup == "all" && rlName != "pso"))
            continue;
        if (rlName == "sample")
        {
            // The lock ends with this block, before RunScript takes the same mutex; holding it
            // longer would block the thread on itself. A sample "3" is kept as " 3", and no sample
            // means number 1.
            std::lock_guard alLock(agSuffixMutex);
            agSampleSuffix = rxSample.empty() ? " 1" : " " + rxSample;
        }
        alReport += RunScript(TestGroupLines(rlName), rlName == "sample");
        if (rlName == "runjob")
        {
            // The job is run at the instrument while the box is open, so it comes after the script
            // has cleared the samples. The answer is not looked at: Cancel goes on just as OK
            // does.
            DriverMessageBox(RUN_JOB_PROMPT, MB_OKCANCEL);
            rxMenuOpened = false;
        }
    }
    // An answer to this question leaves the driver error alone, so the error of the last failed
    // line can still be read after the run.
    rlSession.DoCommand("meas done?", alReply);
    rlSession.ClearDataReady();
    // The line is added only when something failed, so a report without it means that no script
    // line came back empty.
    if (agFailures > 0)
        alReport += "\r\nFAILURES = " + std::to_string(agFailures);
    return alReport;
}
} // namespace Kivex
