/*
 * Decides by table lookup which access right a card-index button needs, and checks it for the
 * user. RightOf and MayPress search the table through Find, and Holds builds on RightOf, so the
 * table alone determines which buttons are restricted. A combination that is not in it is allowed.
 */
#include "platform/objui/CardIndexRights.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/objui/SelectObjects.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextSegment.h"

#include <iterator>

namespace
{
using Factory = AccessRight (*)();

// One area's rights in the order of GATED; its refusals stand in
// "CardIndexRights" from its first text on, in the same order.
struct Area
{
    ClassIDTYPE amClassId;
    // Functions rather than finished rights: RightOf calls the one it needs at the moment of the
    // question. Their order must match GATED, since one index serves both.
    Factory amRights[7];
    // The refusal's text number is this plus the position in GATED: Print in the standards is 7 +
    // 5 = 12.
    int amFirstText;
};
constexpr long GATED[] = {SELECTFLAG_NEW,  SELECTFLAG_MODIFY, SELECTFLAG_IMPORT, SELECTFLAG_EXPORT,
                          SELECTFLAG_SEND, SELECTFLAG_PRINT,  SELECTFLAG_DELETE};

using namespace AccessRights;
const Area AREAS[] = {
    {ClassIDs::Kunde,
     {TW_Customers_New, TW_Customers_Modify, TW_Customers_Import, TW_Customers_Export, TW_Customers_Send,
      TW_Customers_Print, TW_Customers_Delete},
     0},
    {ClassIDs::Standard,
     {TW_Standards_New, TW_Standards_Modify, TW_Standards_Import, TW_Standards_Export, TW_Standards_Send,
      TW_Standards_Print, TW_Standards_Delete},
     7},
    {ClassIDs::AuftragId,
     {TW_Jobs_New, TW_Jobs_Modify, TW_Jobs_Import, TW_Jobs_Export, TW_Jobs_Send, TW_Jobs_Print, TW_Jobs_Delete},
     14},
};

// The area's position of the button and its area; -1 and null when it needs no right.
std::pair<int, const Area*> Find(ClassIDTYPE axClassId, long axFlag)
{
    for (const Area& rlArea : AREAS)
        for (int i = 0; rlArea.amClassId == axClassId && i < int(std::size(GATED)); ++i)
            if (GATED[i] == axFlag)
                return {i, &rlArea};
    return {-1, nullptr};
}
} // namespace

namespace CardIndexRights
{
AccessRight RightOf(ClassIDTYPE axClassId, long axFlag)
{
    const auto [alAt, plArea] = Find(axClassId, axFlag);
    // The right without a name is the mark by which Holds recognises that nothing needs checking.
    return plArea ? plArea->amRights[alAt]() : AccessRight(std::string(), 1, 0);
}

bool Holds(ClassIDTYPE axClassId, long axFlag)
{
    const AccessRight alRight = RightOf(axClassId, axFlag);
    return alRight.GetName().empty() || AccessControl::UserHasAccessRight(alRight);
}

bool MayPress(Window* pxParent, ClassIDTYPE axClassId, long axFlag)
{
    if (Holds(axClassId, axFlag))
        return true;
    // Holds is false only for a right with a name, which comes from a table entry, so plArea is
    // not null here.
    const auto [alAt, plArea] = Find(axClassId, axFlag);
    ErrorBox(pxParent, WB_OK, TextSegment("CardIndexRights")[plArea->amFirstText + alAt]).Execute();
    return false;
}
} // namespace CardIndexRights
