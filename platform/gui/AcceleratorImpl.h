#pragma once
// Inside platform/gui: the Qt side of an accelerator.

#include "platform/gui/Accelerator.h"

#include <QAction>
#include <QPointer>

#include <boost/shared_ptr.hpp>

#include <vector>

struct AcceleratorItem
{
    uint16_t amId = 0;
    KeyCode amKey;
    bool amEnabled = true;
    QPointer<QAction> pmAction;
};

struct AcceleratorImpl
{
    std::vector<AcceleratorItem> amItems;
    LinkStack amSelect;
    uint16_t amCurItemId = 0;
    bool amInstalled = false;
    boost::shared_ptr<Accelerator*> amToken;

    AcceleratorItem* FindItem(uint16_t axId);
    void Attach(AcceleratorItem& rxItem);
    void Detach(AcceleratorItem& rxItem);
    void SetInstalled(bool axInstalled);
};

namespace guiqt
{
// An accelerator that goes away is no longer installed.
void ForgetAccelerator(const Accelerator* pxAccel);
} // namespace guiqt
