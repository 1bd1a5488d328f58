/*
 * Builds dialogs on a QDialog and runs the modal ones. The constructors create the widget first
 * and hand it to SysWin; the resource form then applies style, size, position and title. Execute
 * blocks in Qt's loop until EndDialog, which Close also uses, calls done with the result.
 */
#include "platform/gui/Dialog.h"

#include "platform/gui/GuiQt.h"
#include "platform/gui/Resource.h"
#include "platform/gui/WindowImpl.h"

#include <QDialog>

namespace
{
// Escape and the frame's close button ask the dialog's Close.
class DialogWidget : public QDialog
{
public:
    explicit DialogWidget(QWidget* pxParent) : QDialog(pxParent) {}
    // Sends Qt's rejection to the virtual Close, so a modal dialog ends through EndDialog(0).
    // Without a SysWin behind the widget, Qt's own handling applies.
    void reject() override
    {
        guiqt::Safely([&] {
            if (auto* plDialog = dynamic_cast<SysWin*>(guiqt::WindowOf(this)))
                plDialog->Close();
            else
                QDialog::reject();
        });
    }
};

WindowImpl* NewDialogImpl(Window* pxParent, bool axModal)
{
    // Qt needs its application object before the first widget is made.
    guiqt::EnsureQtApplication();
    auto* plWidget = new DialogWidget(guiqt::TopLevelOf(pxParent));
    plWidget->setModal(axModal);
    plWidget->setSizeGripEnabled(false);
    WindowImpl* plImpl = guiqt::NewImpl(pxParent, WindowKind::TopLevel, plWidget);
    plImpl->amCanvas = true;
    plImpl->amCloseByDialog = true;
    return plImpl;
}

void LoadDialogResource(Window& rxDialog, Window* pxParent, const ResId& rxId)
{
    WindowImpl* plImpl = rxDialog.GetWindowImpl();
    // The window's implementation holds the resource, which keeps plResource valid here. If
    // nothing was loaded, the dialog stays as it was constructed.
    plImpl->amResource = Resource::Load(rxId);
    const DialogResource* plResource = plImpl->amResource.get();
    if (!plResource)
        return;
    plImpl->amStyle = plResource->amStyle;
    rxDialog.SetOutputSizePixel(plResource->amSize);
    if (plResource->amHasPos)
    {
        // A dialog's place is relative to its parent's output area.
        Point alPos = plResource->amPos;
        if (pxParent)
            alPos = pxParent->OutputToScreenPixel(alPos);
        rxDialog.SetPosPixel(alPos);
    }
    if (plResource->amHasTitle)
        rxDialog.SetText(plResource->amTitle);
}
} // namespace

Dialog::Dialog(Window* pxParent, WinBits axStyle, bool axModal) : SysWin(pxParent, axStyle, NewDialogImpl(pxParent, axModal)) {}

Dialog::Dialog(Window* pxParent, const ResId& rxId, bool axModal) : SysWin(pxParent, 0, NewDialogImpl(pxParent, axModal))
{
    LoadDialogResource(*this, pxParent, rxId);
}

Dialog::~Dialog() = default;

ModalDialog::ModalDialog(Window* pxParent, WinBits axStyle) : Dialog(pxParent, axStyle, true), amAlive(new bool(true)) {}

ModalDialog::ModalDialog(Window* pxParent, const ResId& rxId) : Dialog(pxParent, rxId, true), amAlive(new bool(true)) {}

// The flag is shared with a running Execute, whose copy keeps the bool alive after this object is
// gone.
ModalDialog::~ModalDialog() { *amAlive = false; }

bool ModalDialog::Close()
{
    EndDialog(0);
    return true;
}

short ModalDialog::Execute()
{
    auto* plDialog = qobject_cast<QDialog*>(guiqt::FrameOf(this));
    if (!plDialog)
        return 0;
    // Both guards are local because a handler may delete this dialog inside exec: after that,
    // neither amAlive nor the widget may be reached through this.
    boost::shared_ptr<bool> alAlive = amAlive;
    QPointer<QDialog> alGuard(plDialog);
    amInExecute = true;
    int alResult = 0;
    {
        guiqt::LoopScope alScope([alGuard] {
            if (alGuard)
                alGuard->done(0);
        });
        alResult = plDialog->exec();
    }
    // The dialog may have been deleted by a handler while it ran.
    if (*alAlive)
        amInExecute = false;
    // This comes after amInExecute is reset, so the state is right even when the call throws.
    guiqt::RethrowStored();
    return short(alResult);
}

void ModalDialog::EndDialog(short axResult)
{
    if (auto* plDialog = qobject_cast<QDialog*>(guiqt::FrameOf(this)))
        plDialog->done(axResult);
}

bool ModalDialog::IsInExecute() const { return amInExecute; }

ModelessDialog::ModelessDialog(Window* pxParent, WinBits axStyle) : Dialog(pxParent, axStyle, false) {}

ModelessDialog::ModelessDialog(Window* pxParent, const ResId& rxId) : Dialog(pxParent, rxId, false) {}

ModelessDialog::~ModelessDialog() = default;
