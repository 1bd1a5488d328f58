/*
 * Mirrors each item of an installed accelerator as a QAction with an application-wide shortcut. A
 * key press triggers the action, whose lambda goes through a shared token to SelectItem, then to
 * Select and the select links. The item list is the lasting state and can change whether or not
 * the accelerator is installed; SetInstalled creates or drops the actions that belong to it.
 */
#include "platform/gui/Accelerator.h"

#include "platform/gui/AcceleratorImpl.h"
#include "platform/gui/Application.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/QtKeys.h"

#include <QAction>
#include <QWidget>

using namespace guiqt;

namespace
{
// The installed accelerators' keys live on the application window (Qt wants
// a visible widget): application shortcuts fire in every window of the
// program that no modal dialog blocks.
QWidget* ShortcutHost()
{
    if (QWidget* plFrame = FrameOf(Application::GetAppWindow()))
        return plFrame;
    // Serves until the application window has a frame. The QPointer turns null if the widget is
    // destroyed, and the next call then makes another.
    static QPointer<QWidget> agHost;
    if (!agHost)
    {
        EnsureQtApplication();
        agHost = new QWidget;
    }
    return agHost;
}
} // namespace

AcceleratorItem* AcceleratorImpl::FindItem(uint16_t axId)
{
    for (auto& rlItem : amItems)
        if (rlItem.amId == axId)
            return &rlItem;
    return nullptr;
}

void AcceleratorImpl::Attach(AcceleratorItem& rxItem)
{
    // Items wait without an action until the accelerator is installed, and an item that has one is
    // not bound twice.
    if (!amInstalled || rxItem.pmAction)
        return;
    auto* plAction = new QAction(ShortcutHost());
    plAction->setShortcut(ToQtKeySequence(rxItem.amKey));
    plAction->setShortcutContext(Qt::ApplicationShortcut);
    plAction->setEnabled(rxItem.amEnabled);
    // The lambda holds the token and the id, not the item: amItems may move its items as it grows,
    // and the destructor nulls the pointer inside the token.
    boost::shared_ptr<Accelerator*> alToken = amToken;
    uint16_t alId = rxItem.amId;
    QObject::connect(plAction, &QAction::triggered, plAction, [alToken, alId](bool) {
        Safely([&] {
            if (Accelerator* plAccel = *alToken)
                plAccel->SelectItem(alId);
        });
    });
    ShortcutHost()->addAction(plAction);
    rxItem.pmAction = plAction;
}

void AcceleratorImpl::Detach(AcceleratorItem& rxItem)
{
    if (QAction* plAction = rxItem.pmAction)
    {
        // Within a handler this may be the very action whose signal is being delivered, so its
        // deletion waits for the event loop.
        if (Dispatch::IsRunning())
            plAction->deleteLater();
        else
            delete plAction;
    }
    rxItem.pmAction = nullptr;
}

void AcceleratorImpl::SetInstalled(bool axInstalled)
{
    // Set before the loop, because Attach does nothing while the flag is false.
    amInstalled = axInstalled;
    for (auto& rlItem : amItems)
        axInstalled ? Attach(rlItem) : Detach(rlItem);
}

Accelerator::Accelerator() : pmImpl(new AcceleratorImpl)
{
    pmImpl->amToken.reset(new Accelerator*(this));
}

Accelerator::~Accelerator()
{
    // Off the application's list first, so that no later reinstall reaches this object.
    ForgetAccelerator(this);
    *pmImpl->amToken = nullptr;
    pmImpl->SetInstalled(false);
    delete pmImpl;
}

void Accelerator::Activate() {}
void Accelerator::Deactivate() {}

void Accelerator::Select()
{
    pmImpl->amSelect.Call(this);
}

void Accelerator::InsertItem(uint16_t axId, const KeyCode& rxKey)
{
    if (pmImpl->FindItem(axId))
        return;
    pmImpl->amItems.push_back(AcceleratorItem{axId, rxKey, true, nullptr});
    pmImpl->Attach(pmImpl->amItems.back());
}

void Accelerator::RemoveItem(uint16_t axId)
{
    for (auto alIt = pmImpl->amItems.begin(); alIt != pmImpl->amItems.end(); ++alIt)
        if (alIt->amId == axId)
        {
            // Erasing the item would only drop its QPointer and leave the shortcut alive on its
            // host, so the action goes first.
            pmImpl->Detach(*alIt);
            pmImpl->amItems.erase(alIt);
            return;
        }
}

void Accelerator::Clear()
{
    for (auto& rlItem : pmImpl->amItems)
        pmImpl->Detach(rlItem);
    pmImpl->amItems.clear();
}

uint16_t Accelerator::GetItemCount() const { return uint16_t(pmImpl->amItems.size()); }

uint16_t Accelerator::GetItemId(uint16_t axPos) const
{
    return axPos < pmImpl->amItems.size() ? pmImpl->amItems[axPos].amId : 0;
}

KeyCode Accelerator::GetKeyCode(uint16_t axId) const
{
    AcceleratorItem* plItem = pmImpl->FindItem(axId);
    return plItem ? plItem->amKey : KeyCode();
}

void Accelerator::EnableItem(uint16_t axId, bool axEnable)
{
    if (AcceleratorItem* plItem = pmImpl->FindItem(axId))
    {
        // Kept even without an action; Attach applies it later.
        plItem->amEnabled = axEnable;
        if (plItem->pmAction)
            plItem->pmAction->setEnabled(axEnable);
    }
}

bool Accelerator::IsItemEnabled(uint16_t axId) const
{
    AcceleratorItem* plItem = pmImpl->FindItem(axId);
    return plItem && plItem->amEnabled;
}

uint16_t Accelerator::GetCurItemId() const { return pmImpl->amCurItemId; }

void Accelerator::PushSelectHdl(const Link& rxLink) { pmImpl->amSelect.Push(rxLink); }
void Accelerator::PopSelectHdl() { pmImpl->amSelect.Pop(); }
void Accelerator::ChangeSelectHdl(const Link& rxLink) { pmImpl->amSelect.Change(rxLink); }
const Link& Accelerator::GetSelectHdl() const { return pmImpl->amSelect.Top(); }

bool Accelerator::SelectItem(uint16_t axId)
{
    AcceleratorItem* plItem = pmImpl->FindItem(axId);
    if (!plItem || !plItem->amEnabled)
        return false;
    // Stored before Select, so that the handler can read it with GetCurItemId.
    pmImpl->amCurItemId = axId;
    Select();
    return true;
}
