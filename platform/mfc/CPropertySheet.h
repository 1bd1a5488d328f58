#pragma once
// The tabs of a property sheet as the driver's text code sets them; the Qt
// form is TabWidgetSheet (platform/mfc/qt/TabWidgetSheet.h).

#include <string>

class CPropertySheet
{
public:
    virtual ~CPropertySheet() = default;
    // Sets the text of the tab; the tab control's answer (0 for no such tab).
    virtual int SetTabText(int axTab, const std::string& rxText) = 0;
};
