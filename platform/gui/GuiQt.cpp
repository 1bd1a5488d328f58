#include "platform/gui/GuiQt.h"

#include "platform/base/AccessControl.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtRuntime.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>

// The compiled-in dialog layouts and bitmaps.
static void InitGuiResources() { Q_INIT_RESOURCE(tw_gui_resources); }

#include <vector>

namespace guiqt
{
namespace
{
int agDispatchDepth = 0;
// Whether the outermost dispatch is a call from Qt, not one the program made.
bool agOutermostFromQt = false;
std::vector<std::function<void()>> agAfterDispatch;
std::exception_ptr agStoredException;
std::vector<std::function<void()>> agLoopExits;

void RunAfterDispatch()
{
    while (!agAfterDispatch.empty())
    {
        auto alWork = std::move(agAfterDispatch);
        agAfterDispatch.clear();
        for (auto& rlWork : alWork)
            rlWork();
    }
}

// The work left by a call from Qt: Qt is still inside the event that made
// the call, and may touch the menu or window the work deletes, so the work
// waits for its deferred delete, which comes once that event is over.
class WorkAfterEvent : public QObject
{
public:
    explicit WorkAfterEvent(std::vector<std::function<void()>> axWork) : amWork(std::move(axWork)) {}
    ~WorkAfterEvent() override
    {
        Safely([this] {
            for (auto& rlWork : amWork)
                rlWork();
        });
    }

private:
    std::vector<std::function<void()>> amWork;
};

// Every event that may start a command: a click, key or drop of the user,
// a timer (the post office is polled by one), a queued call (a measurement
// started at the instrument) and the program's own posted events. The
// rights the command meets are those the user holds as stored then; paint,
// geometry and hover events start nothing.
class CommandStartWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* pxEvent) override
    {
        const QEvent::Type alType = pxEvent->type();
        switch (alType)
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::Drop:
        case QEvent::Timer:
        case QEvent::MetaCall: AccessControl::CommandStarts(); break;
        default:
            if (alType >= QEvent::User && alType <= QEvent::MaxUser)
                AccessControl::CommandStarts();
            break;
        }
        return false;
    }
};

void PostAfterDispatch()
{
    if (agAfterDispatch.empty())
        return;
    auto* plWork = new WorkAfterEvent(std::move(agAfterDispatch));
    agAfterDispatch.clear();
    plWork->deleteLater();
}
} // namespace

void EnsureQtApplication(int axArgc, char** pxArgv)
{
    static bool agReady = false;
    if (agReady)
        return;
    agReady = true;
    if (!QApplication::instance())
    {
        // Qt keeps references to the argument count and words for its whole life.
        static int agArgc = 1;
        static std::vector<std::string> agWords{"tintward"};
        static std::vector<char*> agArgv;
        if (axArgc > 0 && pxArgv)
        {
            agWords.assign(pxArgv, pxArgv + axArgc);
            agArgc = axArgc;
        }
        for (auto& rlWord : agWords)
            agArgv.push_back(rlWord.data());
        agArgv.push_back(nullptr);
        // Without a display the program still runs, on the offscreen platform.
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Left to the end of the process: destroying it among the static
        // objects at exit would outlive parts of Qt it needs.
        new QApplication(agArgc, agArgv.data());
    }
    InitGuiResources();
    qApp->installEventFilter(new CommandStartWatch(qApp));
    qApp->setQuitOnLastWindowClosed(false);
    if (auto* plStyle = QStyleFactory::create("Fusion"))
        QApplication::setStyle(plStyle);
    QFont alFont(QtRuntime::FontFamily());
    alFont.setPixelSize(12);
    QApplication::setFont(alFont);
}

QString ToQ(const String& rxText) { return QtConvert::ToQString(rxText); }

String FromQ(const QString& rxText) { return QtConvert::FromQString(rxText); }

QString MnemonicToQ(const String& rxText)
{
    QString alText = ToQ(rxText);
    alText.replace('&', "&&");
    qsizetype alPos = alText.indexOf('~');
    if (alPos >= 0)
        alText[alPos] = '&';
    return alText;
}

namespace
{
QPointer<QWidget>& LastRaisedWindow()
{
    static QPointer<QWidget> agWindow;
    return agWindow;
}
} // namespace

void Raise(QWidget* pxWindow)
{
    if (!pxWindow)
        return;
    LastRaisedWindow() = pxWindow;
    if (QGuiApplication::platformName() != "offscreen")
        pxWindow->raise();
}

QWidget* LastRaised() { return LastRaisedWindow().data(); }

QRect ToQ(const Rectangle& rxRect)
{
    if (rxRect.IsEmpty())
        return QRect();
    return QRect(QPoint(int(rxRect.Left()), int(rxRect.Top())), QPoint(int(rxRect.Right()), int(rxRect.Bottom())));
}

Rectangle FromQ(const QRect& rxRect)
{
    if (rxRect.isEmpty())
        return Rectangle();
    return Rectangle(rxRect.left(), rxRect.top(), rxRect.right(), rxRect.bottom());
}

Dispatch::Dispatch(bool axFromQt)
{
    if (agDispatchDepth++ == 0)
        agOutermostFromQt = axFromQt;
}

Dispatch::~Dispatch()
{
    if (--agDispatchDepth != 0)
        return;
    if (agOutermostFromQt)
        PostAfterDispatch();
    else
        RunAfterDispatch();
}

bool Dispatch::IsRunning() { return agDispatchDepth > 0; }
int Dispatch::Depth() { return agDispatchDepth; }

void Dispatch::AfterDispatch(std::function<void()> axWork)
{
    if (agDispatchDepth > 0)
        agAfterDispatch.push_back(std::move(axWork));
    else
        axWork();
}
void StoreException(std::exception_ptr axError)
{
    if (!agStoredException)
        agStoredException = axError;
    if (!agLoopExits.empty())
        agLoopExits.back()();
}

void RethrowStored()
{
    if (agStoredException)
    {
        std::exception_ptr alError = agStoredException;
        agStoredException = nullptr;
        std::rethrow_exception(alError);
    }
}

bool HasStoredException() { return bool(agStoredException); }

LoopScope::LoopScope(std::function<void()> axExit) { agLoopExits.push_back(std::move(axExit)); }

LoopScope::~LoopScope() { agLoopExits.pop_back(); }
} // namespace guiqt
