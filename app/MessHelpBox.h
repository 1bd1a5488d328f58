#pragma once
// A small modeless box of two centred text lines, a help while measuring.

#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"

class MessHelpBox : public ModelessDialog
{
public:
    explicit MessHelpBox(Window* pxParent);
    ~MessHelpBox() override;

    void SetFirstLine(const String& rxText) { amFirstLine.SetText(rxText); }
    void SetSecondLine(const String& rxText) { amSecondLine.SetText(rxText); }
    void Paint(const Rectangle& rxArea) override;

    FixedText& GetFirstLine() { return amFirstLine; }
    FixedText& GetSecondLine() { return amSecondLine; }

private:
    FixedText amFirstLine;
    FixedText amSecondLine;
};
