#pragma once
// The database menu: switching the database and the card indexes of jobs,
// standards and customers. Each item has its "DisabledFunctions" key.

#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>
#include <vector>

class DatabaseMenu : public TORVELMenu
{
public:
    enum : uint16_t { Jobs = 1, Standards = 2, Customers = 4, Switch = 5 };

    DatabaseMenu();
    ~DatabaseMenu() override;
    long SelectHdl(void* pxMenu);

    // The job card index's functions: managing (5), then one per right the user holds.
    static std::vector<int> JobFunctions();
    // The standards card index's: one per right the user holds, then managing.
    static std::vector<int> StandardFunctions();
    // The customer card index's button flags by the user's rights.
    static long CustomerFlags();
    // Closes the job and lets the user connect another database.
    static void SwitchDatabase();

private:
    void ManageStandards();

    TextSegment amTexts{String("DatabaseMenu")};
    TextSegment amTitles{String("DBMenuTitel")};
};
