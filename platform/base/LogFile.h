#pragma once
// The program's log: one singleton, lines with a category, optional file,
// listeners that see every line, and named switches ("UILog").

#include <boost/shared_ptr.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class LogInterface
{
public:
    virtual ~LogInterface() = default;
    virtual void Log(const std::string& rxText, const std::string& rxCategory) = 0;
};

class LogFile
{
public:
    static LogFile& Instance();

    // Appends to this file from now on; an empty path stops writing to a
    // file. Only a regular file is written (never through a link): where
    // another node stands the lines are dropped, and false is answered.
    bool SetFile(const std::string& rxPath);
    const std::string& GetFile() const { return amPath; }

    void Write(const std::string& rxText, const std::string& rxCategory = std::string());
    void Flush();

    bool IsSwitchOn(const std::string& rxName) const;
    void SetSwitch(const std::string& rxName, bool axOn);

    void AddLogListener(const boost::shared_ptr<LogInterface>& rxListener);
    void RemoveListeners();

    // The last lines written, oldest first (at most 200), for diagnostics and tests.
    std::vector<std::string> RecentLines() const;
    void ClearRecent();

private:
    LogFile() = default;

    mutable std::recursive_mutex amMutex;
    std::string amPath;
    int amFd = -1;
    std::map<std::string, bool> amSwitches;
    std::vector<boost::shared_ptr<LogInterface>> amListeners;
    std::deque<std::string> amRecent;
};

// Logs "Enter <text>" now and "Leave <text>" when the scope ends.
class AutoLog
{
public:
    AutoLog(const std::string& rxText, const std::string& rxCategory = std::string());
    ~AutoLog();
    AutoLog(const AutoLog&) = delete;
    AutoLog& operator=(const AutoLog&) = delete;
    static void Log(const std::string& rxLine, const std::string& rxCategory = std::string());

private:
    std::string amText;
    std::string amCategory;
};
