#pragma once
// A file or folder name and what the program asks of it; Dir lists a folder.

#include "platform/base/String.h"

#include <cstdint>
#include <vector>

// Kinds a Dir lists.
constexpr uint16_t FSYS_KIND_FILE = 0x0001;
constexpr uint16_t FSYS_KIND_DIR = 0x0002;
constexpr uint16_t FSYS_KIND_ALL = 0x0FFF;

class DirEntry
{
public:
    DirEntry() = default;
    explicit DirEntry(const String& rxPath);
    explicit DirEntry(const std::string& rxPath) : DirEntry(String(rxPath)) {}
    explicit DirEntry(const char* pxPath) : DirEntry(String(pxPath)) {}

    // Makes the path absolute (against the working folder).
    bool ToAbs();
    String GetFull() const { return amPath; }
    // The last part with its extension.
    String GetName() const;
    // The name up to its last separator ("a.b.c" gives "a.b").
    String GetBase(char16_t axSeparator = u'.') const;
    // After the name's last separator; empty without one.
    String GetExtension(char16_t axSeparator = u'.') const;
    // The folder the entry lies in.
    DirEntry GetPath() const;

    bool Exists() const;
    bool IsFile() const;
    bool IsDir() const;
    // Into a folder under the same name, or to the file given; an existing
    // file stays unless axOverwrite.
    bool CopyTo(const DirEntry& rxTarget, bool axOverwrite) const;
    bool Kill() const;
    bool MakeDir() const;

    // The entry's folder joined with a further name.
    DirEntry operator+(const DirEntry& rxName) const;
    DirEntry& operator+=(const DirEntry& rxName);
    friend bool operator==(const DirEntry& a, const DirEntry& b) { return a.amPath == b.amPath; }

private:
    String amPath;
};

class Dir : public DirEntry
{
public:
    // The entries of the folder of these kinds, in name order.
    explicit Dir(const DirEntry& rxFolder, uint16_t axKinds = FSYS_KIND_ALL);
    uint16_t Count() const { return uint16_t(amEntries.size()); }
    const DirEntry& operator[](uint16_t axIndex) const { return amEntries.at(axIndex); }

private:
    std::vector<DirEntry> amEntries;
};
