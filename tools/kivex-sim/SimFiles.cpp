/*
 * Answers the engine's file and service commands from stores held in memory. The constructor puts
 * Service in front of the handlers already installed and adds control verbs that fill the stores
 * or change how transfers behave. Service takes amMutex and answers from the matching store; file
 * commands go on to FileReply and ListReply, which rely on that lock. What it leaves unanswered
 * goes to the earlier handler after the lock is released. A chunked Get or Put keeps its progress
 * in members, so one transfer of each kind runs at a time.
 */
#include "tools/kivex-sim/SimFiles.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace
{
constexpr std::size_t GET_CHUNK = 3000;

std::string Upper(std::string axText)
{
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}

std::vector<std::string> Words(const std::string& rxText)
{
    std::istringstream alIn(rxText);
    std::vector<std::string> alWords;
    for (std::string alWord; alIn >> alWord;)
        alWords.push_back(alWord);
    return alWords;
}
} // namespace

// The earlier handlers are fetched in the initialiser list because the body replaces them; an
// object made before they are installed would have nothing to pass commands on to.
SimFiles::SimFiles(SimEngine& rxEngine)
    : amFileBefore(rxEngine.GetHandler("File")), amParamBefore(rxEngine.GetHandler("Param")),
      amMeasBefore(rxEngine.GetHandler("MEAS"))
{
    // The handlers hold this, so the object must stay at its address for as long as the engine may
    // call them.
    for (const char* plWord : {"File", "Access", "System", "Tool", "UserProfile", "Param", "MEAS"})
        rxEngine.SetHandler(plWord, [this](const std::string& rxWord, const std::string& rxArgs,
                                           const std::string& rxPayload) { return Service(rxWord, rxArgs, rxPayload); });
    rxEngine.AddControl("addfile", [this](const std::string& rxRest) {
        std::vector<std::string> alWords = Words(rxRest);
        if (alWords.size() != 3)
            return std::string("usage: addfile <area> <name> <bytes>");
        AddFile(alWords[0], alWords[1], PatternBytes(alWords[1], std::stoul(alWords[2])));
        return std::string("ok");
    });
    rxEngine.AddControl("area", [this](const std::string& rxRest) {
        AddArea(rxRest);
        return std::string("ok");
    });
    rxEngine.AddControl("listpage", [this](const std::string& rxRest) {
        SetListPage(std::stoul(rxRest));
        return std::string("ok");
    });
    rxEngine.AddControl("endlesslist", [this](const std::string&) {
        std::lock_guard alLock(amMutex);
        amEndlessList = true;
        return std::string("ok");
    });
    rxEngine.AddControl("stuckget", [this](const std::string&) {
        std::lock_guard alLock(amMutex);
        amStuckGet = true;
        return std::string("ok");
    });
    rxEngine.AddControl("countget", [this](const std::string& rxRest) {
        std::vector<std::string> alWords = Words(rxRest);
        if (alWords.size() != 2)
            return std::string("usage: countget <count> <bytes>");
        std::lock_guard alLock(amMutex);
        amCountFrom = std::stol(alWords[0]);
        amCountBytes = std::stoul(alWords[1]);
        return std::string("ok");
    });
    rxEngine.AddControl("filter", [this](const std::string& rxRest) {
        SetFilterPosition(std::stoi(rxRest));
        return std::string("ok");
    });
}

// Each byte mixes its position, the name's length and one of its letters: for "a.txt" byte 0 is 0
// + 35 + 97 = 132. The name must not be empty when axSize is above 0, since the index is taken
// modulo its length.
std::string SimFiles::PatternBytes(const std::string& rxName, std::size_t axSize)
{
    std::string alBytes(axSize, '\0');
    for (std::size_t i = 0; i < axSize; ++i)
        alBytes[i] = char((i * 31 + rxName.size() * 7 + (unsigned char)rxName[i % rxName.size()]) & 0xFF);
    return alBytes;
}

void SimFiles::AddArea(const std::string& rxArea)
{
    std::lock_guard alLock(amMutex);
    // amFiles sorts by name, so the order of adding is kept in amAreaOrder, once per area.
    if (std::find(amAreaOrder.begin(), amAreaOrder.end(), rxArea) == amAreaOrder.end())
        amAreaOrder.push_back(rxArea);
    amFiles[rxArea];
}

void SimFiles::AddFile(const std::string& rxArea, const std::string& rxName, const std::string& rxBytes)
{
    // Called before the lock is taken: AddArea locks amMutex itself, and the mutex is not
    // recursive.
    AddArea(rxArea);
    std::lock_guard alLock(amMutex);
    amFiles[rxArea][rxName] = rxBytes;
}

void SimFiles::RemoveAll()
{
    std::lock_guard alLock(amMutex);
    for (auto& [rlArea, rlFiles] : amFiles)
        rlFiles.clear();
}

