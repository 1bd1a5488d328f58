/*
 * Holds two borrowed pointers, null at first, which SetMainBars replaces together and never
 * deletes.
 */
#include "ui/panel/BarAccess.h"

namespace
{
ControlPannel* pgPanel = nullptr;
TabControl* pgTabs = nullptr;
} // namespace

ControlPannel* GetControlPanel() { return pgPanel; }
TabControl* GetTabControl() { return pgTabs; }

void SetMainBars(ControlPannel* pxPanel, TabControl* pxTabs)
{
    pgPanel = pxPanel;
    pgTabs = pxTabs;
}
