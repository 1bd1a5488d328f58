#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QWidget>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>
#include <vector>

namespace guiqt
{
namespace
{
int agDispatchDepth = 0;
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
} // namespace

void EnsureQtApplication(int axArgc, char** pxArgv)
{
    if (QApplication::instance())
        return;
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
    auto* plApp = new QApplication(agArgc, agArgv.data());
    plApp->setQuitOnLastWindowClosed(false);
    if (auto* plStyle = QStyleFactory::create("Fusion"))
        QApplication::setStyle(plStyle);
    QFont alFont("DejaVu Sans");
    alFont.setPixelSize(12);
    QApplication::setFont(alFont);
}

QString ToQ(const String& rxText)
{
    const auto& rlUnits = rxText.Units();
    return QString(reinterpret_cast<const QChar*>(rlUnits.data()), qsizetype(rlUnits.size()));
}

String FromQ(const QString& rxText)
{
    return String(std::u16string(reinterpret_cast<const char16_t*>(rxText.utf16()), std::size_t(rxText.size())));
}

QString MnemonicToQ(const String& rxText)
{
    QString alText = ToQ(rxText);
    alText.replace('&', "&&");
    qsizetype alPos = alText.indexOf('~');
    if (alPos >= 0)
        alText[alPos] = '&';
    return alText;
}

void Raise(QWidget* pxWindow)
{
    if (pxWindow && QGuiApplication::platformName() != "offscreen")
        pxWindow->raise();
}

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

Dispatch::Dispatch() { ++agDispatchDepth; }

Dispatch::~Dispatch()
{
    if (--agDispatchDepth == 0)
        RunAfterDispatch();
}

bool Dispatch::IsRunning() { return agDispatchDepth > 0; }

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
