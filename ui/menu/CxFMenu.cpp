/*
 * Fills a popup with a single entry whose select handler fetches the default CXF browser and
 * executes it on the application window. A null menu or a different item id ends the handler
 * early.
 */
#include "ui/menu/CxFMenu.h"

#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objui/CXFBrowser.h"
#include "platform/util/TextSegment.h"

CxFMenu::CxFMenu()
{
    InsertItem(Browser, TextSegment(String("CXF"))[2]);
    PushSelectHdl(Link(this, &CxFMenu::SelectHdl));
}

CxFMenu::~CxFMenu() = default;

long CxFMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu || plMenu->GetCurItemId() != Browser)
        return 0;
    // Released when the command ends.
    const boost::shared_ptr<CXFBrowser> plBrowser = CXFBrowser::GetDefaultCXFBrowser();
    plBrowser->Execute(Application::GetAppWindow());
    return 0;
}
