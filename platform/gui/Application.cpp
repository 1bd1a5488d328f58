/*
 * Holds the program's shared state in file-level variables: the running event loop, the
 * application window with its menu bar, the window menu, the accelerators, the help object and the
 * wait depth. The guiqt functions keep it in step as windows, menus and accelerators come and go,
 * and move the bar and the keys to the current window. Posted user events travel through a
 * receiver object to UserEvent of pApp. The MDI methods arrange the children of the application
 * window, and ApplicationMain starts Qt before it calls Main of the application object, which must
 * exist by then.
 */
#include "platform/gui/Application.h"

#include "platform/base/HeapReuse.h"
#include "platform/base/LogFile.h"
#include "platform/gui/AcceleratorImpl.h"
#include "platform/gui/AppImpl.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Help.h"
#include "platform/gui/MDIWindow.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/QtRuntime.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

Application* pApp = nullptr;

using namespace guiqt;

namespace
{
// The innermost loop started by Execute, null outside it; it points to a local variable of that
// call.
QEventLoop* pgLoop = nullptr;
bool agQuitPending = false;
int agWaitDepth = 0;
WorkWindow* pgAppWindow = nullptr;
MenuBar* pgAppMenu = nullptr;
PopupMenu* pgMdiMenu = nullptr;
QMetaObject::Connection agMdiMenuConnection;
// Guarded pointers, since the actions belong to the menu and may be destroyed together with it.
std::vector<QPointer<QAction>> agWindowListActions;
// Installed accelerators in order of insertion, without duplicates and not owned.
std::vector<Accelerator*> agAccelerators;
Help* pgHelp = nullptr;
uint16_t agHelpMode = 0;

class UserEventQt : public QEvent
{
public:
    static QEvent::Type TypeId()
    {
        // Registered once and kept, so that the sender and the receiver compare the same number.
        static const QEvent::Type agType = QEvent::Type(QEvent::registerEventType());
        return agType;
    }
    UserEventQt(unsigned long axEvent, void* pxData) : QEvent(TypeId()), amEvent(axEvent), pmData(pxData) {}
    unsigned long amEvent;
    void* pmData;
};

class UserEventReceiver : public QObject
{
public:
    bool event(QEvent* pxEvent) override
    {
        if (pxEvent->type() != UserEventQt::TypeId())
            return QObject::event(pxEvent);
        auto* plEvent = static_cast<UserEventQt*>(pxEvent);
        Safely([&] {
            // Without an application object, queued link calls still run; other user events are
            // dropped.
            if (pApp)
                pApp->UserEvent(plEvent->amEvent, plEvent->pmData);
            else if (plEvent->amEvent == Link::ASYNC_CALL_EVENT)
                Link::ExecuteAsyncCall();
        });
        return true;
    }
};

UserEventReceiver* Receiver()
{
    static QPointer<UserEventReceiver> agReceiver;
    if (!agReceiver)
    {
        EnsureQtApplication();
        agReceiver = new UserEventReceiver;
    }
    return agReceiver;
}

QMenuBar* QtBarOf(MenuBar* pxBar) { return pxBar ? pxBar->GetMenuImpl()->pmBar.data() : nullptr; }

void AttachBar(MenuBar* pxBar)
{
    QMenuBar* plBar = QtBarOf(pxBar);
    QWidget* plFrame = FrameOf(pgAppWindow);
    if (!plBar || !plFrame)
        return;
    plBar->setParent(plFrame);
    // Qt hides a widget when its parent changes, so the bar has to be shown again.
    plBar->show();
    if (auto* plBridge = pgAppWindow->GetWindowImpl()->pmBridge.data())
        plBridge->Sync();
}

void DetachBar(MenuBar* pxBar)
{
    QMenuBar* plBar = QtBarOf(pxBar);
    if (!plBar)
        return;
    plBar->hide();
    // Without a parent the bar is no longer destroyed along with the frame, and can be attached to
    // another window later.
    plBar->setParent(nullptr);
    if (pgAppWindow)
        if (auto* plBridge = pgAppWindow->GetWindowImpl()->pmBridge.data())
            plBridge->Sync();
}

void ClearWindowList()
{
    for (auto& rlAction : agWindowListActions)
        if (rlAction)
            rlAction->deleteLater();
    agWindowListActions.clear();
}

// The open MDI children at the end of the window menu, the active one checked.
void BuildWindowList()
{
    // The list is rebuilt at each opening, so titles, order and the check mark are those of the
    // moment.
    ClearWindowList();
    QMenu* plMenu = pgMdiMenu ? pgMdiMenu->GetMenuImpl()->pmMenu.data() : nullptr;
    if (!plMenu || !pgAppWindow)
        return;
    std::vector<MDIWindow*> alWindows = pgAppWindow->GetMDIWindows();
    alWindows.erase(std::remove_if(alWindows.begin(), alWindows.end(), [](MDIWindow* pxWindow) {
                        return !pxWindow->IsVisible();
                    }),
                    alWindows.end());
    if (alWindows.empty())
        return;
    // The separator is recorded like the entries, so that ClearWindowList removes it with them.
    agWindowListActions.push_back(plMenu->addSeparator());
    MDIWindow* plActive = pgAppWindow->GetActiveMDIWindow();
    int alNumber = 1;
    for (MDIWindow* plWindow : alWindows)
    {
        // The first child titled Report becomes "&1 Report", with the digit as its mnemonic. The
        // number is filled in before the title, so a percent sign in a title is not taken for a
        // placeholder.
        QAction* plAction = plMenu->addAction(QString("&%1 %2").arg(alNumber++).arg(ToQ(plWindow->GetText())));
        plAction->setCheckable(true);
        plAction->setChecked(plWindow == plActive);
        // The child may be closed before its entry is chosen, so the lambda keeps a guarded
        // pointer to the frame and looks the window up again.
        QPointer<QWidget> alFrame = FrameOf(plWindow);
        QObject::connect(plAction, &QAction::triggered, plAction, [alFrame](bool) {
            Safely([&] {
                if (Window* plTarget = WindowOf(alFrame))
                    plTarget->ToTop();
            });
        });
        agWindowListActions.push_back(plAction);
    }
}

// Picks the children that take part in an arrangement, in creation order; hidden and minimized
// ones stay as they are. It also has a side effect: maximized children are restored, as they could
// not take a place beside others.
std::vector<QMdiSubWindow*> ArrangedSubWindows(QMdiArea* pxArea)
{
    std::vector<QMdiSubWindow*> alWindows;
    for (QMdiSubWindow* plSub : pxArea->subWindowList(QMdiArea::CreationOrder))
        if (!plSub->isHidden() && !plSub->isMinimized())
        {
            if (plSub->isMaximized())
                plSub->showNormal();
            alWindows.push_back(plSub);
        }
    return alWindows;
}

QMdiArea* AppMdiArea() { return pgAppWindow ? pgAppWindow->GetWindowImpl()->pmMdiArea.data() : nullptr; }

// Strips one above the other (horizontal) or side by side.
void ArrangeInStrips(bool axHorizontal)
{
    QMdiArea* plArea = AppMdiArea();
    if (!plArea)
        return;
    std::vector<QMdiSubWindow*> alWindows = ArrangedSubWindows(plArea);
    if (alWindows.empty())
        return;
    QRect alArea = plArea->viewport()->rect();
    const int alCount = int(alWindows.size());
    const int alTotal = axHorizontal ? alArea.height() : alArea.width();
    for (int alIndex = 0; alIndex < alCount; ++alIndex)
    {
        // Both edges come from the total, so rounding leaves no gap at the end: 100 pixels for 3
        // windows give the edges 0, 33, 66 and 100, hence strips of 33, 33 and 34.
        int alStart = alTotal * alIndex / alCount;
        int alEnd = alTotal * (alIndex + 1) / alCount;
        QRect alRect = axHorizontal ? QRect(0, alStart, alArea.width(), alEnd - alStart)
                                    : QRect(alStart, 0, alEnd - alStart, alArea.height());
        alWindows[std::size_t(alIndex)]->setGeometry(alRect);
    }
}
} // namespace

