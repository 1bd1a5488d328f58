/*
 * Turns a refused or failed write into one message box. Tell and TellFailed look up the holder
 * that refused the write, whereas TellRefused and TellReadOnly word the refusal from the name and
 * group they are given.
 */
#include "domain/RefusedWrite.h"

#include "platform/base/Boxes.h"
#include "platform/objdb/WriteRefusal.h"
#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"

namespace RefusedWrite
{
String Text()
{
    return WriteRefusal::OfHolder();
}

void TellRefused(Window* pxParent, const String& rxName, const std::string& rxGroup)
{
    ErrorBox(pxParent, WB_OK, WriteRefusal::GroupRefused(rxName, rxGroup)).Execute();
}

void TellReadOnly(Window* pxParent, const String& rxName, const std::string& rxGroup)
{
    InfoBox(pxParent, WriteRefusal::GroupRefused(rxName, rxGroup, 14)).Execute();
}

bool Tell(Window* pxParent)
{
    const String alText = Text();
    // An empty text means that no holder refused, so no box appears and the caller may report the
    // failure in another way.
    if (alText.IsEmpty())
        return false;
    ErrorBox(pxParent, WB_OK, alText).Execute();
    return true;
}

void TellFailed(Window* pxParent, const String& rxName, PtErrorCode axCode, bool axDelete)
{
    // A holder alone is not enough: with any code but PT_NO_ACCESS the general failure text below
    // is used.
    if (const std::optional<StoredHolder> alHolder = PtObject::GetRefusingHolder(); alHolder && axCode == PT_NO_ACCESS)
    {
        // Refused by its own group: the object is named as it is now.
        const bool alOwn = alHolder->amKind == "object";
        TellRefused(pxParent, alOwn ? rxName : String(alHolder->amName), alHolder->amGroup);
        return;
    }
    const TextSegment alTexts(String("RefusedWrite"));
    const int alReason = [axCode] {
        switch (axCode)
        {
        case PT_NOT_FOUND: return 9;
        case PT_NO_ACCESS: return 10;
        case PT_IN_USE: return 11;
        case PT_DISK_FULL: return 12;
        default: return 13;
        }
    }();
    // Texts 7 and 8 choose between store and delete, 9 to 13 give the reason: a delete ending in
    // PT_IN_USE joins the name, text 8 and text 11, and a code not listed, such as PT_ROLLED_BACK,
    // ends in text 13.
    ErrorBox(pxParent, WB_OK, rxName + alTexts[axDelete ? 8 : 7] + alTexts[alReason]).Execute();
}
} // namespace RefusedWrite
