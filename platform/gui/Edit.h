#pragma once
// Text fields: one line (Edit) or several (MultiLineEdit). Modify runs when
// the user changes the text and calls the modify handler.

#include "platform/gui/Control.h"

constexpr uint16_t EDIT_NOLIMIT = 0xFFFF;

// From Min to Max; a position past the end means the end.
class Selection
{
public:
    Selection() = default;
    explicit Selection(long axPos) : amMin(axPos), amMax(axPos) {}
    Selection(long axMin, long axMax) : amMin(axMin), amMax(axMax) {}
    long Min() const { return amMin; }
    long Max() const { return amMax; }
    long Len() const { return amMax > amMin ? amMax - amMin : amMin - amMax; }
    friend bool operator==(const Selection&, const Selection&) = default;

private:
    long amMin = 0;
    long amMax = 0;
};

class Edit : public Control
{
public:
    Edit(Window* pxParent, WinBits axStyle = 0);
    Edit(Window* pxParent, const ResId& rxId);
    ~Edit() override;

    virtual void Modify();
    void ChangeModifyHdl(const Link& rxLink) { amModifyHdl = rxLink; }
    void SetModifyHdl(const Link& rxLink) { amModifyHdl = rxLink; }
    const Link& GetModifyHdl() const { return amModifyHdl; }
    bool IsModified() const { return amModified; }
    void SetModifyFlag() { amModified = true; }
    void ClearModifyFlag() { amModified = false; }

    // Longer texts are cut; EDIT_NOLIMIT or 0 for none.
    void SetMaxTextLen(uint16_t axLength);
    uint16_t GetMaxTextLen() const { return amMaxLength; }
    void SetSelection(const Selection& rxSelection);
    Selection GetSelection() const;
    String GetSelected() const;
    void ReplaceSelected(const String& rxText);
    void SetReadOnly(bool axReadOnly = true);
    bool IsReadOnly() const;

protected:
    Edit(Window* pxParent, WinBits axStyle, ImplFactory axFactory);
    Edit(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory);

private:
    void ConnectModify();
    Link amModifyHdl;
    bool amModified = false;
    uint16_t amMaxLength = EDIT_NOLIMIT;
};

class MultiLineEdit : public Edit
{
public:
    MultiLineEdit(Window* pxParent, WinBits axStyle = 0);
    MultiLineEdit(Window* pxParent, const ResId& rxId);
    ~MultiLineEdit() override;
};
