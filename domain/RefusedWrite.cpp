#include "domain/RefusedWrite.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"

namespace RefusedWrite
{
String Text()
{
    const std::optional<StoredHolder> alHolder = PtObject::GetRefusingHolder();
    if (!alHolder)
        return String();
    const TextSegment alTexts(String("RefusedWrite"));
    // "no longer" only for a group taken from the user, "not" for one he never wrote.
    const bool alTaken = AccessControl::Get().WasWriteable(alHolder->amGroup);
    return String(alHolder->amName) + alTexts[alTaken ? 0 : 2] + String(alHolder->amGroup) + alTexts[1];
}

bool Tell(Window* pxParent)
{
    const String alText = Text();
    if (alText.IsEmpty())
        return false;
    ErrorBox(pxParent, WB_OK, alText).Execute();
    return true;
}
} // namespace RefusedWrite
