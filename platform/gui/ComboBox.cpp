/*
 * Wraps an editable QComboBox whose list and text field are kept apart: inserting entries or
 * clearing the list leaves the typed text as it was. Both constructors wire the same two signals,
 * which run Select and Modify and through them the handlers.
 */
#include "platform/gui/ComboBox.h"

#include "platform/gui/ControlQt.h"

#include <QComboBox>
#include <QLineEdit>

using namespace guiqt;

namespace
{
WindowImpl* NewComboBox(Window* pxParent, WinBits axStyle)
{
    EnsureQtApplication();
    auto* plCombo = new QComboBox;
    plCombo->setEditable(true);
    // Otherwise Qt would add the typed text to the list when the user presses Enter.
    plCombo->setInsertPolicy(QComboBox::NoInsert);
    if (axStyle & WB_SORT)
        plCombo->model()->sort(0);
    return NewControlImpl(pxParent, plCombo);
}

} // namespace

ComboBox::ComboBox(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewComboBox)
{
    auto* plCombo = WidgetOf<QComboBox>(this);
    ConnectControl(this, plCombo, &QComboBox::activated, [](ComboBox* pxBox) { pxBox->Select(); });
    // textEdited comes only from the user's typing, so the setEditText calls below do not run
    // Modify.
    ConnectControl(this, plCombo->lineEdit(), &QLineEdit::textEdited, [](ComboBox* pxBox) { pxBox->Modify(); });
}

ComboBox::ComboBox(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "ComboBox", &NewComboBox)
{
    auto* plCombo = WidgetOf<QComboBox>(this);
    ConnectControl(this, plCombo, &QComboBox::activated, [](ComboBox* pxBox) { pxBox->Select(); });
    ConnectControl(this, plCombo->lineEdit(), &QLineEdit::textEdited, [](ComboBox* pxBox) { pxBox->Modify(); });
}

ComboBox::~ComboBox() = default;

void ComboBox::Select() { amSelectHdl.Call(this); }
void ComboBox::Modify() { amModifyHdl.Call(this); }

uint16_t ComboBox::InsertEntry(const String& rxText, uint16_t axPos)
{
    auto* plCombo = WidgetOf<QComboBox>(this);
    QString alText = plCombo->currentText();
    // COMBOBOX_APPEND is 65535, so with 3 entries it becomes 3, the end of the list.
    int alPos = axPos > plCombo->count() ? plCombo->count() : axPos;
    // A sorted box ignores axPos and inserts before the first greater entry: "b" into "a", "c"
    // stops at "c" and gets position 1. An equal text goes after those already there.
    if (GetStyle() & WB_SORT)
        for (alPos = 0; alPos < plCombo->count() && plCombo->itemText(alPos) <= ToQ(rxText); ++alPos)
        {
        }
    plCombo->insertItem(alPos, ToQ(rxText));
    // Entries do not change the text in the field.
    plCombo->setEditText(alText);
    return uint16_t(alPos);
}

void ComboBox::RemoveEntry(uint16_t axPos) { WidgetOf<QComboBox>(this)->removeItem(axPos); }

// Removes the first match only; an unknown text changes nothing.
void ComboBox::RemoveEntry(const String& rxText)
{
    uint16_t alPos = GetEntryPos(rxText);
    if (alPos != COMBOBOX_ENTRY_NOTFOUND)
        RemoveEntry(alPos);
}

void ComboBox::Clear()
{
    auto* plCombo = WidgetOf<QComboBox>(this);
    // Saved first because QComboBox::clear empties the field as well.
    QString alText = plCombo->currentText();
    plCombo->clear();
    plCombo->setEditText(alText);
}

uint16_t ComboBox::GetEntryCount() const { return uint16_t(WidgetOf<QComboBox>(this)->count()); }

String ComboBox::GetEntry(uint16_t axPos) const
{
    auto* plCombo = WidgetOf<QComboBox>(this);
    // A position past the end gives an empty string.
    return axPos < plCombo->count() ? FromQ(plCombo->itemText(axPos)) : String();
}

uint16_t ComboBox::GetEntryPos(const String& rxText) const
{
    int alPos = WidgetOf<QComboBox>(this)->findText(ToQ(rxText), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return alPos < 0 ? COMBOBOX_ENTRY_NOTFOUND : uint16_t(alPos);
}
