/*
 * Carries the non-dialog side of a card index: it maps function ids to button flags, passes the
 * shared search filter on to queries, and deletes objects. A deletion announces GENERAL_UPDATE
 * through a callback, which is how the views learn that their lists are out of date.
 */
#include "platform/objui/SelectObjectsModel.h"

#include "platform/base/RegisterTopWindow.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/objui/SelectObjects.h"

#include <boost/make_shared.hpp>

#include <iterator>

namespace
{
// The button flag of each function id.
constexpr long FUNCTION_FLAGS[] = {
    SELECTFLAG_NEW,    SELECTFLAG_MODIFY, SELECTFLAG_DELETE, SELECTFLAG_IMPORT, SELECTFLAG_EXPORT,
    SELECTFLAG_SEARCH, SELECTFLAG_CHOOSE, SELECTFLAG_PRINT,  SELECTFLAG_SEND,
};
} // namespace

const std::string SelectObjectsModel::GENERAL_UPDATE = "GeneralUpdate";

long SelectObjectsModel::ButtonFlagOf(int axFunction)
{
    // The id is the index into the table, so its order must follow SelectFunction: 1 gives
    // SELECTFLAG_MODIFY, while -1 and 9 give 0.
    return axFunction >= 0 && axFunction < int(std::size(FUNCTION_FLAGS)) ? FUNCTION_FLAGS[axFunction] : 0;
}

SelectObjectsModel::SelectObjectsModel() : pmSearchFilter(boost::make_shared<ObjectFilter>()) {}

SelectObjectsModel::~SelectObjectsModel() = default;

void SelectObjectsModel::ApplySearchFilter(ObjectIdQuery& rxQuery)
{
    // SetSearchFilter may have stored a null pointer; the query then stays unrestricted.
    if (pmSearchFilter)
        pmSearchFilter->Apply(rxQuery);
}

int SelectObjectsModel::DeleteObjects(const Objects& rxObjects)
{
    return DeleteConfirmedObjects(RegisterTopWindow::GetActiveTopWindow(), rxObjects,
                                  [this] { ModelChanged(GENERAL_UPDATE); });
}

void SelectObjectsModel::SetHelpId(int axId, const std::string& rxPage)
{
    amHelpIndex = HelpIndex(uint32_t(axId), String(rxPage));
}
