#pragma once
// The Qt dialog base of the driver's windows: built from a layout in dialog
// units, converted with the bundled font at the layout's size. Controls are
// found by their identifiers; the dialog and its controls are walked as CWnd
// for translation. A skinned dialog builds its buttons, combo boxes and
// progress bars as the skinned controls.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/qt/DialogTemplate.h"

#include <QDialog>
#include <QFont>

#include <map>
#include <memory>
#include <vector>

class QButtonGroup;

// The bundled font (DejaVu Sans) at a point size.
QFont DriverFont(int axPoints);

// Dialog units of a font: x * base width / 4, y * base height / 8.
struct DialogUnits
{
    int amBaseX = 6;
    int amBaseY = 13;

    static DialogUnits Of(const QFont& rxFont);
    int X(int axUnits) const { return (axUnits * amBaseX + 2) / 4; }
    int Y(int axUnits) const { return (axUnits * amBaseY + 4) / 8; }
};

class CDialog : public QDialog
{
public:
    CDialog(const DialogTemplate& rxTemplate, QWidget* pxOwner, bool axSkinned = false);
    ~CDialog() override;

    // The control with the identifier; null when there is none.
    QWidget* Item(int axId) const;
    template <typename T> T* ItemAs(int axId) const { return dynamic_cast<T*>(Item(axId)); }
    const DialogTemplate& Template() const { return amTemplate; }
    const DialogUnits& Units() const { return amUnits; }
    // The dialog as the driver's window interface.
    CWnd& Window();
    // The identifier of the set button of the radio group that starts with
    // axFirstId, counted from 0; -1 when none is set.
    int RadioIndex(int axFirstId) const;
    void SetRadioIndex(int axFirstId, int axIndex);

    // The dialog's client area for the layout's size.
    QSize ClientSize() const;

private:
    QWidget* MakeControl(const ControlTemplate& rxControl);

    DialogTemplate amTemplate;
    DialogUnits amUnits;
    bool amSkinned;
    std::map<int, QWidget*> amItems;
    std::map<int, QButtonGroup*> amGroups; // by the group's first id
    std::unique_ptr<CWnd> pmWindow;
};
