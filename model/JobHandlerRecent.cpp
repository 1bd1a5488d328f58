// The job handler's recent-jobs menu.

#include "model/JobHandler.h"

#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "model/FrameServices.h"
#include "model/MenuCommandActive.h"
#include "model/RecentJobList.h"
#include "platform/base/AccessControl.h"
#include "platform/base/LogFile.h"
#include "platform/base/WaitHandler.h"
#include "platform/gui/Menu.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

namespace
{
// The last id that belongs to a recent job: a list of 5 entries would take the ids 20 to 24, hence
// the minus 1.
constexpr int cgLastRecentJobItem = JobHandler::FirstRecentJobItem + int(RecentJobList::MaxEntries) - 1;

// The stored job with this id that the user may read, or none.
boost::shared_ptr<objectId> FindJob(int axId)
{
    JobQuery alQuery;
    alQuery.SetIDCondition(axId);
    const std::vector<boost::shared_ptr<objectId>> alFound = alQuery.Execute(true);
    // An empty result and an empty first entry both count as not found, so the group test below
    // has a job to ask.
    if (alFound.empty() || !alFound.front())
        return {};
    // The group matters only while access control is active. An unreadable job looks to callers
    // just like one that does not exist.
    if (AccessControl::Get().IsActive() && !AccessControl::IsDataAccessGroupReadable(alFound.front()->GetOwnerGroup()))
        return {};
    return alFound.front();
}
} // namespace

void JobHandler::ReopenLastJob()
{
    const std::vector<int> alIds = RecentJobList().GetJobIds();
    // Without an entry the default "false" applies and nothing is opened. The test for an empty
    // list protects front() below.
    if (UserConfig::Instance()->ReadKey(String("Last"), String("JobOpen"), String("false")) != String("true") ||
        alIds.empty())
        return;
    // Only the first entry is tried; if it cannot be found or read, the next one does not take its
    // place.
    if (const boost::shared_ptr<objectId> plJob = FindJob(alIds.front()))
        OpenJob(plJob);
}

// Rebuilds the menu from scratch, so it can be called repeatedly without doubling entries. Each
// recent job is looked up, which is why the wait display covers the whole method.
void JobHandler::BuildJobMenu(Menu* pxMenu)
{
    if (!pxMenu)
        return;
    WaitHandler alWait(true);
    pxMenu->Clear();
    pxMenu->InsertItem(OpenJobItem, TextSegment(String("MenuBar"))[0]);
    const std::vector<int> alIds = RecentJobList().GetJobIds();
    if (alIds.empty())
        return;
    pxMenu->InsertSeparator();
    int alShown = 0;
    // The item id follows the list position, the number shown counts only the jobs found. If the
    // second of three is missing, the menu has id 20 as 1 and id 22 as 2. AuftragMenuHdl relies on
    // the ids to get back to the position.
    for (size_t p = 0; p < alIds.size() && p < RecentJobList::MaxEntries; ++p)
        if (const boost::shared_ptr<objectId> plJob = FindJob(alIds[p]))
            pxMenu->InsertItem(uint16_t(FirstRecentJobItem + p),
                               String("~") + String(++alShown) + String(" ") + plJob->GetBezeichnung());
}

void JobHandler::AuftragMenuHdl(Menu* pxMenu)
{
    if (!pxMenu)
        return;
    AutoLog alLog("JobHandler::AuftragMenuHdl", "View");
    const int alItem = pxMenu->GetCurItemId();
    // The job menu's dispatcher guards its own commands.
    if (alItem < FirstRecentJobItem || alItem > cgLastRecentJobItem)
    {
        FrameServices::Get().DispatchJobMenuItem(alItem);
        return;
    }
    // A recent job is not opened while another menu command is active; the guard below marks this
    // one until the method returns.
    if (MenuCommandActive::IsActive())
        return;
    MenuCommandActive::Guard alActive;
    const std::vector<int> alIds = RecentJobList().GetJobIds();
    // Reverses the numbering of BuildJobMenu: id 22 is position 2. The list is read anew, so the
    // position is checked against its present length.
    const size_t alPos = size_t(alItem - FirstRecentJobItem);
    if (alPos >= alIds.size())
        return;
    // The job is looked up first: a job gone meanwhile keeps the open one.
    const boost::shared_ptr<objectId> plJob = FindJob(alIds[alPos]);
    // CloseJob must come second: it runs only when the chosen job exists, and its refusal keeps
    // the QuickCompare job open.
    if (!plJob || !CloseJob())
        return;
    OpenJob(plJob);
}
