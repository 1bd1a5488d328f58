#pragma once
// The three popups of the job menu: measuring and deleting samples, the view
// mode (job or series) and printing. Sample and print commands run only with
// a job open and one at a time.

#include "platform/base/String.h"
#include "platform/util/ui/TORVELMenu.h"
#include "platform/util/TextSegment.h"

#include <cstdint>

class SampleMenu : public TORVELMenu
{
public:
    enum : uint16_t { Measure = 1, DeleteCurrent = 2, FromHueRelay = 3, DeleteLast = 4, DeleteFromTo = 5, Filter = 6 };

    SampleMenu();
    ~SampleMenu() override;
    long SelectHdl(void* pxMenu);

private:
    TextSegment amTexts{String("SampleMenu")};
};

class AnzeigeModusMenu : public TORVELMenu
{
public:
    enum : uint16_t { JobMode = 1, SeriesMode = 2 };

    AnzeigeModusMenu();
    ~AnzeigeModusMenu() override;
    long SelectHdl(void* pxMenu);
    long ActivateHdl(void* pxMenu);
    // 0 job mode, 1 series mode.
    static void ChangeViewMode(int axMode);

private:
    TextSegment amTexts{String("AnzeigeModusMenu")};
};

class DruckenMenu : public TORVELMenu
{
public:
    enum : uint16_t { ScreenCopy = 1, ActiveWindow = 2, AllWindows = 3 };

    DruckenMenu();
    ~DruckenMenu() override;
    long SelectHdl(void* pxMenu);

private:
    TextSegment amTexts{String("DruckenMenu")};
};
