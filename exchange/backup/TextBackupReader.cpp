/*
 * Reads a text backup record by record and sorts each into taken or left out, judged first by
 * whether its reader got through and then by StoredValues::ObjectFault. All methods share the
 * position of the one file, so their order matters: after a customer is left out,
 * LeaveOutItsRecords must run before another record is left out, because it extends the last line
 * of amLeftOut.
 */
#include "exchange/backup/TextBackupReader.h"

#include "domain/StoredValues.h"
#include "platform/base/StoredText.h"
#include "platform/objdb/objectId.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"

#include <string>

namespace
{
// Texts of "MyAppDBBackup".
enum LeftOutText
{
    tLeftOutLine = 62,
    tWithIt = 63,
};

const String cgCustomerKey("Customer");

const std::vector<String>& RecordKeys()
{
    static const std::vector<String> cgKeys = {cgCustomerKey, String("Standard"), String("Job")};
    return cgKeys;
}

// The key and kind of the records of a class.
const char* KeyOf(ClassIDTYPE axClassID)
{
    // A class that is neither Kunde nor Standard gets the job's key.
    return axClassID == ClassIDs::Kunde ? "Customer" : axClassID == ClassIDs::Standard ? "Standard" : "Job";
}

String ReaderText(int axIndex)
{
    return TextSegment("MyAppDBBackup")[axIndex];
}

bool IsRecordKey(const String& rxKey)
{
    for (const String& rlKey : RecordKeys())
        if (rlKey.ToStdString() == rxKey.ToStdString())
            return true;
    return false;
}
} // namespace

TextBackupReader::Result TextBackupReader::Read(objectId& rxObject)
{
    const char* plKey = KeyOf(rxObject.GetClassID());
    if (amFile.GetNextKey().ToStdString() != plKey)
        return End;
    // Noted before the reading moves the file on, so that a refusal names the line where the
    // record begins.
    const std::size_t alLine = amFile.GetLineNumber();
    // Its name as the file has it, also when the reader stops before it.
    const String alName = amFile.GetValueAhead(String("Name"), RecordKeys());
    // Drops a refusal noted earlier, so that Refusal() does not blame it on this record.
    amFile.TakeRefusal();
    std::string alWhy;
    // A record read up to a line that begins no record stopped at a line it refused.
    if (!rxObject.read(amFile) || !(amFile.GetNextKey().IsEmpty() || IsRecordKey(amFile.GetNextKey())))
        alWhy = std::string(plKey) + " \"" + StoredText::Shown(alName.ToStdString()) + "\": " + Refusal();
    else
        alWhy = StoredValues::ObjectFault(rxObject);
    if (alWhy.empty())
    {
        // Kept for LeaveOutTaken, which has only the object; the next record taken overwrites it.
        amTakenLine = alLine;
        return Taken;
    }
    LeaveOut(alLine, alWhy);
    amFile.SkipToKey(RecordKeys());
    return LeftOut;
}

void TextBackupReader::LeaveOutTaken(const objectId& rxObject, const String& rxWhy)
{
    LeaveOut(amTakenLine, std::string(KeyOf(rxObject.GetClassID())) + " \"" +
                              StoredText::Shown(rxObject.GetBezeichnung().ToStdString()) + "\"" + rxWhy.ToStdString());
}

void TextBackupReader::LeaveOutItsRecords()
{
    // A customer followed by two standards and three jobs gets "; 5" and the text added to its
    // line, and the count grows by 5 beyond its own 1. With none the line stays as it is.
    if (const unsigned long alCount = SkipTo(cgCustomerKey); alCount > 0)
    {
        amLeftOut.back() = amLeftOut.back() + String("; ") + String(alCount) + ReaderText(tWithIt);
        amLeftOutCount += alCount;
    }
}

bool TextBackupReader::AtEnd()
{
    const String alKey = amFile.GetNextKey();
    if (alKey.IsEmpty())
        return true;
    if (alKey.ToStdString() == cgCustomerKey.ToStdString())
        return false;
    // Read before SkipTo moves the file. With a Standard line, a Job line and then a customer,
    // SkipTo returns 2 and the Standard named here is deducted, leaving 1 other. A key of no
    // record was not counted, so nothing is deducted for it.
    const std::size_t alLine = amFile.GetLineNumber();
    // The line itself is the one named, a record or not.
    const unsigned long alOthers = SkipTo(cgCustomerKey) - (IsRecordKey(alKey) ? 1 : 0);
    LeaveOut(alLine, "\"" + alKey.ToStdString() + "\" begins no customer's record");
    if (alOthers > 0)
    {
        amLeftOut.back() = amLeftOut.back() + String("; ") + String(alOthers) + ReaderText(tWithIt);
        amLeftOutCount += alOthers;
    }
    // The skip may have run to the end without meeting a customer, so the answer is asked anew.
    return amFile.GetNextKey().IsEmpty();
}

unsigned long TextBackupReader::SkipTo(const String& rxKey)
{
    unsigned long alCount = 0;
    for (;;)
    {
        const String alKey = amFile.GetNextKey();
        if (alKey.IsEmpty() || alKey.ToStdString() == rxKey.ToStdString())
            return alCount;
        // Lines of other keys are passed too, but only those that begin a record count.
        alCount += IsRecordKey(alKey) ? 1 : 0;
        // Also a line whose key is no UTF-8, which no key asked for matches.
        amFile.SkipLine();
    }
}

std::string TextBackupReader::Refusal()
{
    if (std::string alWhy = amFile.TakeRefusal(); !alWhy.empty())
        return alWhy;
    // Line number 0 is taken to mean that no line is left to name.
    if (amFile.GetLineNumber() == 0)
        return "the file ends inside the record";
    return "line " + std::to_string(amFile.GetLineNumber()) + " (\"" + amFile.GetNextKey().ToStdString() +
           "\") cannot be read";
}

void TextBackupReader::LeaveOut(std::size_t axLine, const std::string& rxWhy)
{
    amLeftOut.push_back(ReaderText(tLeftOutLine) + String(std::to_string(axLine) + ": " + rxWhy));
    ++amLeftOutCount;
}
