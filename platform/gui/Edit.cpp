/*
 * Gives one Edit interface to two Qt widgets: QLineEdit for a single line and QPlainTextEdit for
 * several. A factory function passed down to Control decides which is created. The methods then
 * find the widget by casting the window's output widget; if neither type fits, setters do nothing
 * and getters return an empty or false value. A change by the user travels from Qt's signal
 * through ConnectModify to amModified and on to Modify, which calls the handler.
 */
#include "platform/gui/Edit.h"

#include "platform/gui/ControlQt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace
{
WindowImpl* NewLineEdit(Window* pxParent, WinBits axStyle)
{
    guiqt::EnsureQtApplication();
    auto* plEdit = new QLineEdit;
    plEdit->setFrame(true);
    // WB_CENTER wins when WB_RIGHT is set as well; without either the text is left-aligned.
    plEdit->setAlignment(axStyle & WB_CENTER ? Qt::AlignHCenter : axStyle & WB_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    plEdit->setReadOnly(axStyle & WB_READONLY);
    if (axStyle & WB_PASSWORD)
        plEdit->setEchoMode(QLineEdit::Password);
    return guiqt::NewControlImpl(pxParent, plEdit);
}

WindowImpl* NewMultiLineEdit(Window* pxParent, WinBits axStyle)
{
    guiqt::EnsureQtApplication();
    auto* plEdit = new QPlainTextEdit;
    plEdit->setReadOnly(axStyle & WB_READONLY);
    // Tab moves to the next control instead of entering a tab character.
    plEdit->setTabChangesFocus(true);
    return guiqt::NewControlImpl(pxParent, plEdit);
}

// The length itself is a valid position, behind the last character. In a text of 5 characters, -1
// becomes 0 and 9 becomes 5.
int Clamp(long axPos, int axLength) { return int(std::clamp<long>(axPos, 0, axLength)); }
} // namespace

Edit::Edit(Window* pxParent, WinBits axStyle) : Edit(pxParent, axStyle, &NewLineEdit) {}
Edit::Edit(Window* pxParent, const ResId& rxId) : Edit(pxParent, rxId, "Edit", &NewLineEdit) {}

Edit::Edit(Window* pxParent, WinBits axStyle, ImplFactory axFactory) : Control(pxParent, axStyle, axFactory)
{
    // The signals can be connected only here, after Control's constructor has run the factory and
    // the widget exists.
    ConnectModify();
}

Edit::Edit(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory)
    : Control(pxParent, rxId, pxKind, axFactory)
{
    ConnectModify();
}

Edit::~Edit() = default;

void Edit::ConnectModify()
{
    auto alModified = [](Edit* pxEdit) {
        // Set before Modify so that the handler already sees the text as modified.
        pxEdit->amModified = true;
        pxEdit->Modify();
    };
    // QLineEdit sends textEdited for edits by the user and not for setText, so this branch needs
    // no check of amSettingText.
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        guiqt::ConnectControl(this, plLine, &QLineEdit::textEdited, alModified);
    else if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
    {
        // Only changes by the user count, not SetText.
        QPointer<QPlainTextEdit> alGuard(plPlain);
        guiqt::ConnectControl(this, plPlain, &QPlainTextEdit::textChanged, [alGuard](Edit* pxEdit) {
            if (alGuard && !pxEdit->GetWindowImpl()->amSettingText)
            {
                // Raised while the text is cut, because setPlainText sends textChanged again and
                // would otherwise come back into this code.
                pxEdit->GetWindowImpl()->amSettingText = true;
                // Both 0 and EDIT_NOLIMIT mean no limit. With a limit of 10, a paste that makes 14
                // characters leaves the first 10 and puts the cursor at the end.
                if (pxEdit->amMaxLength != EDIT_NOLIMIT && pxEdit->amMaxLength
                    && alGuard->toPlainText().size() > pxEdit->amMaxLength)
                {
                    QTextCursor alCursor = alGuard->textCursor();
                    alGuard->setPlainText(alGuard->toPlainText().left(pxEdit->amMaxLength));
                    alCursor.movePosition(QTextCursor::End);
                    alGuard->setTextCursor(alCursor);
                }
                pxEdit->GetWindowImpl()->amSettingText = false;
                pxEdit->amModified = true;
                pxEdit->Modify();
            }
        });
    }
}

void Edit::Modify()
{
    amModifyHdl.Call(this);
}

void Edit::SetMaxTextLen(uint16_t axLength)
{
    amMaxLength = axLength;
    // QLineEdit enforces the limit itself and cuts a longer text at once; 32767 is its own
    // default. For several lines the value is just stored, and applied at the next change by the
    // user.
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        plLine->setMaxLength(axLength == 0 || axLength == EDIT_NOLIMIT ? 32767 : axLength);
}

void Edit::SetSelection(const Selection& rxSelection)
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
    {
        int alLength = int(plLine->text().size());
        int alStart = Clamp(rxSelection.Min(), alLength);
        int alEnd = Clamp(rxSelection.Max(), alLength);
        // The cursor comes first, as setting it afterwards would drop the selection. In a text of
        // 5 characters, a range from 3 to 8 selects 2 characters starting at 3.
        plLine->setCursorPosition(alEnd);
        if (alStart != alEnd)
            plLine->setSelection(alStart, alEnd - alStart);
    }
    else if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
    {
        int alLength = int(plPlain->toPlainText().size());
        QTextCursor alCursor = plPlain->textCursor();
        // The first call moves anchor and cursor together, the second leaves the anchor behind and
        // so spans the selection. The widget changes only when the cursor copy is set back.
        alCursor.setPosition(Clamp(rxSelection.Min(), alLength));
        alCursor.setPosition(Clamp(rxSelection.Max(), alLength), QTextCursor::KeepAnchor);
        plPlain->setTextCursor(alCursor);
    }
}

