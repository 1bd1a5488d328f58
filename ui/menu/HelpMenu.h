#pragma once
// The help menu: the home page (not on a terminal server), the help contents
// and the About box.

#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>
#include <functional>

class HelpMenu : public TORVELMenu
{
public:
    enum : uint16_t { Contents = 1, About = 2, HomePage = 3 };

    HelpMenu();
    ~HelpMenu() override;
    void ExecuteCommand(uint16_t axId);
    long SelectHdl(void* pxMenu);

    // Whether Ctrl and Alt are both held down; tests replace it, an empty
    // one restores the keyboard's.
    using ModifierQuery = std::function<bool()>;
    static void SetCtrlAltQuery(const ModifierQuery& rxQuery);

private:
    TextSegment amTexts{String("HelpMenu")};
};
