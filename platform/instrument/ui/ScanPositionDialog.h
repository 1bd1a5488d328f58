#pragma once
// The dialog in which the user moves the scanning table to a position: the
// position's X and Y, a button that moves the table there and reads back
// where it stands, OK and Cancel. Install makes it ScanLib::ScanPosition's.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/NumericField.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class ScanPositionDialog : public ModalDialog
{
public:
    ScanPositionDialog(Window* pxParent, const String& rxTitle, const String& rxPrompt, const Point& rxPosition);
    ~ScanPositionDialog() override;

    // True on OK, and then the position is the one shown.
    bool Execute(Point& rxPosition);
    // Moves the table to the fields' position; the fields then show where
    // the table reports it stands. A table that fails leaves the fields.
    long MoveHdl(void* pxButton);
    Point GetPosition() const;

    NumericField& GetXField() { return amXField; }
    NumericField& GetYField() { return amYField; }
    PushButton& GetMoveButton() { return amMoveButton; }
    TOBottomBitmapButtonBar& GetButtonBar() { return amButtons; }

    // Runs this dialog for ScanLib::ScanPosition.
    static void Install();

private:
    FixedText amPrompt;
    FixedText amXLabel;
    NumericField amXField;
    FixedText amYLabel;
    NumericField amYField;
    PushButton amMoveButton;
    TOBottomBitmapButtonBar amButtons;
};
