#include "ui/menu/DatabaseMenu.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Editors.h"
#include "domain/Kunde.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objui/SelectObjectsModel.h"
#include "platform/users/AccessRights.h"
#include "platform/util/UserConfig.h"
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

struct ByRight
{
    int amFunction;
    AccessRight amRight;
};

// The card-index functions whose rights the user holds, in the table's order.
std::vector<int> Granted(std::vector<int> axFunctions, std::initializer_list<ByRight> axTable)
{
    for (const ByRight& rlEntry : axTable)
        if (AccessControl::UserHasAccessRight(rlEntry.amRight))
            axFunctions.push_back(rlEntry.amFunction);
    return axFunctions;
}
} // namespace

DatabaseMenu::DatabaseMenu()
{
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Database_Manage()))
    {
        InsertItem(Switch, TextSegment(String("ManageDB"))[33]);
        EnableItem(Switch, DisabledFunctions::IsOffered("SetupDB"));
        InsertSeparator();
    }
    const Item alItems[] = {
        {Jobs, 0, "JobDB", KEY_F1 + 4}, {Standards, 1, "StandardDB", KEY_F1 + 5}, {Customers, 3, "ClientDB", KEY_F1 + 6}};
    for (const Item& rlItem : alItems)
    {
        InsertItem(rlItem.amId, amTexts[rlItem.amText]);
        EnableItem(rlItem.amId, DisabledFunctions::IsOffered(rlItem.pmKey));
        ChangeAccelKey(rlItem.amId, KeyCode(rlItem.amKey, 0));
    }
    PushSelectHdl(Link(this, &DatabaseMenu::SelectHdl));
}

DatabaseMenu::~DatabaseMenu() = default;

std::vector<int> DatabaseMenu::JobFunctions()
{
    return Granted({SELECT_COMMON},
                   {{SELECT_SEND, AccessRights::TW_Jobs_Send()},
                    {SELECT_IMPORT, AccessRights::TW_Jobs_Import()},
                    {SELECT_EXPORT, AccessRights::TW_Jobs_Export()},
                    {SELECT_DELETE, AccessRights::TW_Jobs_Delete()},
                    {SELECT_PRINT, AccessRights::TW_Jobs_Print()},
                    {SELECT_NEW, AccessRights::TW_Jobs_New()},
                    {SELECT_MODIFY, AccessRights::TW_Jobs_Modify()}});
}

std::vector<int> DatabaseMenu::StandardFunctions()
{
    std::vector<int> alFunctions = Granted({}, {{SELECT_SEND, AccessRights::TW_Standards_Send()},
                                                {SELECT_IMPORT, AccessRights::TW_Standards_Import()},
                                                {SELECT_EXPORT, AccessRights::TW_Standards_Export()},
                                                {SELECT_DELETE, AccessRights::TW_Standards_Delete()},
                                                {SELECT_PRINT, AccessRights::TW_Standards_Print()},
                                                {SELECT_NEW, AccessRights::TW_Standards_New()},
                                                {SELECT_MODIFY, AccessRights::TW_Standards_Modify()}});
    alFunctions.push_back(SELECT_COMMON);
    return alFunctions;
}

long DatabaseMenu::CustomerFlags()
{
    // The card index's function bits, as the card index reads them.
    long alFlags = 0x401;
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Customers_Send()))
        alFlags = 0x1000401;
    for (int alBit : Granted({}, {{0x8, AccessRights::TW_Customers_Import()},
                                  {0x10, AccessRights::TW_Customers_Export()},
                                  {0x40, AccessRights::TW_Customers_Delete()},
                                  {0x20, AccessRights::TW_Customers_Print()},
                                  {0x100, AccessRights::TW_Customers_New()},
                                  {0x200, AccessRights::TW_Customers_Modify()}}))
        alFlags |= alBit;
    return alFlags;
}

void DatabaseMenu::ManageStandards()
{
    // The card index works in the user's default condition, the open job's
    // condition comes back afterwards.
    CMetry& rlMetry = CMetry::Instance();
    rlMetry.SetMeasuringConditions(SpmSet(UserConfig::Instance(), 0).GetData());
    Editors::Get().ManageStandards(Application::GetAppWindow(), amTitles[1], StandardFunctions(),
                                   AppServices::Get().GetCurrentCustomer());
    if (const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob())
    {
        MeasuringCondition alCondition;
        plJob->GetMeasuringCondition(alCondition);
        rlMetry.SetMeasuringConditions(alCondition);
    }
}

void DatabaseMenu::SwitchDatabase()
{
    if (!CommandRights::MayRun(GuardedCommand::SwitchDatabase))
        return;
    if (!JobHandler::Instance().CloseJob())
        return;
    FrameServices::Get().SwitchDatabase();
}

long DatabaseMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Jobs:
    {
        // The customer of the open job stays the card index's filter.
        const boost::shared_ptr<Kunde> alCustomer = AppServices::Get().GetCurrentCustomer();
        JobHandler& rlJobs = JobHandler::Instance();
        if (!rlJobs.CloseJob())
            return 0;
        Editors::Get().ManageJobs(Application::GetAppWindow(), JobFunctions(), alCustomer,
                                  rlJobs.GetMeasuringCondition());
        break;
    }
    case Standards:
        ManageStandards();
        break;
    case Customers:
        Editors::Get().ManageCustomers(Application::GetAppWindow(), amTitles[3], CustomerFlags());
        break;
    case Switch:
        SwitchDatabase();
        FrameServices::Get().UpdateTitle();
        break;
    default:
        break;
    }
    return 0;
}
