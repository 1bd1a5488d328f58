#pragma once
// Keys that run commands wherever the focus is in the application, while the
// accelerator is installed (Application::InsertAccel).

#include "platform/gui/KeyCode.h"
#include "platform/gui/Link.h"

#include <cstdint>

struct AcceleratorImpl;

class Accelerator
{
public:
    Accelerator();
    virtual ~Accelerator();
    Accelerator(const Accelerator&) = delete;
    Accelerator& operator=(const Accelerator&) = delete;

    virtual void Activate();
    virtual void Deactivate();
    // Calls the select handler with this accelerator.
    virtual void Select();

    void InsertItem(uint16_t axId, const KeyCode& rxKey);
    void RemoveItem(uint16_t axId);
    void Clear();
    uint16_t GetItemCount() const;
    uint16_t GetItemId(uint16_t axPos) const;
    KeyCode GetKeyCode(uint16_t axId) const;
    void EnableItem(uint16_t axId, bool axEnable = true);
    bool IsItemEnabled(uint16_t axId) const;
    uint16_t GetCurItemId() const;

    void PushSelectHdl(const Link& rxLink);
    void PopSelectHdl();
    void ChangeSelectHdl(const Link& rxLink);
    const Link& GetSelectHdl() const;

    // Runs item axId as if its key were pressed (nothing when disabled or unknown).
    bool SelectItem(uint16_t axId);

    AcceleratorImpl* GetAcceleratorImpl() const { return pmImpl; }

private:
    AcceleratorImpl* pmImpl;
};
