#include "domain/RefusedWrite.h"

#include "platform/base/Boxes.h"
#include "platform/objdb/WriteRefusal.h"

namespace RefusedWrite
{
String Text()
{
    return WriteRefusal::OfHolder();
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
