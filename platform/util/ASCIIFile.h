#pragma once
// The text record file through which the database objects write and read
// their records. A file is UTF-8 lines: a header line with the format
// version, then one line per call, the key and its values each after a
// tab; tabs, line breaks and backslashes inside keys and values are
// escaped with a backslash.
//
// Reading walks the lines in the order they were written. FindKey and the
// value reads look at the next unread line only: when its key is the one
// asked for (and its values fit), they take the line and answer true;
// otherwise they answer false and take nothing, so a loop of like records
// ends at the first record of another kind and that record stays to be
// read. SeekKey alone searches forward past other lines. A text value
// that is no UTF-8, or holds a character no text may keep, is refused.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ASCIIFile
{
public:
    enum Mode { WRITE = 0, READ = 1 };
    static constexpr int CURRENT_VERSION = 3;

    // WRITE: axVersion is stored in the file; a file path is replaced
    // atomically when the file is closed. READ: the version comes from the
    // file; axVersion is the newest the reader understands, and a file of a
    // newer version, or one without the header, is not ready. A path is read
    // without waiting, and only a regular file within the bound of a
    // database backup archive (1 GiB).
    static boost::shared_ptr<ASCIIFile> Get(const std::string& rxPath, int axMode,
                                            int axVersion = CURRENT_VERSION);
    // WRITE writes to the stream as the records are written (the stream
    // must outlive the file); READ reads the stream's remaining text at once.
    static boost::shared_ptr<ASCIIFile> Get(std::iostream& rxStream, int axMode,
                                            int axVersion = CURRENT_VERSION);
    virtual ~ASCIIFile();
    ASCIIFile(const ASCIIFile&) = delete;
    ASCIIFile& operator=(const ASCIIFile&) = delete;

    virtual int GetVersion() const;
    virtual bool SeekKey(const String& rxKey);
    virtual bool FindKey(const String& rxKey);
    virtual bool ReadShort(const String& rxKey, short& rxValue);
    virtual bool ReadInt(const String& rxKey, int& rxValue);
    virtual bool ReadDouble(const String& rxKey, double& rxValue);
    // Six whole numbers that make a calendar date (years 1 to 9999) and a
    // time of day; any others are refused with the reason.
    virtual bool ReadDateTime(const String& rxKey, int& rxYear, int& rxMonth, int& rxDay, int& rxHour,
                              int& rxMinute, int& rxSecond);
    virtual bool ReadList(const String& rxKey, std::vector<String>& rxValues);
    // axValueOnly false: the line as written, key and values joined by tabs;
    // true: the values alone, joined by tabs.
    virtual bool ReadLine(const String& rxKey, String& rxLine, bool axValueOnly);
    virtual void WriteKey(const String& rxKey);
    virtual void WriteShort(const String& rxKey, short axValue);
    virtual void WriteInt(const String& rxKey, int axValue);
    // axDecimals -1: the fewest digits that read back as the same double.
    virtual void WriteDouble(const String& rxKey, double axValue, int axDecimals = -1);
    virtual void WriteDateTime(const String& rxKey, int axYear, int axMonth, int axDay, int axHour,
                               int axMinute, int axSecond);
    virtual void WriteList(const String& rxKey, const std::vector<String>& rxValues);
    virtual void WriteString(const String& rxKey, const String& rxValue);

    // READ, for an import that goes on past a record it cannot read: the
    // key of the next unread line and the line of the file it stands on
    // (the header is line 1); "" and 0 at the end.
    String GetNextKey() const;
    std::size_t GetLineNumber() const;
    // Moves to the next line whose key is one of these, without taking it;
    // false at the end.
    bool SkipToKey(const std::vector<String>& rxKeys);
    // Takes the next unread line, whatever its key; false at the end.
    bool SkipLine();
    // The first value of the first line past the next unread one whose key
    // is rxKey, looking no further than a line of one of rxStops; "" when none.
    String GetValueAhead(const String& rxKey, const std::vector<String>& rxStops) const;
    // A reader that refuses what it read says why: the first reason since
    // the last TakeRefusal is kept. Always false, for the reader's answer.
    bool Refuse(const std::string& rxReason);
    std::string TakeRefusal();

    // READ: the file was read and has a version this reader understands.
    // WRITE: nothing has failed so far.
    bool IsReady() const;
    // READ from a path: why the file could not be read ("not a regular
    // file", "larger than 1 GiB", ...); "" when it was read.
    std::string GetReadFault() const;
    bool IsReadMode() const;
    // READ: the fraction of lines taken so far, 0 to 1.
    double GetProgress() const;
    // WRITE: ends the file (a path is written now); false when it could not
    // be written. Closing again does nothing. The destructor closes.
    bool Close();

protected:
    ASCIIFile();

private:
    struct Impl;
    std::unique_ptr<Impl> pmImpl;
};