namespace guiqt
{
namespace
{
// The accelerators' keys move with the application window.
void ReinstallAccelerators()
{
    // Attach skips items that already have an action, so each accelerator is taken off before it
    // is put on again. The new actions go to the host that ShortcutHost finds now, which is why
    // callers change pgAppWindow first.
    for (Accelerator* plAccel : agAccelerators)
    {
        plAccel->GetAcceleratorImpl()->SetInstalled(false);
        plAccel->GetAcceleratorImpl()->SetInstalled(true);
    }
}
} // namespace

void NoteWorkWindow(WorkWindow* pxWindow)
{
    if (pgAppWindow)
        return;
    pgAppWindow = pxWindow;
    AttachBar(pgAppMenu);
    ReinstallAccelerators();
}

void ForgetWorkWindow(WorkWindow* pxWindow)
{
    if (pgAppWindow != pxWindow)
        return;
    // Must come before the pointer is cleared: DetachBar still needs the window's bridge, and the
    // bar must leave the frame. Afterwards there is no application window until NoteWorkWindow is
    // called again.
    DetachBar(pgAppMenu);
    pgAppWindow = nullptr;
    ReinstallAccelerators();
}

void ForgetMenu(const Menu* pxMenu)
{
    // To be called while the menu's implementation still exists, because DetachBar reads the Qt
    // bar from it.
    if (pxMenu == pgAppMenu)
    {
        DetachBar(pgAppMenu);
        pgAppMenu = nullptr;
    }
    if (pxMenu == pgMdiMenu)
    {
        QObject::disconnect(agMdiMenuConnection);
        ClearWindowList();
        pgMdiMenu = nullptr;
    }
}

void ForgetAccelerator(const Accelerator* pxAccel)
{
    // Only drops the list entry; the Qt actions remain until the caller runs SetInstalled(false).
    agAccelerators.erase(std::remove(agAccelerators.begin(), agAccelerators.end(), pxAccel), agAccelerators.end());
}
} // namespace guiqt

