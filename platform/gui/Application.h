#pragma once
// The application object: one per process, constructed before the library
// starts; ApplicationMain (the process entry) calls its Main. The event loop,
// the application window, its menu bar, accelerators, help and user events
// are reached through it.

#include "platform/base/String.h"
#include "platform/gui/Link.h"

#include <cstdint>

class Accelerator;
class Font;
class Help;
class MDIWindow;
class MenuBar;
class PopupMenu;
class WorkWindow;

class Application
{
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Virtual operations in the library's order.
    virtual bool QueryExit();
    virtual void SysChange();
    virtual void AppEvent();
    // The base runs a queued asynchronous link call for the event 4321.
    virtual void UserEvent(unsigned long axEvent, void* pxData);
    virtual void ActivateExtHelp();
    virtual void DeactivateExtHelp();
    virtual void Main(int axArgc, char* pxArgv[]) = 0;
    // An exception that left Main; the base logs it.
    virtual void Exception(const char* pxWhat);
    // What the process ends with once Main has returned; 0 unless Main set another.
    int GetExitCode() const { return amExitCode; }

    // Runs the event loop until Quit; a Quit before it makes it return at once.
    static void Execute();
    static void Quit();
    static bool IsInExecute();
    // Whether the handler that runs now was called by an event loop
    // straight, not from inside another handler (a dialog's loop, events
    // handled on the way): no work of a command is in progress below it.
    static bool IsOutermostCall();
    // Handles the events that are waiting, once; may be called from handlers.
    static void Reschedule();
    // The busy state (wait cursor); calls nest, a surplus false is ignored.
    static void Wait(bool axWait);
    static bool IsWait();
    // Whether the Ctrl and the Alt key are both held down now.
    static bool IsCtrlAltDown();
    static void PostUserEvent(unsigned long axEvent, void* pxData = nullptr);

    // The program's name, the title of the message boxes that have none of
    // their own; the process's file name until set.
    static void SetAppName(const String& rxName);
    static String GetAppName();

    // The first work window without a parent.
    static WorkWindow* GetAppWindow();
    // Installs the bar on the application window and deletes the bar it
    // replaces: after the running handler has returned, else when the events
    // are next handled. A replaced bar the program deletes itself before that
    // is not deleted again; a bar the program deletes is taken off first.
    static void ChangeAppMenu(MenuBar* pxMenuBar);
    static MenuBar* GetAppMenu();
    static void InsertAccel(Accelerator* pxAccel, uint16_t axMode = 0);
    static void RemoveAccel(Accelerator* pxAccel);

    // Answers the help object it replaces; the caller owns both.
    static Help* ChangeHelp(Help* pxHelp);
    static Help* GetHelp();
    static void EnableHelp(uint16_t axMode);
    static uint16_t GetHelpMode();
    static void EnableSVLook(bool axOn);
    // The font of every window and dialog (of the bundled family).
    static void ChangeAppFont(const Font& rxFont);
    static Font GetAppFont();
    // Whether a person sees the windows: not on the offscreen or minimal platform.
    static bool ShowsWindows();

protected:
    void SetExitCode(int axCode) { amExitCode = axCode; }

private:
    int amExitCode = 0;
};

class MDIApplication : public Application
{
public:
    // Arrange the MDI children of the application window.
    static void Cascade();
    static void Tile();
    // One above the other, each as wide as the area.
    static void Horizontal();
    // Side by side, each as high as the area.
    static void Vertical();
    static MDIWindow* GetActiveWindow();
    // The popup that lists the open MDI children when it opens.
    static void ChangeMDIMenu(PopupMenu* pxMenu);
    static PopupMenu* GetMDIMenu();
};

extern Application* pApp;

// The process entry: starts Qt, calls pApp->Main and answers its exit code,
// 1 after an exception that left it.
int ApplicationMain(int axArgc, char* pxArgv[]);
