#pragma once
// The main window's control panel and tab bar, for the parts that refresh
// them; null while the main window has none.

class ControlPannel;
class TabControl;

ControlPannel* GetControlPanel();
TabControl* GetTabControl();
// The main window sets both when it builds them and clears them when it goes.
void SetMainBars(ControlPannel* pxPanel, TabControl* pxTabs);
