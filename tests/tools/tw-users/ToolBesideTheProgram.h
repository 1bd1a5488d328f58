#pragma once
// The program started in this process on a site of the test's own, with
// tintward-users run on the same site as a process of its own beside it, and
// the job card index recorded in place of its dialog.

#include "tests/app/InProcessStart.h"
#include "tests/platform/objdb/TempDatabase.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/JobDBModel.h"
#include "dialogs/StandardDBModel.h"
#include "domain/Kunde.h"
#include "platform/colour/MeasuringCondition.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The job and standards card indexes as the database menu opens them: the
// functions the job card index is given, the customers of a card index's
// filter list and the objects it lists, kept in place of the dialogs.
class JobIndexRecorder : public DialogEditors
{
public:
    void ManageJobs(Window*, const std::vector<int>& rxFunctions, const boost::shared_ptr<Kunde>& rxCustomer,
                    const MeasuringCondition&) override
    {
        amFunctions = rxFunctions;
        JobDBModel alModel;
        alModel.SetSelectionMode(0);
        if (rxCustomer)
            alModel.InitCustomerFilter(rxCustomer);
        Keep(alModel);
        ++amOpened;
    }
    void ManageStandards(Window*, const String&, const std::vector<int>&,
                         const boost::shared_ptr<Kunde>& rxCustomer) override
    {
        StandardDBModel alModel;
        alModel.SetSelectionMode(0);
        if (rxCustomer)
            alModel.SetCustomer(rxCustomer);
        Keep(alModel);
    }
    // What the card index shows as it opens, then what it lists for all
    // customers, chosen in its filter list; the choice it opened with is
    // chosen again.
    void Keep(CustomerDBModel& rxModel)
    {
        amListed = Listed(rxModel);
        amCustomers = rxModel.GetFilters();
        amChosen = rxModel.GetSelectedFilter();
        rxModel.SetSelectedFilter(CustomerDBModel::AllCustomersText());
        amListedForAll = Listed(rxModel);
        rxModel.SetSelectedFilter(amChosen);
    }
    static std::vector<std::string> Listed(CustomerDBModel& rxModel)
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : rxModel.QueryObjects())
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }
    bool Offers(int axFunction) const
    {
        return std::find(amFunctions.begin(), amFunctions.end(), axFunction) != amFunctions.end();
    }

    int amOpened = 0;
    std::vector<int> amFunctions;
    std::vector<std::string> amListed;
    // The filter list: the all-customers entry, then the customers by name;
    // the entry chosen as the card index opened.
    std::vector<std::string> amCustomers;
    std::string amChosen;
    std::vector<std::string> amListedForAll;
};

class ToolBesideTheProgram : public InProcessStart
{
protected:
    ToolBesideTheProgram()
    {
        amSite = std::filesystem::path(amSiteFolder.Path()) / "site";
        std::filesystem::create_directories(amSite / "config");
        const std::string alServer = TestServerDatabase((amSite / "data" / "twsqlite.db").string());
        if (!alServer.empty())
            std::ofstream(amSite / "config" / "tintward.ini") << "[Database]\nServer=" << alServer << "\n";
    }
    // The tool's exit code on the site, its input the lines given; its
    // error output goes to the failure message.
    int Tool(const std::vector<std::string>& rxArguments, const std::string& rxInput)
    {
        const ToolRun alRun = RunUsersTool(amSite, rxArguments, rxInput, amBase / "tool");
        if (alRun.amCode != 0)
            ADD_FAILURE() << rxArguments.front() << " ended with " << alRun.amCode << ": " << alRun.amErr;
        return alRun.amCode;
    }
    int AsAdmin(const std::vector<std::string>& rxArguments, const std::string& rxInput = "")
    {
        return Tool(rxArguments, "admin\nadmin-pw\n" + rxInput);
    }

    // The program's login box answered once with the user's name and password.
    static void LogInAs(MyApp& rxApp, const std::string& rxUser, const std::string& rxPassword)
    {
        rxApp.SetCredentialsProvider([rxUser, rxPassword](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
            rxCredentials.amUser = rxUser;
            rxCredentials.amPassword = rxPassword;
            return rxPrompt.amAttempt == 1;
        });
    }

    // Its server database, on a server, goes with it.
    TempFolder amSiteFolder;
    std::filesystem::path amSite;
};
