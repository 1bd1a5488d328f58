/*
 * Backs the control with a word-wrapping QLabel: both constructors hand NewFixedText to Control as
 * the factory for that label.
 */
#include "platform/gui/FixedText.h"

#include "platform/gui/ControlQt.h"

#include <QLabel>

namespace
{
WindowImpl* NewFixedText(Window* pxParent, WinBits axStyle)
{
    guiqt::EnsureQtApplication();
    auto* plLabel = new QLabel;
    plLabel->setWordWrap(true);
    plLabel->setAlignment(guiqt::TextAlignment(axStyle));
    // Left to itself, QLabel guesses the format and could render a text as markup.
    plLabel->setTextFormat(Qt::PlainText);
    return guiqt::NewControlImpl(pxParent, plLabel);
}
} // namespace

FixedText::FixedText(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewFixedText) {}
FixedText::FixedText(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "FixedText", &NewFixedText) {}
FixedText::~FixedText() = default;
