#pragma once
// The records of a text backup, one at a time. A record begins with its key
// ("Customer", "Standard", "Job"); a line of another key ends the list. A
// record whose values its reader refuses is left out: named with its line
// and why, and the reading goes on at the next key.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"

#include <vector>

class ASCIIFile;
class objectId;

class TextBackupReader
{
public:
    enum Result
    {
        // The next line is no record of that kind: the list ends.
        End,
        Taken,
        // Named in GetLeftOut; the file stands at the next key.
        LeftOut,
    };

    explicit TextBackupReader(ASCIIFile& rxFile) : amFile(rxFile) {}

    // The next record of the object's class into it.
    Result Read(objectId& rxObject);
    // The record just taken is left out all the same, named with its line:
    // "Left out, line 4: Customer "Beta" (group B, ...)"; rxWhy follows the name.
    void LeaveOutTaken(const objectId& rxObject, const String& rxWhy);
    // After a customer left out: its standards and jobs go with it, told in
    // its own line.
    void LeaveOutItsRecords();
    // True at the end of the file; a line there that begins no customer is
    // left out with what follows it up to the next customer.
    bool AtEnd();

    // "Left out, line 812: Standard "Red 2": ..." for each record left out.
    const std::vector<String>& GetLeftOut() const { return amLeftOut; }
    // The records left out, those that went with a customer counted too.
    unsigned long GetLeftOutCount() const { return amLeftOutCount; }

private:
    // Takes the lines up to the next key of kind rxKey, or to the end; the
    // number of records passed.
    unsigned long SkipTo(const String& rxKey);
    // Why the record just read stops where it does.
    std::string Refusal();
    void LeaveOut(std::size_t axLine, const std::string& rxWhy);

    ASCIIFile& amFile;
    std::size_t amTakenLine = 0;
    std::vector<String> amLeftOut;
    unsigned long amLeftOutCount = 0;
};
