#include "platform/objui/SelectObjectsModel.h"

#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/util/TextSegment.h"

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
    if (rxObjects.empty())
        return 0;
    const TextSegment alTexts("SelectObjects");
    Window* plParent = RegisterTopWindow::GetActiveTopWindow();
    if (!ConfirmDialog(plParent, alTexts[15]).DoConfirm(rxObjects))
        return 0;
    int alDeleted = 0;
    String alFailed;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        if (rlObject->Delete() == PT_OK)
            ++alDeleted;
        else
            alFailed += String("\n") + rlObject->GetBezeichnung();
    }
    ModelChanged(GENERAL_UPDATE);
    if (!alFailed.IsEmpty())
        ErrorBox(plParent, WB_OK, alTexts[16] + alFailed).Execute();
    return alDeleted;
}

void SelectObjectsModel::SetHelpId(int axId, const std::string& rxPage)
{
    amHelpIndex = HelpIndex(uint32_t(axId), String(rxPage));
}
