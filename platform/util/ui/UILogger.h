#pragma once
// A window that shows the log's lines as they are written, for the log's
// "UILog" switch. It keeps the last 1000 lines.

#include "platform/base/LogFile.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListBox.h"

class UILogger : public ModelessDialog, public LogInterface
{
public:
    explicit UILogger(Window* pxParent);
    ~UILogger() override;

    void Log(const std::string& rxText, const std::string& rxCategory) override;
    const ListBox& GetList() const { return amList; }

private:
    ListBox amList;
};
