/*
 * Ties an application to its start-up logo, to other running programs through the post office and
 * to the instrument library. InstallPostOffice registers the handlers that answer other programs,
 * and a timer polls for their messages. In the other direction, ConnectToApplication and
 * StartInstrumentLibrary send a connect request and then ask for the ready state until the partner
 * reports that it is running, while ConnectWait offers an abort dialog and sets a time limit. The
 * first throws if this fails, the second goes on without the partner.
 */
#include "platform/util/ui/TORVELApp.h"

#include "platform/base/Boxes.h"
#include "platform/base/Clock.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Help.h"
#include "platform/gui/Link.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/Timer.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/AppDir.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/Language.h"
#include "platform/util/PostOffice.h"
#include "platform/util/PostOfficeMessages.h"
#include "platform/util/THSingleton.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/AbbruchDialog.h"
#include "platform/util/ui/StartupLogo.h"
#include "platform/util/ui/WindowPlacer.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <stdexcept>

namespace
{
bool agSilentStart = false;
const char* const cgOrvana = "Orvana";

// Gives 0 while no Language exists, so a connect request can be made without one.
uint16_t CountryCode()
{
    return Language::Instance() ? Language::Instance()->GetCountryCode() : 0;
}

// The wait of a connection: the user may abort it, and it ends after
// cgConnectSeconds on the installed clock.
class ConnectWait
{
public:
    ConnectWait()
        : amDialog(RegisterTopWindow::GetActiveTopWindow(), TextSegment(String("ObjectIdApplikation"))[0],
                   TextSegment(String("ObjectIdApplikation"))[0], 1, 0x24)
    {
    }
    // The time limit counts from here, so the connect request sent before does not use it up.
    void Start()
    {
        amDialog.Show();
        amDialog.Update();
        // Whole seconds on both sides: a start at 1.9 s counts as 1, so the limit may come almost
        // a second early.
        amStart = Clock::Get().NowMs() / 1000;
    }
    bool Aborted() { return amDialog.Aborted(); }
    // Handed to Send as the check during a wait; it enables the dialog again before reading its
    // abort state.
    bool Continue()
    {
        amDialog.Enable();
        return !amDialog.Aborted();
    }
    bool TimedOut() const { return Clock::Get().NowMs() / 1000 - amStart >= TORVELApp::cgConnectSeconds; }
    // Events get ten turns, so an abort click can be handled; the short sleeps keep the waiting
    // loop from running flat out.
    void Pause()
    {
        for (int alI = 0; alI < 10; ++alI)
        {
            Application::Reschedule();
            Sleep(1);
        }
    }

private:
    AbbruchDialog amDialog;
    uint64_t amStart = 0;
};

// The request comes by value, so a caller may name one block as both request and answer. Without a
// post office the result is false, which callers take like a failed send.
bool Send(const std::string& rxApp, unsigned short axNumber, MyMemoryBlock axRequest, MyMemoryBlock& rxAnswer,
          const boost::function<bool()>& rxContinue = {})
{
    PostOffice* plOffice = PostOffice::Instance();
    if (!plOffice)
        return false;
    if (rxContinue)
        return plOffice->SendAndReceive(rxApp, axNumber, axRequest, rxAnswer, rxContinue, PO_WAIT_RESCHEDULE);
    return plOffice->SendAndReceive(rxApp, axNumber, axRequest, rxAnswer, PO_WAIT_RESCHEDULE);
}
} // namespace

TORVELApp::TORVELApp() = default;

TORVELApp::~TORVELApp() = default;

// Null if the running application is of another class or there is none.
TORVELApp* TORVELApp::GetApp()
{
    return dynamic_cast<TORVELApp*>(pApp);
}

bool TORVELApp::QueryExit()
{
    return Application::QueryExit();
}

void TORVELApp::UserEvent(unsigned long axEvent, void*)
{
    if (axEvent == Link::ASYNC_CALL_EVENT)
        Link::ExecuteAsyncCall();
    else
        LogFile::Instance().Write("User event " + std::to_string(axEvent) + " not handled", "Application");
}

boost::shared_ptr<StartupLogo> TORVELApp::CreateStartupLogo()
{
    return boost::make_shared<StartupLogo>(nullptr, boost::shared_ptr<PluginList>());
}