Application::Application() { pApp = this; }

Application::~Application()
{
    // A later application object may have taken over pApp, which then has to stay.
    if (pApp == this)
        pApp = nullptr;
}

bool Application::QueryExit() { return true; }
void Application::SysChange() {}
void Application::AppEvent() {}

void Application::UserEvent(unsigned long axEvent, void*)
{
    if (axEvent == Link::ASYNC_CALL_EVENT)
        Link::ExecuteAsyncCall();
}

void Application::ActivateExtHelp() {}
void Application::DeactivateExtHelp() {}

void Application::Exception(const char* pxWhat)
{
    LogFile::Instance().Write(std::string("Exception: ") + (pxWhat ? pxWhat : ""), "Application");
}

bool Application::ShowsWindows()
{
    EnsureQtApplication();
    const QString alPlatform = QGuiApplication::platformName();
    return alPlatform != "offscreen" && alPlatform != "minimal";
}

void Application::Execute()
{
    EnsureQtApplication();
    // One pending Quit ends one Execute: the flag is used up here, and several early calls to Quit
    // count as one.
    if (agQuitPending)
    {
        agQuitPending = false;
        return;
    }
    QEventLoop alLoop;
    // Calls nest, for instance when a handler runs Execute again. The outer loop is put back
    // afterwards, so Quit ends the innermost loop only.
    QEventLoop* plOuter = pgLoop;
    pgLoop = &alLoop;
    {
        LoopScope alScope([&alLoop] { alLoop.exit(); });
        alLoop.exec();
    }
    pgLoop = plOuter;
    // Comes after pgLoop is restored, so that an exception leaving here does not leave it pointing
    // to the destroyed local loop.
    RethrowStored();
}

void Application::Quit()
{
    if (pgLoop)
        pgLoop->exit();
    else
        agQuitPending = true;
}

bool Application::IsInExecute() { return pgLoop != nullptr; }

// Depth 1 is the handler running now; 0, outside any handler, counts as outermost too.
bool Application::IsOutermostCall() { return guiqt::Dispatch::Depth() <= 1; }

void Application::Reschedule()
{
    EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    RethrowStored();
}

