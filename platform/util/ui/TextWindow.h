#pragma once
// The text window on screen: the lines in a list, in order (a line wider
// than the list scrolls sideways), and a button that closes it. D is ModalDialog (the caller waits) or ModelessDialog.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListBox.h"

#include <vector>

template <class D>
class TextWindow : public D
{
public:
    TextWindow(Window* pxParent, const String& rxTitle, long axWidth, long axHeight, const std::vector<String>& rxLines);
    ~TextWindow() override;

    ListBox& GetList() { return amList; }
    PushButton& GetCloseButton() { return amClose; }
    bool IsClosed() const { return amClosed; }
    bool Close() override;

private:
    long CloseHdl(void*);

    ListBox amList;
    PushButton amClose;
    bool amClosed = false;
};
