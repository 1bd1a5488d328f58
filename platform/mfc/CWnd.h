#pragma once
// The window interface that the driver's dialog code walks: a caption or
// control text, a control identifier and the child windows in list order.
// The headless and the Qt dialog implementations provide it.

#include <string>
#include <vector>

class CWnd
{
public:
    virtual ~CWnd() = default;
    virtual void SetWindowText(const std::string& rxText) = 0;
    virtual std::string GetWindowText() const = 0;
    // The control identifier; 0 for a window that is no control.
    virtual int GetDlgCtrlID() const = 0;
    // The child windows in the order of the window list.
    virtual std::vector<CWnd*> GetChildren() const = 0;
};
