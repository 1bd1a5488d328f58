#pragma once
// The progress dialog (layout 108): title, text, percentage and bar, and a
// Cancel button that only marks the dialog cancelled. It lives on the GUI
// thread; a timer of 100 ms advances the position in the automatic modes.

#include "platform/mfc/qt/CDialog.h"

#include <QTimer>

#include <string>

struct ProgressUpdate;

class CCancelDlg : public CDialog
{
public:
    explicit CCancelDlg(QWidget* pxOwner);

    // Takes the values given; true when one of them changed.
    bool Apply(const ProgressUpdate& rxUpdate);
    void Refresh();
    bool IsCancelled() const { return amCancelled; }
    int Position() const { return amPosition; }
    void Close();

    // Cancel and Esc mark the dialog cancelled; it stays open.
    void reject() override { amCancelled = true; }

private:
    void Tick();

    std::string amTitle, amText;
    int amPosition = 0;
    int amMaximum = 0;
    int amMode = 0;
    bool amCancelled = false;
    bool amClosing = false;
    QTimer amTimer;
};
