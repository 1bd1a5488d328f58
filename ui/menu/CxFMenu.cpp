#include "ui/menu/CxFMenu.h"

#include "platform/util/TextSegment.h"

CxFMenu::CxFMenu()
{
    InsertItem(Browser, TextSegment(String("CXF"))[2]);
    // The CxF browser comes later.
    EnableItem(Browser, false);
    PushSelectHdl(Link(this, &CxFMenu::SelectHdl));
}

CxFMenu::~CxFMenu() = default;

long CxFMenu::SelectHdl(void*) { return 0; }
