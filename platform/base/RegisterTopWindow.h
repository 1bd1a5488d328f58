#pragma once
// The stack of open top windows: the main window registers first, each modal
// dialog while it runs. Boxes and messages open over the innermost one.

class Window;

class RegisterTopWindow
{
public:
    explicit RegisterTopWindow(Window* pxWindow);
    ~RegisterTopWindow();
    RegisterTopWindow(const RegisterTopWindow&) = delete;
    RegisterTopWindow& operator=(const RegisterTopWindow&) = delete;

    // The window registered last and still registered; null when none is.
    static Window* GetActiveTopWindow();

private:
    Window* pmWindow;
};