std::map<std::string, std::map<std::string, std::string>> SimFiles::Files()
{
    std::lock_guard alLock(amMutex);
    return amFiles;
}

std::string SimFiles::AccessLevel()
{
    std::lock_guard alLock(amMutex);
    return amAccess;
}

int SimFiles::ResetCount()
{
    std::lock_guard alLock(amMutex);
    return amResets;
}

std::size_t SimFiles::UpgradeBytes()
{
    std::lock_guard alLock(amMutex);
    return amUpgradeBytes;
}

void SimFiles::SetFilterPosition(int axPosition)
{
    std::lock_guard alLock(amMutex);
    amFilterPosition = axPosition;
}

void SimFiles::SetListPage(std::size_t axNames)
{
    std::lock_guard alLock(amMutex);
    // ListReply divides by this, so it must not be 0.
    amPageNames = std::max<std::size_t>(axNames, 1);
}

// Lists the areas, or one page of an area's names. With 20 files and 16 names a page, page 0 has
// 16 names and "..." because 16 < 20; page 1 has the other 4 without it because 32 is not below
// 20.
std::string SimFiles::ListReply(const std::vector<std::string>& rxWords)
{
    std::string alReply = "File 0x00";
    if (rxWords.size() < 2)
    {
        for (const std::string& rlArea : amAreaOrder)
            alReply += " " + rlArea;
        return alReply;
    }
    const auto alArea = amFiles.find(rxWords[1]);
    if (alArea == amFiles.end())
        return "File 0x01";
    const std::size_t alPage = rxWords.size() > 2 ? std::stoul(rxWords[2]) : 0;
    std::size_t alIndex = 0;
    for (const auto& [rlName, rlBytes] : alArea->second)
    {
        if (alIndex / amPageNames == alPage)
            alReply += " " + rlName;
        ++alIndex;
    }
    // An endless list names a file of its own on every page past the last.
    if (amEndlessList && alPage * amPageNames >= alIndex)
        alReply += " MORE" + std::to_string(alPage);
    if (amEndlessList || (alPage + 1) * amPageNames < alIndex)
        alReply += " ...";
    return alReply;
}

// An empty result means the command is not served here, and Service then asks the earlier handler.
std::string SimFiles::FileReply(const std::string& rxArgs, const std::string& rxPayload)
{
    const std::vector<std::string> alWords = Words(rxArgs);
    const std::string alVerb = alWords.empty() ? std::string() : Upper(alWords[0]);
    if (alVerb == "LIST")
        return ListReply(alWords);
    if (alVerb == "INFO")
        return "File 0x00 FFS 65536";
    if (alVerb == "GET" && alWords.size() >= 3)
    {
        // "!" starts a fetch; later Gets without it continue that fetch, whatever area and name
        // they give.
        if (alWords.size() >= 4 && alWords[3] == "!")
        {
            const auto alArea = amFiles.find(alWords[1]);
            if (alArea == amFiles.end() || !alArea->second.count(alWords[2]))
                return "File 0x01";
            amGetBytes = alArea->second[alWords[2]];
            // The extra chunk takes the remainder. A file of exactly 6000 bytes therefore goes out
            // in 3 chunks, the last one empty, and an empty file in one.
            amGetChunks = amGetBytes.size() / GET_CHUNK + 1;
            amCounting = amCountFrom >= 0;
            // The exchange puts back -1, so only this fetch counts down. The one more is for the
            // last reply: a count of 2 answers 2, 1 and 0.
            if (amCounting)
                amGetChunks = std::size_t(std::exchange(amCountFrom, -1)) + 1;
            return "File 0x00";
        }
        if (amGetChunks == 0)
            return "File 0x01";
        if (amCounting)
        {
            amCounting = --amGetChunks > 0;
            return "File 0x00 " + std::to_string(amGetChunks) + " |" + std::string(amCountBytes, 'c');
        }
        const std::string alChunk = amGetBytes.substr(0, GET_CHUNK);
        amGetBytes.erase(0, alChunk.size());
        // The number sent is what is still to come after this chunk, 0 with the last. When stuck
        // it stays the same, and the chunks turn empty once the bytes are used up.
        if (!amStuckGet)
            --amGetChunks;
        return "File 0x00 " + std::to_string(amGetChunks) + " |" + alChunk;
    }
    if (alVerb == "PUT" && alWords.size() >= 4)
    {
        const std::size_t alBar = rxPayload.find('|');
        if (alBar == std::string::npos)
            return "File 0x01";
        const std::string alData = rxPayload.substr(alBar + 1);
        if (alWords.size() >= 5 && alWords[4] == "!")
            amPutBytes = alData;
        else
            amPutBytes += alData;
        // A remaining count of 0 marks the last chunk; until then an older file of that name stays
        // as it was. The area is added here directly since AddArea would lock amMutex again.
        if (alWords[3] == "0")
        {
            if (std::find(amAreaOrder.begin(), amAreaOrder.end(), alWords[1]) == amAreaOrder.end())
                amAreaOrder.push_back(alWords[1]);
            amFiles[alWords[1]][alWords[2]] = amPutBytes;
            amPutBytes.clear();
        }
        return "File 0x00";
    }
    return {};
}