Selection Edit::GetSelection() const
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
    {
        if (plLine->hasSelectedText())
            return Selection(plLine->selectionStart(), plLine->selectionEnd());
        return Selection(plLine->cursorPosition());
    }
    if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
    {
        QTextCursor alCursor = plPlain->textCursor();
        // The anchor can lie behind the position when the user selected backwards, so the two
        // values are not in ascending order here, unlike in the single-line case.
        return Selection(alCursor.anchor(), alCursor.position());
    }
    return Selection();
}

String Edit::GetSelected() const
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        return guiqt::FromQ(plLine->selectedText());
    if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
        return guiqt::FromQ(plPlain->textCursor().selectedText());
    return String();
}

// Without a selection the text goes in at the cursor. In the multi-line widget this sends
// textChanged, so the length limit and Modify apply as for typing.
void Edit::ReplaceSelected(const String& rxText)
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        plLine->insert(guiqt::ToQ(rxText));
    else if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
        plPlain->insertPlainText(guiqt::ToQ(rxText));
}

void Edit::SetReadOnly(bool axReadOnly)
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        plLine->setReadOnly(axReadOnly);
    else if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
        plPlain->setReadOnly(axReadOnly);
}

bool Edit::IsReadOnly() const
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
        return plLine->isReadOnly();
    if (auto* plPlain = qobject_cast<QPlainTextEdit*>(guiqt::OutputOf(this)))
        return plPlain->isReadOnly();
    return false;
}

MultiLineEdit::MultiLineEdit(Window* pxParent, WinBits axStyle) : Edit(pxParent, axStyle, &NewMultiLineEdit) {}
MultiLineEdit::MultiLineEdit(Window* pxParent, const ResId& rxId)
    : Edit(pxParent, rxId, "MultiLineEdit", &NewMultiLineEdit)
{
}
MultiLineEdit::~MultiLineEdit() = default;
