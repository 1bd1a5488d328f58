#include "ui/menu/DatabaseMenu.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/CustomerQuery.h"
#include "domain/Editors.h"
#include "domain/Kunde.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objui/CardIndexRights.h"
#include "platform/objui/SelectObjects.h"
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

// The functions a right gates, in the order the card indexes are given them.
constexpr int GATED[] = {SELECT_SEND,  SELECT_IMPORT, SELECT_EXPORT, SELECT_DELETE,
                         SELECT_PRINT, SELECT_NEW,    SELECT_MODIFY};

// The given functions, then those whose rights the user holds in the card index of the class.
std::vector<int> Granted(std::vector<int> axFunctions, ClassIDTYPE axClassId)
{
    for (int alFunction : GATED)
        if (CardIndexRights::Holds(axClassId, SelectObjectsModel::ButtonFlagOf(alFunction)))
            axFunctions.push_back(alFunction);
    return axFunctions;
}

// The customer as it is stored now and the user may read it: a restore
// stores the customers anew, under other ids, and an id may then name
// another customer. Found by its id while that still names it, else by its
// name; none when it is gone or hidden.
boost::shared_ptr<Kunde> AsStoredNow(const boost::shared_ptr<Kunde>& rxCustomer)
{
    if (!rxCustomer)
        return {};
    const String alName = rxCustomer->GetBezeichnung();
    const auto lNamed = [&](CustomerQuery& rxQuery) -> boost::shared_ptr<Kunde> {
        for (const boost::shared_ptr<objectId>& rlFound : rxQuery.Execute(true))
            if (rlFound && rlFound->GetBezeichnung() == alName)
                return boost::dynamic_pointer_cast<Kunde>(rlFound);
        return {};
    };
    if (const int alId = rxCustomer->GetDbId(TableInfos::GetTableName(ClassIDs::Kunde)); alId != 0)
    {
        CustomerQuery alById;
        alById.SetIDCondition(alId);
        if (boost::shared_ptr<Kunde> alFound = lNamed(alById))
            return alFound;
    }
    CustomerQuery alByName;
    alByName.SetExactNameCondition(alName.ToStdString());
    return lNamed(alByName);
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
    return Granted({SELECT_COMMON}, ClassIDs::AuftragId);
}

std::vector<int> DatabaseMenu::StandardFunctions()
{
    std::vector<int> alFunctions = Granted({}, ClassIDs::Standard);
    alFunctions.push_back(SELECT_COMMON);
    return alFunctions;
}

long DatabaseMenu::CustomerFlags()
{
    long alFlags = SELECTFLAG_CLOSE | SELECTFLAG_SEARCH;
    for (int alFunction : Granted({}, ClassIDs::Kunde))
        alFlags |= SelectObjectsModel::ButtonFlagOf(alFunction);
    return alFlags;
}

void DatabaseMenu::ManageStandards()
{
    // The card index works in the user's default condition, the open job's
    // condition comes back afterwards.
    TintWardenModel::ApplyUserMeasuringCondition();
    Editors::Get().ManageStandards(Application::GetAppWindow(), amTitles[1], StandardFunctions(),
                                   AsStoredNow(AppServices::Get().GetCurrentCustomer()));
    if (const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob())
    {
        MeasuringCondition alCondition;
        plJob->GetMeasuringCondition(alCondition);
        CMetry::Instance().SetMeasuringConditions(alCondition);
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
