#pragma once
// A QTabWidget seen as a property sheet.

#include "platform/mfc/CPropertySheet.h"

class QTabWidget;

class TabWidgetSheet : public CPropertySheet
{
public:
    explicit TabWidgetSheet(QTabWidget& rxTabs) : rmTabs(rxTabs) {}
    int SetTabText(int axTab, const std::string& rxText) override;

private:
    QTabWidget& rmTabs;
};
