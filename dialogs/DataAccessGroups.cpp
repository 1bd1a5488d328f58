/*
 * Combines an object's own read-only answer with a lookup of its owner group among the user's
 * writeable groups; the box is kept for refusals that the group alone causes.
 */
#include "dialogs/DataAccessGroups.h"

#include "domain/RefusedWrite.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/objectId.h"

#include <algorithm>

namespace
{
bool IsGroupReadOnly(const objectId& rxObject)
{
    const std::string& rlGroup = rxObject.GetOwnerGroup();
    if (rlGroup.empty())
        return false;
    const std::vector<std::string> alWriteable = AccessControl::Get().GetWriteableDataAccessGroups();
    return std::find(alWriteable.begin(), alWriteable.end(), rlGroup) == alWriteable.end();
}
} // namespace

bool IsReadOnlyForUser(const objectId& rxObject)
{
    return rxObject.IsReadOnly() || IsGroupReadOnly(rxObject);
}

bool TellReadOnlyByGroup(Window* pxParent, const objectId& rxObject)
{
    // An object that is read-only by itself gets no box here, even when its group is refused too.
    if (rxObject.IsReadOnly() || !IsGroupReadOnly(rxObject))
        return false;
    RefusedWrite::TellReadOnly(pxParent, rxObject.GetBezeichnung(), rxObject.GetOwnerGroup());
    return true;
}