// Empty without an AppDir, so a caller has to check the path before using it.
std::string TORVELApp::GetProductIniPath()
{
    if (!AppDir::Instance())
        return {};
    return (std::filesystem::path(AppDir::Instance()->GetConfigDir()) / (AppDir::Instance()->GetBaseName() + ".ini"))
        .string();
}

bool TORVELApp::GetDefaultPosition(Point& rxPoint)
{
    rxPoint = Point(10, 10);
    return true;
}

std::vector<std::string> TORVELApp::GetCredits()
{
    return {"Pellucor development team"};
}

void TORVELApp::SetSilentStart(bool axSilent)
{
    agSilentStart = axSilent;
}

bool TORVELApp::IsSilentStart()
{
    return agSilentStart;
}

void TORVELApp::InstallPostOffice()
{
    const std::string alName = AppDir::Instance() ? AppDir::Instance()->GetBaseName() : std::string("tintward");
    PostOffice* plOffice = PostOffice::CreatePostOffice(alName);
    // A name that cannot be registered is logged, and the handlers and the timer are still set up.
    if (!plOffice->IsRegistered())
        LogFile::Instance().Write("The post office name " + alName + " cannot be registered", "Startup");
    plOffice->SetRescheduleHdl(&Application::Reschedule);
    // The handlers keep the this pointer, so the application object has to outlive their use.
    plOffice->ChangeMessageHdl(PO_READY_STATE, [this](TORVELEvent* e) { return AnswerReadyState(e); }, 1);
    plOffice->ChangeMessageHdl(PO_VERSION, [this](TORVELEvent* e) { return AnswerVersion(e); }, 1);
    plOffice->ChangeMessageHdl(PO_WINDOW_RECTANGLE, [this](TORVELEvent* e) { return AnswerWindowRectangle(e); }, 1);
    plOffice->ChangeMessageHdl(PO_BRING_TO_FRONT, [this](TORVELEvent* e) { return AnswerBringToFront(e); }, 1);
    pmPostTimer = std::make_unique<AutoTimer>();
    pmPostTimer->SetTimeoutHdl(Link(this, &TORVELApp::PollPostOffice));
    pmPostTimer->SetTimeout(20);
    pmPostTimer->Start();
}

long TORVELApp::PollPostOffice(void*)
{
    if (PostOffice* plOffice = PostOffice::Instance())
        plOffice->Poll(0);
    return 0;
}

long TORVELApp::AnswerReadyState(TORVELEvent* pxEvent)
{
    // Until the application executes, the answer is not yet; a partner waiting in
    // ConnectToApplication keeps asking until this turns to running.
    PostOffice::Instance()->Answer(pxEvent, MakeStatusAnswer(IsInExecute() ? PO_STATUS_RUNNING : PO_STATUS_NOT_YET));
    return 0;
}

long TORVELApp::AnswerVersion(TORVELEvent* pxEvent)
{
    PostOffice::Instance()->Answer(pxEvent, MakeVersionAnswer(cgOwnVersion));
    return 0;
}

long TORVELApp::AnswerWindowRectangle(TORVELEvent* pxEvent)
{
    Point alPos;
    Size alSize;
    if (Window* plTop = RegisterTopWindow::GetActiveTopWindow())
    {
        alPos = plTop->GetPosPixel();
        alSize = plTop->GetSizePixel();
    }
    PostOffice::Instance()->Answer(pxEvent, MakeWindowRectangleAnswer(short(alPos.X()), short(alPos.Y()),
                                                                      short(alSize.Width()), short(alSize.Height())));
    return 0;
}

long TORVELApp::AnswerBringToFront(TORVELEvent* pxEvent)
{
    // Without a main window there is nothing to raise, but the sender still gets the ready state
    // as its answer.
    if (WorkWindow* plWindow = GetAppWindow())
    {
        plWindow->ToTop(0);
        if (plWindow->IsMinimized())
            plWindow->Restore();
    }
    return AnswerReadyState(pxEvent);
}

