#include "platform/objui/SelectObjectsModel.h"

#include "platform/base/RegisterTopWindow.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/objui/ObjectFilter.h"

#include <boost/make_shared.hpp>

const std::string SelectObjectsModel::GENERAL_UPDATE = "GeneralUpdate";

SelectObjectsModel::SelectObjectsModel() : pmSearchFilter(boost::make_shared<ObjectFilter>()) {}

SelectObjectsModel::~SelectObjectsModel() = default;

void SelectObjectsModel::ApplySearchFilter(ObjectIdQuery& rxQuery)
{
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
