#pragma once
// A private folder for the working files of one operation, and the file
// times the zip archives carry.

#include <ctime>
#include <string>

// Made with mkdtemp (mode 0700) under $TMPDIR, else /tmp; removed with the
// files in it when the object goes.
class TempFolder
{
public:
    explicit TempFolder(const std::string& rxPrefix = "kivex");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !amPath.empty(); }
    const std::string& Path() const { return amPath; }
    // The path of a file in the folder.
    std::string File(const std::string& rxName) const { return amPath + "/" + rxName; }

private:
    std::string amPath;
};

// Opens a new file for writing: created exclusively with mode 0600, never
// through a symbolic link; a file already there is removed first when
// axReplace is set. -1 on failure.
int CreateExclusiveFile(const std::string& rxPath, bool axReplace = false);

// The last-write time of a file or folder; false when the path does not exist.
bool GetLastWriteTime(const std::string& rxPath, std::time_t& rxTime);
// Sets the last-write and access times; false on failure.
bool SetLastWriteTime(const std::string& rxPath, std::time_t axTime);
// True when the path names a folder.
bool IsFolder(const std::string& rxPath);
