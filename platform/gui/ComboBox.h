#pragma once
// An edit field with a list of entries to choose from. Select runs when the
// user picks an entry, Modify when the user edits the text.

#include "platform/gui/Control.h"

constexpr uint16_t COMBOBOX_APPEND = 0xFFFF;
constexpr uint16_t COMBOBOX_ENTRY_NOTFOUND = 0xFFFF;

class ComboBox : public Control
{
public:
    ComboBox(Window* pxParent, WinBits axStyle = 0);
    ComboBox(Window* pxParent, const ResId& rxId);
    ~ComboBox() override;

    virtual void Select();
    virtual void Modify();
    void ChangeSelectHdl(const Link& rxLink) { amSelectHdl = rxLink; }
    void ChangeModifyHdl(const Link& rxLink) { amModifyHdl = rxLink; }

    uint16_t InsertEntry(const String& rxText, uint16_t axPos = COMBOBOX_APPEND);
    void RemoveEntry(uint16_t axPos);
    void RemoveEntry(const String& rxText);
    void Clear();
    uint16_t GetEntryCount() const;
    String GetEntry(uint16_t axPos) const;
    uint16_t GetEntryPos(const String& rxText) const;

private:
    Link amSelectHdl;
    Link amModifyHdl;
};
