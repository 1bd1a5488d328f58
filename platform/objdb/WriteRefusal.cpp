/*
 * Builds the messages for refused writes and deletes from the numbered texts of the "RefusedWrite"
 * segment. OfObject asks OfHolder first, and both word a group refusal through GroupRefused. Keep
 * the segment's order in step with the indexes used here.
 */
#include "platform/objdb/WriteRefusal.h"

#include "platform/base/AccessControl.h"
#include "platform/util/TextSegment.h"

#include <string>

namespace WriteRefusal
{
String GroupRefused(const String& rxName, const std::string& rxGroup, int axEnd)
{
    const TextSegment alTexts(String("RefusedWrite"));
    // Text 0 is for a group that was writeable before, text 2 for one that never was; axEnd picks
    // the ending, text 1 by default.
    const bool alTaken = AccessControl::Get().WasWriteable(rxGroup);
    return rxName + alTexts[alTaken ? 0 : 2] + String(rxGroup) + alTexts[axEnd];
}

String OfHolder()
{
    const std::optional<StoredHolder> alHolder = PtObject::GetRefusingHolder();
    return alHolder ? GroupRefused(String(alHolder->amName), alHolder->amGroup) : String();
}

String OfObject(const objectId& rxObject, PtErrorCode axCode)
{
    // A refusing holder outranks the code. It belongs to this thread's latest write, so ask before
    // the thread starts another one.
    if (const String alHolder = OfHolder(); !alHolder.IsEmpty())
        return alHolder;
    const std::string alName = rxObject.GetBezeichnung().ToStdString();
    if (axCode == PT_NO_ACCESS)
        return GroupRefused(String(alName), rxObject.GetOwnerGroup());
    const TextSegment alTexts(String("RefusedWrite"));
    switch (axCode)
    {
    case PT_NOT_FOUND: return String(alName) + alTexts[3];
    case PT_IN_USE: return String(alName) + alTexts[4];
    case PT_DISK_FULL: return String(alName) + alTexts[5];
    // Codes without a text of their own show their number: PT_ROLLED_BACK ends in "4.".
    default: return String(alName) + alTexts[6] + String(std::to_string(int(axCode))) + String(".");
    }
}
} // namespace WriteRefusal