std::string SimFiles::Service(const std::string& rxWord, const std::string& rxArgs, const std::string& rxPayload)
{
    // Verbs are compared in upper case, while alWords keeps the sender's case for the values that
    // are stored. Cutting at the bar keeps binary data out of both.
    const std::string alWord = Upper(rxWord), alArgs = Upper(rxArgs.substr(0, rxArgs.find('|')));
    const std::vector<std::string> alWords = Words(rxArgs.substr(0, rxArgs.find('|')));
    const std::string alOk = rxWord + " 0x00";
    SimEngine::Handler alBefore;
    {
        std::lock_guard alLock(amMutex);
        if (alWord == "FILE")
        {
            std::string alReply = FileReply(rxArgs, rxPayload);
            if (!alReply.empty())
                return alReply;
            alBefore = amFileBefore;
        }
        else if (alWord == "ACCESS")
        {
            if (alWords.size() == 3 && alArgs.compare(0, 10, "SET LEVEL ") == 0)
                amAccess = alWords[2];
            return alOk;
        }
        else if (alWord == "SYSTEM")
        {
            if (alArgs == "RESET" || alArgs == "RESETTOFACTORY")
            {
                ++amResets;
                return SimEngine::CUT_LINK;
            }
            // Counts the bytes after the bar; without a bar npos wraps round and the whole payload
            // counts.
            if (alArgs.compare(0, 14, "CONFIG UPGRADE") == 0)
                amUpgradeBytes = rxPayload.size() - rxPayload.find('|') - 1;
            if (alArgs.compare(0, 5, "TEST ") == 0)
                return alOk + " PASS " + alWords[1];
            return alOk;
        }
        else if (alWord == "TOOL")
        {
            // Set Edit and Set Name only fill the two pending fields; Store then files the name
            // under the number.
            if (alWords.size() >= 3 && alArgs.compare(0, 9, "SET EDIT ") == 0)
                amToolEdit = alWords[2];
            else if (alWords.size() >= 3 && alArgs.compare(0, 9, "SET NAME ") == 0)
                amToolName = alWords[2];
            else if (alArgs.compare(0, 6, "STORE ") == 0)
                amTools[amToolEdit] = amToolName;
            else if (alArgs == "LIST TOOLS")
            {
                std::string alNames;
                // The numbers are text keys, so 10 comes before 2.
                for (const auto& [rlNumber, rlName] : amTools)
                    alNames += " " + rlNumber + ":" + rlName;
                return alOk + alNames;
            }
            return alOk;
        }
        else if (alWord == "USERPROFILE")
        {
            // Set Name also picks the profile that Get Password reads. Selecting an unknown name
            // changes nothing and still answers 0x00.
            if (alWords.size() >= 3 && alArgs.compare(0, 9, "SET NAME ") == 0)
                amProfileName = alWords[2];
            else if (alWords.size() >= 3 && alArgs.compare(0, 13, "SET PASSWORD ") == 0)
                amProfilePassword = alWords[2];
            else if (alArgs == "STORE")
                amProfiles[amProfileName] = amProfilePassword;
            else if (alArgs == "GET PASSWORD")
                return alOk + " " + amProfiles[amProfileName];
            else if (alArgs == "LIST")
            {
                std::string alNames;
                for (const auto& [rlName, rlPassword] : amProfiles)
                    alNames += " " + rlName;
                return alOk + alNames;
            }
            else if (alWords.size() >= 2 && alArgs.compare(0, 7, "SELECT ") == 0 && amProfiles.count(alWords[1]))
                amProfileName = alWords[1];
            return alOk;
        }
        else if (alWord == "PARAM")
        {
            // No return after a Set: the earlier handler must see it too, as SimInstrument reads
            // its volume level there. The value is the rest of the line, blanks included.
            if (alWords.size() >= 3 && Upper(alWords[0]) == "SET")
                amParams[alWords[1]] = rxArgs.substr(rxArgs.find(alWords[1]) + alWords[1].size() + 1);
            else if (alWords.size() == 2 && Upper(alWords[0]) == "GET" && amParams.count(alWords[1]))
                return alOk + " " + amParams[alWords[1]];
            alBefore = amParamBefore;
        }
        else if (alWord == "MEAS")
        {
            if (alArgs == "GET FILTERPOSITION")
                return alOk + " " + std::to_string(amFilterPosition);
            alBefore = amMeasBefore;
        }
    }
    // Called without amMutex, so an earlier handler may use this object's public methods without
    // blocking on itself.
    return alBefore ? alBefore(rxWord, rxArgs, rxPayload) : alOk;
}
