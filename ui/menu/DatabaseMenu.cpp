#include "ui/menu/DatabaseMenu.h"

#include "domain/AppServices.h"
#include "domain/Editors.h"
#include "domain/Kunde.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objui/SelectObjectsModel.h"
#include "platform/users/AccessRights.h"
#include "ui/menu/DisabledFunctions.h"

namespace
{
struct Item
{
    uint16_t amId;
    int amText;
    const char* pmKey;
    uint16_t amKey;
};

// The card indexes of standards and customers come later.
bool IsBuilt(uint16_t axId) { return axId == DatabaseMenu::Jobs; }
} // namespace

DatabaseMenu::DatabaseMenu()
{
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Database_Manage()))
    {
        InsertItem(Switch, TextSegment(String("ManageDB"))[33]);
        DisabledFunctions::IsOffered("SetupDB");
        // The database switch comes later.
        EnableItem(Switch, false);
        InsertSeparator();
    }
    const Item alItems[] = {
        {Jobs, 0, "JobDB", KEY_F1 + 4}, {Standards, 1, "StandardDB", KEY_F1 + 5}, {Customers, 3, "ClientDB", KEY_F1 + 6}};
    for (const Item& rlItem : alItems)
    {
        InsertItem(rlItem.amId, amTexts[rlItem.amText]);
        const bool alOffered = DisabledFunctions::IsOffered(rlItem.pmKey);
        EnableItem(rlItem.amId, alOffered && IsBuilt(rlItem.amId));
        ChangeAccelKey(rlItem.amId, KeyCode(rlItem.amKey, 0));
    }
    PushSelectHdl(Link(this, &DatabaseMenu::SelectHdl));
}

DatabaseMenu::~DatabaseMenu() = default;

std::vector<int> DatabaseMenu::JobFunctions()
{
    const struct
    {
        int amFunction;
        AccessRight amRight;
    } alByRight[] = {
        {SELECT_SEND, AccessRights::TW_Jobs_Send()},     {SELECT_IMPORT, AccessRights::TW_Jobs_Import()},
        {SELECT_EXPORT, AccessRights::TW_Jobs_Export()}, {SELECT_DELETE, AccessRights::TW_Jobs_Delete()},
        {SELECT_PRINT, AccessRights::TW_Jobs_Print()},   {SELECT_NEW, AccessRights::TW_Jobs_New()},
        {SELECT_MODIFY, AccessRights::TW_Jobs_Modify()},
    };
    std::vector<int> alFunctions{SELECT_COMMON};
    for (const auto& rlEntry : alByRight)
        if (AccessControl::UserHasAccessRight(rlEntry.amRight))
            alFunctions.push_back(rlEntry.amFunction);
    return alFunctions;
}

long DatabaseMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu || plMenu->GetCurItemId() != Jobs)
        return 0;
    // The customer of the open job stays the card index's filter.
    const boost::shared_ptr<Kunde> alCustomer = AppServices::Get().GetCurrentCustomer();
    JobHandler& rlJobs = JobHandler::Instance();
    if (!rlJobs.CloseJob())
        return 0;
    Editors::Get().ManageJobs(Application::GetAppWindow(), JobFunctions(), alCustomer, rlJobs.GetMeasuringCondition());
    return 0;
}