void TORVELApp::ConnectToApplication(const boost::shared_ptr<PostOfficeApplication>& rxPartner,
                                     const std::string& rxWindowTitle, int axMinimalVersion)
{
    if (!rxPartner)
        throw std::runtime_error("Unknown application");
    const std::string& rlId = rxPartner->GetId();
    {
        MyMemoryBlock alBlock = MakeConnectRequest(CountryCode());
        ConnectWait alWait;
        if (!Send(rlId, PO_CONNECT, alBlock, alBlock))
            throw std::runtime_error("Application not found");
        alWait.Start();
        for (;;)
        {
            if (alWait.Aborted())
                throw std::runtime_error("Connection failed");
            alWait.Pause();
            MyMemoryBlock alAnswer;
            if (!Send(rlId, PO_READY_STATE, MyMemoryBlock(), alAnswer, [&alWait] { return alWait.Continue(); }))
                throw std::runtime_error("Connection failed");
            // Starting from not yet makes an unreadable answer count as one more round, while a
            // failed send ends the attempt at once.
            char alStatus = PO_STATUS_NOT_YET;
            if (ReadStatusAnswer(alAnswer, alStatus) && alStatus == PO_STATUS_RUNNING)
                break;
            // Checked after the answer, so a partner that reports running at the last moment is
            // still accepted.
            if (alWait.TimedOut())
                throw std::runtime_error("Connection failed");
        }
    }
    // The wait's scope has ended, so its dialog is gone before the version is asked for. A failed
    // send is accepted here, an unreadable answer is an error.
    MyMemoryBlock alAnswer;
    if (!Send(rlId, PO_VERSION, MyMemoryBlock(), alAnswer))
        return;
    char alStatus = 1;
    int alVersion = 0;
    if (!ReadVersionAnswer(alAnswer, alStatus, alVersion) || alStatus != PO_STATUS_RUNNING)
        throw std::runtime_error("No application version");
    // A version that is too low is no error, it just decides the way to the front: with minimum 3,
    // version 2 is raised by its window title and version 3 by a message.
    if (alVersion < axMinimalVersion)
        WindowPlacer::SetWindowToTop(rxWindowTitle);
    else
    {
        MyMemoryBlock alIgnored;
        Send(rlId, PO_BRING_TO_FRONT, MyMemoryBlock(), alIgnored);
    }
}

void TORVELApp::StartInstrumentLibrary()
{
    SPMLib::CreateSPMLib(0);
    const std::string alOrvana = CommunicationSettings::GetCommunicationSettings().GetOrvanaName();
    if (!alOrvana.empty())
    {
        MyMemoryBlock alConnect = MakeConnectRequest(CountryCode());
        // The result is not looked at; the ready-state loop below settles whether the server is
        // there.
        Send(alOrvana, PO_CONNECT, alConnect, alConnect);
        ConnectWait alWait;
        alWait.Start();
        for (;;)
        {
            // Made anew for each round, because request and answer share the block.
            MyMemoryBlock alBlock = MakeStatusAnswer(0);
            if (!Send(alOrvana, PO_READY_STATE, alBlock, alBlock, [&alWait] { return alWait.Continue(); }))
            {
                InfoBox(RegisterTopWindow::GetActiveTopWindow(), TextSegment(String("TORVELApp"))[0]).Execute();
                break;
            }
            char alStatus = PO_STATUS_NOT_YET;
            if (ReadStatusAnswer(alBlock, alStatus) && alStatus == PO_STATUS_RUNNING)
            {
                MyMemoryBlock alIgnored;
                Send(alOrvana, PO_SERVER_READY, MyMemoryBlock(), alIgnored);
                break;
            }
            // Events are handled first, so an abort made during the pause ends this round.
            alWait.Pause();
            if (alWait.Aborted() || alWait.TimedOut())
            {
                LogFile::Instance().Write("The measurement server " + alOrvana + " did not start; going on without it",
                                          "Startup");
                break;
            }
        }
    }
    // Reached whether or not the server answered. The logo is closed before the main window
    // appears.
    if (WorkWindow* plWindow = GetAppWindow(); plWindow && !plWindow->IsVisible())
    {
        CloseStartupLogo();
        plWindow->Show();
    }
}

void TORVELApp::CloseStartupLogo()
{
    if (amStartupLogo)
    {
        // Hidden first, because reset drops just this reference and another holder could keep the
        // logo alive.
        amStartupLogo->Hide();
        amStartupLogo.reset();
    }
}

void TORVELApp::ReleaseResources()
{
    // The timer goes first, so it cannot poll while the rest is taken down. ChangeHelp hands back
    // the former help object, which is deleted here.
    pmPostTimer.reset();
    delete Application::ChangeHelp(nullptr);
    Text::FreeResources();
    THSingleton::DeleteAllSingleton();
}
