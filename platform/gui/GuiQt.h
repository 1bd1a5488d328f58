#pragma once
// Inside platform/gui only: the Qt application, text conversions and the
// dispatch guard that every call from Qt into the program goes through.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace guiqt
{
// Creates the QApplication (offscreen-safe, Fusion style, the bundled font) once.
void EnsureQtApplication(int axArgc = 0, char** pxArgv = nullptr);

QString ToQ(const String& rxText);
String FromQ(const QString& rxText);
// "~" marks the mnemonic in the library's texts; Qt uses "&".
QString MnemonicToQ(const String& rxText);

inline QPoint ToQ(const Point& rxPoint) { return QPoint(int(rxPoint.X()), int(rxPoint.Y())); }
inline QSize ToQ(const Size& rxSize) { return QSize(int(rxSize.Width()), int(rxSize.Height())); }
inline Point FromQ(const QPoint& rxPoint) { return Point(rxPoint.x(), rxPoint.y()); }
inline Size FromQ(const QSize& rxSize) { return Size(rxSize.width(), rxSize.height()); }
QRect ToQ(const Rectangle& rxRect);

// Raises a top-level window where the platform can.
void Raise(QWidget* pxWindow);
// The window raised last, also where the platform stacks no windows
// (offscreen); null when none was or it is gone.
QWidget* LastRaised();
Rectangle FromQ(const QRect& rxRect);

// Held while Qt calls into the program. Work handed to AfterDispatch runs
// once the outermost dispatch is over, or at once when none runs: after a
// call from Qt when Qt has finished the event that made it (the menu or
// window whose event it was may still be in use until then), after a call
// the program made itself as soon as it returns.
class Dispatch
{
public:
    explicit Dispatch(bool axFromQt = true);
    ~Dispatch();
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
    static bool IsRunning();
    // How many calls from Qt into the program run now, one inside another.
    static int Depth();
    static void AfterDispatch(std::function<void()> axWork);
};

// An exception thrown by a handler cannot pass through Qt: it is kept, the
// innermost of our event loops is left, and that loop throws it again.
void StoreException(std::exception_ptr axError);
void RethrowStored();
bool HasStoredException();

// Runs a call from Qt into the program under the dispatch guard.
template <class F>
void Safely(F&& rxCall)
{
    Dispatch alDispatch;
    try
    {
        rxCall();
    }
    catch (...)
    {
        StoreException(std::current_exception());
    }
}

// Our event loops, innermost last: how to leave each when a handler failed.
class LoopScope
{
public:
    explicit LoopScope(std::function<void()> axExit);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};
} // namespace guiqt