void Application::Wait(bool axWait)
{
    EnsureQtApplication();
    if (axWait)
    {
        // Qt stacks override cursors, so only the outermost call sets one. For true, true, false,
        // false the depth goes 1, 2, 1, 0: the cursor is set at the first call and restored at the
        // last.
        if (agWaitDepth++ == 0)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    else if (agWaitDepth > 0 && --agWaitDepth == 0)
        QApplication::restoreOverrideCursor();
}

bool Application::IsWait() { return agWaitDepth > 0; }

void Application::PostUserEvent(unsigned long axEvent, void* pxData)
{
    // Qt takes over the event object, but pxData travels as a bare pointer and has to stay valid
    // until UserEvent has used it.
    QCoreApplication::postEvent(Receiver(), new UserEventQt(axEvent, pxData));
}

WorkWindow* Application::GetAppWindow() { return pgAppWindow; }

void Application::ChangeAppMenu(MenuBar* pxMenuBar)
{
    MenuBar* plOld = pgAppMenu;
    if (plOld == pxMenuBar)
        return;
    DetachBar(plOld);
    pgAppMenu = pxMenuBar;
    AttachBar(pxMenuBar);
    if (!plOld)
        return;
    // Later, when the handler that replaced it has returned; the program may
    // have deleted it itself by then.
    auto alDelete = [plOld] {
        // The old bar may have been installed again meanwhile. When A is replaced by B and then B
        // by A before the deletions run, A is current again and stays, while B is deleted.
        if (IsLiveMenu(plOld) && plOld != pgAppMenu)
            delete plOld;
    };
    if (Dispatch::IsRunning())
        Dispatch::AfterDispatch(alDelete);
    else
        QTimer::singleShot(0, Receiver(), [alDelete] { Safely(alDelete); });
}

MenuBar* Application::GetAppMenu() { return pgAppMenu; }

bool Application::IsCtrlAltDown()
{
    // Asks for the state of the keys at this moment, not the one recorded with the last input
    // event.
    const Qt::KeyboardModifiers alHeld = QGuiApplication::queryKeyboardModifiers();
    return alHeld.testFlag(Qt::ControlModifier) && alHeld.testFlag(Qt::AltModifier);
}

void Application::InsertAccel(Accelerator* pxAccel, uint16_t)
{
    // A second insertion has no effect, so a single RemoveAccel is enough to take the accelerator
    // off.
    if (!pxAccel || std::find(agAccelerators.begin(), agAccelerators.end(), pxAccel) != agAccelerators.end())
        return;
    agAccelerators.push_back(pxAccel);
    pxAccel->GetAcceleratorImpl()->SetInstalled(true);
}

void Application::RemoveAccel(Accelerator* pxAccel)
{
    if (!pxAccel)
        return;
    ForgetAccelerator(pxAccel);
    pxAccel->GetAcceleratorImpl()->SetInstalled(false);
}

Help* Application::ChangeHelp(Help* pxHelp)
{
    Help* plOld = pgHelp;
    pgHelp = pxHelp;
    return plOld;
}

void Application::SetAppName(const String& rxName)
{
    EnsureQtApplication();
    QCoreApplication::setApplicationName(guiqt::ToQ(rxName));
}

String Application::GetAppName()
{
    EnsureQtApplication();
    return guiqt::FromQ(QCoreApplication::applicationName());
}

Help* Application::GetHelp() { return pgHelp; }
void Application::EnableHelp(uint16_t axMode) { agHelpMode = axMode; }
uint16_t Application::GetHelpMode() { return agHelpMode; }
void Application::EnableSVLook(bool) {}

namespace
{
Font& AppFont()
{
    static Font agFont;
    return agFont;
}
} // namespace

void Application::ChangeAppFont(const Font& rxFont)
{
    EnsureQtApplication();
    AppFont() = rxFont;
    // Only the height and the bold flag reach Qt; the family is fixed. A height of 12 gives 12
    // pixels, while 0 or less gives the default height. GetAppFont still answers the font exactly
    // as it was passed.
    QFont alFont(QtRuntime::FontFamily());
    alFont.setPixelSize(int(rxFont.GetSize().Height() > 0 ? rxFont.GetSize().Height() : Font::DEFAULT_HEIGHT));
    alFont.setBold(rxFont.IsBold());
    QApplication::setFont(alFont);
}

Font Application::GetAppFont() { return AppFont(); }

void MDIApplication::Cascade()
{
    QMdiArea* plArea = AppMdiArea();
    if (!plArea)
        return;
    std::vector<QMdiSubWindow*> alWindows = ArrangedSubWindows(plArea);
    if (alWindows.empty())
        return;
    // The active window stays active and comes to the front, last in the row.
    if (const auto alActive = std::find(alWindows.begin(), alWindows.end(), plArea->activeSubWindow());
        alActive != alWindows.end())
        std::rotate(alActive, alActive + 1, alWindows.end());
    // Each window one title bar lower and to the right of the one before, all
    // of one size: two thirds of the area, or more when few windows leave room.
    const QRect alArea = plArea->viewport()->rect();
    const QMdiSubWindow* plFirst = alWindows.front();
    // The lower bound of 16 also keeps the divisor of the room calculation below from being zero.
    const int alStep = std::max(plFirst->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, plFirst), 16);
    const int alCount = int(alWindows.size());
    // In an area of 900 by 600 with a step of 30, 4 windows get 810 by 510, since three steps take
    // 90. With 20 windows the two thirds win: 600 by 400.
    const QSize alSize(std::max(alArea.width() * 2 / 3, alArea.width() - (alCount - 1) * alStep),
                       std::max(alArea.height() * 2 / 3, alArea.height() - (alCount - 1) * alStep));
    // The steps start again at the top left when the next window would leave the area.
    const int alRoom = std::max(1, std::min(alArea.width() - alSize.width(), alArea.height() - alSize.height()) / alStep + 1);
    for (int alIndex = 0; alIndex < alCount; ++alIndex)
    {
        QMdiSubWindow* plSub = alWindows[std::size_t(alIndex)];
        // With those 20 windows the free space is 300 by 200, so the room is 200 / 30 + 1 = 7
        // steps: windows 0 to 6 stand at offsets 0 to 180, and window 7 starts again at 0.
        const int alOffset = (alIndex % alRoom) * alStep;
        plSub->setGeometry(QRect(QPoint(alOffset, alOffset), alSize.expandedTo(plSub->minimumSize())));
        // Raised in turn, so each window covers the one before and the active one ends on top.
        plSub->raise();
    }
}

