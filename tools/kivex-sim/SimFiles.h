#pragma once
// The instrument's file areas and its service stores: files in areas
// (listed in pages, fetched and put in chunks), the access level, resets,
// firmware and library uploads, system tests, measuring tools, user
// profiles, parameters and the measurement-condition switch.

#include "tools/kivex-sim/SimEngine.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class SimFiles
{
public:
    // Installs "File List/Get/Put/Info", "Access", "System", "Tool",
    // "UserProfile", "Param" and "Meas Get FilterPosition" (other words of
    // "File", "Param" and "Meas" go to the handlers installed before), and
    // the control verbs "addfile <area> <name> <bytes>", "area <name>",
    // "listpage <n>", "endlesslist", "stuckget", "filter <0|1>" and
    // "countget <count> <bytes>" (the next file fetched counts its chunks
    // down from count, each of that many bytes: 0, none).
    explicit SimFiles(SimEngine& rxEngine);

    // The bytes of a file made by "addfile": a pattern of the name and size.
    static std::string PatternBytes(const std::string& rxName, std::size_t axSize);
    void AddFile(const std::string& rxArea, const std::string& rxName, const std::string& rxBytes);
    void AddArea(const std::string& rxArea);
    void RemoveAll();
    // Area -> name -> bytes.
    std::map<std::string, std::map<std::string, std::string>> Files();
    std::string AccessLevel();
    int ResetCount();
    std::size_t UpgradeBytes();
    void SetFilterPosition(int axPosition);
    void SetListPage(std::size_t axNames);

private:
    std::string FileReply(const std::string& rxArgs, const std::string& rxPayload);
    std::string ListReply(const std::vector<std::string>& rxWords);
    std::string Service(const std::string& rxWord, const std::string& rxArgs, const std::string& rxPayload);

    SimEngine::Handler amFileBefore, amParamBefore, amMeasBefore;
    std::mutex amMutex;
    std::vector<std::string> amAreaOrder;
    std::map<std::string, std::map<std::string, std::string>> amFiles;
    std::size_t amPageNames = 16;
    bool amEndlessList = false, amStuckGet = false;
    std::string amGetBytes; // what is left of the file being fetched
    std::size_t amGetChunks = 0;
    long amCountFrom = -1; // "countget": the next fetch counts down from it
    std::size_t amCountBytes = 0;
    bool amCounting = false;
    std::string amPutBytes;
    std::string amAccess = "User";
    int amResets = 0;
    std::size_t amUpgradeBytes = 0;
    int amFilterPosition = 0;
    std::map<std::string, std::string> amParams;
    std::map<std::string, std::string> amTools; // number -> name stored
    std::string amToolEdit, amToolName;
    std::map<std::string, std::string> amProfiles; // name -> password
    std::string amProfileName, amProfilePassword;
};
