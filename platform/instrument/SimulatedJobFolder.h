#pragma once
// The simulated instrument's file system: drive "A:" with the one folder
// "\DATABASE\JOBS", held in memory. Entries 0 and 1 are "." and "..", the
// files follow in the order they were made. Names are DOS 8.3 names, kept
// upper-cased. A file written is stored as its text: the zero bytes that pad
// its last block are dropped when it is closed. As the instrument does, a
// file reports as its size the hint it was created with, not its length.
// Tests put files in, make the n-th next call of an operation fail and read
// back what happened.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SimulatedJobFolder
{
public:
    static constexpr size_t BlockSize = 512;
    static constexpr const char* Drive = "A:";
    static constexpr const char* Folder = "\\DATABASE\\JOBS";

    enum Operation
    {
        ChangeDrive,
        ChangeDir,
        EntryCount,
        Entry,
        Create,
        AccessStart,
        WriteBlock,
        Size,
        ReadBlock,
        AccessEnd,
    };

    bool ChangeDriveTo(const std::string& rxDrive);
    bool ChangeDirTo(const std::string& rxDirectory);
    bool CountEntries(unsigned short& rxCount);
    bool GetEntry(unsigned short axIndex, std::string& rxName, unsigned char& rxType);
    bool CreateFile(const std::string& rxName, int axWriteType, unsigned long axSizeHint);
    bool StartAccess(const std::string& rxName, int axAccess);
    bool Write(const std::string& rxName, const unsigned char* pxBlock);
    bool GetSize(const std::string& rxName, unsigned long& rxSize);
    bool Read(const std::string& rxName, unsigned char* pxBlock, bool& rxEnd);
    bool EndAccess(const std::string& rxName);

    // What the tests set: a file as the instrument holds it (any name, even
    // one that is no 8.3 name) with the size it reports (by default the hint
    // of a program that wrote it: its length divided by 4.5), and the axNth
    // next call of the operation fails (1: the next one).
    void PutFile(const std::string& rxName, const std::string& rxContent,
                 std::optional<unsigned long> axReportedSize = std::nullopt);
    void FailAt(Operation axOperation, int axNth = 1);

    // What the tests read: the files by name, in order; the content of one
    // (empty when there is none); the size hint of the last creation; the
    // file open now (empty: none); every call as "<operation> <name>".
    std::vector<std::string> GetFileNames() const;
    std::string GetFile(const std::string& rxName) const;
    bool HasFile(const std::string& rxName) const;
    unsigned long GetLastSizeHint() const;
    std::string GetOpenFile() const;
    // The last block written, as it came.
    std::string GetLastBlock() const;
    std::vector<std::string> GetCalls() const;

private:
    struct File
    {
        std::string amName;
        std::string amContent;
        unsigned long amReportedSize = 0;
    };

    // Under amMutex: records the call and answers false when it should fail.
    bool Enter(Operation axOperation, const std::string& rxName);
    File* Find(const std::string& rxName);
    const File* Find(const std::string& rxName) const;
    bool InFolder() const { return amOnDrive && amInFolder; }

    mutable std::mutex amMutex;
    std::vector<File> amFiles;
    bool amOnDrive = false;
    bool amInFolder = false;
    std::string amOpenFile;
    int amOpenAccess = -1;
    size_t amReadPos = 0;
    unsigned long amLastSizeHint = 0;
    std::string amLastBlock;
    std::map<Operation, int> amFailures;
    std::vector<std::string> amCalls;
};
