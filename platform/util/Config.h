#pragma once
// An INI file of groups and keys (UTF-8), the reader and writer under the
// user settings and the application settings. Every change is written back
// at once and atomically; lines it does not change (comments, unknown
// syntax) are kept as they were.

#include "platform/base/String.h"

#include <functional>
#include <memory>
#include <string>

class Config
{
public:
    // Reads rxPath when it exists. An empty path keeps the settings in
    // memory only. A file that exists but cannot be read is never written.
    explicit Config(const std::string& rxPath = std::string(), const String& rxVersionText = String());
    virtual ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Why a file that stands at the path could not be read (a folder, FIFO
    // or device, a link to nothing, no right to read it, UTF-16 or other
    // bytes that no UTF-8 text holds); empty when it was read or nothing is
    // there.
    const std::string& GetReadFault() const;
    String GetPathName() const;
    String GetVersionText() const;
    // The folder of the file, without a final '/'.
    String GetConfigDirectoryPath() const;

    // The group of the two-argument ReadKey and WriteKey; "" is the part of
    // the file before its first group.
    void SetGroup(const String& rxGroup);
    String GetGroup() const;

    // Group and key names match without regard to ASCII case.
    String ReadKey(const String& rxGroup, const String& rxKey, const String& rxDefault) const;
    String ReadKey(const String& rxKey, const String& rxDefault = String()) const;
    // False when a name cannot be stored (line breaks, '=' in a key ...;
    // nothing is changed) or the file could not be written (the change is
    // kept in memory).
    bool WriteKey(const String& rxGroup, const String& rxKey, const String& rxValue);
    bool WriteKey(const String& rxKey, const String& rxValue);
    // Removes every key of the group and keeps the group.
    bool EmptyGroup(const String& rxGroup);
    // Removes the keys of the group for which axRemove answers true.
    bool RemoveKeys(const String& rxGroup, const std::function<bool(const String& rxKey)>& axRemove);
    // Removes the group with its keys.
    bool DeleteGroup(const String& rxGroup);

private:
    struct Impl;
    std::unique_ptr<Impl> pmImpl;
};
