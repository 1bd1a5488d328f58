/*
 * Settles empty pointers first, then designations under criterion 0, and lets the database ids
 * decide what is left.
 */
#include "platform/wizard/ObjectRepositorySort.h"

#include "platform/objdb/TableInfos.h"

namespace
{
int IdOf(const objectId& rxObject) { return rxObject.GetDbId(TableInfos::GetTableName(rxObject.GetClassID())); }
} // namespace

bool ObjectRepositorySort::Less(const objectId* pxFirst, const objectId* pxSecond) const
{
    // Two empty pointers give false both ways, so they count as equal, as a sort's comparison
    // must.
    if (!pxFirst || !pxSecond)
        return pxFirst && !pxSecond;
    if (amCriterion == 0)
    {
        const StringCompare alOrder = pxFirst->GetBezeichnung().CompareIgnoreCase(pxSecond->GetBezeichnung());
        if (alOrder != COMPARE_EQUAL)
            return alOrder == COMPARE_LESS;
    }
    return IdOf(*pxFirst) < IdOf(*pxSecond);
}