void MDIApplication::Tile()
{
    if (QMdiArea* plArea = AppMdiArea())
    {
        // Called for its side effect of restoring maximized children before Qt tiles them; the
        // list itself is not needed.
        ArrangedSubWindows(plArea);
        plArea->tileSubWindows();
    }
}

void MDIApplication::Horizontal() { ArrangeInStrips(true); }
void MDIApplication::Vertical() { ArrangeInStrips(false); }

MDIWindow* MDIApplication::GetActiveWindow() { return pgAppWindow ? pgAppWindow->GetActiveMDIWindow() : nullptr; }

void MDIApplication::ChangeMDIMenu(PopupMenu* pxMenu)
{
    // The old menu is released first, so that opening it no longer builds a list and its window
    // entries go. A null menu just ends the listing.
    QObject::disconnect(agMdiMenuConnection);
    ClearWindowList();
    pgMdiMenu = pxMenu;
    if (QMenu* plMenu = pxMenu ? pxMenu->GetMenuImpl()->pmMenu.data() : nullptr)
        agMdiMenuConnection = QObject::connect(plMenu, &QMenu::aboutToShow, plMenu, [] { BuildWindowList(); });
}

PopupMenu* MDIApplication::GetMDIMenu() { return pgMdiMenu; }

int ApplicationMain(int axArgc, char* pxArgv[])
{
    KeepFreedHeapForReuse();
    EnsureQtApplication(axArgc, pxArgv);
    // Qt took the user's locale; numbers in data never depend on it, and
    // this is only a second guard for the C library's number texts.
    std::setlocale(LC_NUMERIC, "C");
    // The object has to be constructed before this function runs, for example as a global
    // variable.
    if (!pApp)
    {
        std::fprintf(stderr, "No application object\n");
        return 1;
    }
    try
    {
        pApp->Main(axArgc, pxArgv);
    }
    catch (const std::exception& rxError)
    {
        // An exit code that Main had set before the exception is not used; the process answers 1.
        pApp->Exception(rxError.what());
        return 1;
    }
    return pApp->GetExitCode();
}
