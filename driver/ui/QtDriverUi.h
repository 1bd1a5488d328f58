#pragma once
// The driver's windows on Qt, used while the host runs a QApplication:
// message boxes, the progress dialog, the configuration dialog and the
// remote view, all on the GUI thread. A call from another thread is handed
// over to the GUI thread and waits for it.

#include "driver/ui/CancelDialog.h"
#include "driver/ui/KivexUi.h"
#include "platform/mfc/DriverUi.h"

#include <QMessageBox>
#include <QPointer>

#include <atomic>

class QtDriverUi : public DriverUi
{
public:
    int MessageBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle) override;
    std::string HostWindowTitle() override;
    bool UpdateProgress(const ProgressUpdate& rxUpdate) override;
    bool IsProgressCancelled() override;
    void StopProgress() override;
    int RunConfigurationDialog() override;
    void RunRemoteView() override;
    void ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle) override;
    bool ModelessBoxCancelled() override { return amModelessCancelled; }
    void CloseModelessBox() override;

    // The modeless box shown now; null when none is.
    QMessageBox* ModelessBox() const { return pmModeless; }
    // The progress dialog shown now; null when none is.
    CCancelDlg* ProgressDialog() const { return pmDialog; }

    // The first visible top-level window of the host with a title that is
    // none of the driver's own; null when there is none.
    static QWidget* FindHostWindow();

private:
    QPointer<CCancelDlg> pmDialog;
    QPointer<QMessageBox> pmModeless;
    std::atomic<bool> amModelessCancelled{false};
    QPointer<QWidget> pmOwner;
};
