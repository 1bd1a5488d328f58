/*
 * Sets one tab's title; an index outside the tabs changes nothing and gives 0.
 */
#include "platform/mfc/qt/TabWidgetSheet.h"

#include <QTabWidget>

int TabWidgetSheet::SetTabText(int axTab, const std::string& rxText)
{
    if (axTab < 0 || axTab >= rmTabs.count())
        return 0;
    rmTabs.setTabText(axTab, QString::fromStdString(rxText));
    return 1;
}
