#pragma once
// A window of the GUI library: a rectangle on screen with an output area that
// the library's events reach through the virtual operations below. It is an
// output device: what is drawn on it stays until the area is invalidated,
// which erases it with the background brush and asks Paint again.

#include "platform/base/Geometry.h"
#include "platform/base/ResId.h"
#include "platform/base/String.h"
#include "platform/gui/Link.h"
#include "platform/gui/OutputDevice.h"
#include "platform/gui/WinBits.h"

#include <cstdint>

class DropEvent;
class HelpEvent;
class KeyEvent;
class MouseEvent;
class PopupMenu;
struct WindowImpl;

enum DropAction : uint16_t { DROP_NONE = 0, DROP_COPY = 1, DROP_MOVE = 2, DROP_LINK = 3 };

// Options that StartDragAction offers for a drag.
constexpr uint16_t DRAG_COPYABLE = 0x0001;
constexpr uint16_t DRAG_MOVEABLE = 0x0002;
constexpr uint16_t DRAG_LINKABLE = 0x0004;

// ToTop flags.
constexpr uint16_t TOTOP_RESTOREWHENMIN = 0x0001;
constexpr uint16_t TOTOP_NOGRABFOCUS = 0x0004;

class Window : public OutputDevice
{
public:
    Window(Window* pxParent, WinBits axStyle = 0);
    // From a "Window" entry of the parent's resource, else from the window resource itself.
    Window(Window* pxParent, const ResId& rxId);
    ~Window() override;

    // Virtual operations in the library's order.
    Size GetOutputSizePixel() const override;
    virtual void MouseMove(const MouseEvent& rxEvent);
    virtual void MouseButtonDown(const MouseEvent& rxEvent);
    virtual void MouseButtonUp(const MouseEvent& rxEvent);
    virtual void MouseWheelEvent(const MouseEvent& rxEvent);
    // Keys a window does not take go on to its parent.
    virtual void KeyInput(const KeyEvent& rxEvent);
    virtual void Paint(const Rectangle& rxRect);
    virtual void Resize();
    virtual void Move();
    virtual void GetFocus();
    virtual void LoseFocus();
    // Opens the window's help page, or asks the parent when it has none.
    virtual void RequestHelp(const HelpEvent& rxEvent);
    virtual bool Drop(const DropEvent& rxEvent);
    virtual bool QueryDrop(DropEvent& rxEvent);
    virtual void Show();
    virtual void Hide();
    virtual void Enable();
    virtual void Disable();
    virtual bool IsEnabled() const;
    // Called when the user starts to drag in the window; answering true with
    // formats announced on the DragServer starts the drag.
    virtual bool StartDragAction(const MouseEvent* pxPress, const MouseEvent* pxMove, uint16_t& rxOptions,
                                 Region& rxRegion);
    virtual void EndDragAction(DropAction axAction);
    virtual void TerminalServerStateChanged();

    void SetVisible(bool axVisible) { axVisible ? Show() : Hide(); }
    bool IsVisible() const;
    void ToTop(uint16_t axFlags = 0);
    void GrabFocus();
    bool HasFocus() const;
    // Paints now / later.
    void Update();
    void Invalidate();
    void Invalidate(const Rectangle& rxRect);

    // Positions are pixels of the parent's output area; top-level windows
    // use screen pixels. Sizes are outer sizes, the output size the inner one.
    Point GetPosPixel() const;
    Size GetSizePixel() const;
    void SetPosSizePixel(const Point& rxPos, const Size& rxSize);
    void SetPosPixel(const Point& rxPos);
    void SetSizePixel(const Size& rxSize);
    void ChangePosPixel(const Point& rxPos) { SetPosPixel(rxPos); }
    void ChangeSizePixel(const Size& rxSize) { SetSizePixel(rxSize); }
    void SetPosSize(const Point& rxPos, const Size& rxSize) { SetPosSizePixel(rxPos, rxSize); }
    void ChangePosSize(const Point& rxPos, const Size& rxSize) { SetPosSizePixel(rxPos, rxSize); }
    void SetOutputSizePixel(const Size& rxSize);
    void ChangeOutputSizePixel(const Size& rxSize) { SetOutputSizePixel(rxSize); }
    void SetMinOutputSizePixel(const Size& rxSize);
    Size GetMinOutputSizePixel() const;
    Point OutputToScreenPixel(const Point& rxPos) const;
    Point ScreenToOutputPixel(const Point& rxPos) const;

    void SetText(const String& rxText);
    String GetText() const;
    // The balloon shown while the mouse rests on the window.
    void SetQuickHelpText(const String& rxText);
    String GetQuickHelpText() const;
    WinBits GetStyle() const;
    Window* GetParent() const;
    uint16_t GetChildCount() const;
    Window* GetChild(uint16_t axIndex) const;

    void ChangeHelpId(uint32_t axHelpId, const String& rxHelpPage = String());
    uint32_t GetHelpId() const;
    String GetHelpPage() const;

    void EnableDrop(bool axEnable = true);
    bool IsDropEnabled() const;
    // Run with the window after StartDragAction (whose answer or its own
    // non-zero answer starts the drag), and after EndDragAction.
    void SetStartDragActionHdl(const Link& rxLink);
    void SetEndDragActionHdl(const Link& rxLink);
    const Link& GetStartDragActionHdl() const;
    const Link& GetEndDragActionHdl() const;

    void CaptureMouse();
    void ReleaseMouse();
    bool IsMouseCaptured() const;
    // Shown on a right click; the window does not own it.
    void ChangeContextMenu(PopupMenu* pxMenu);
    PopupMenu* GetContextMenu() const;

    // The Qt side, for platform/gui itself.
    WindowImpl* GetWindowImpl() const { return pmImpl; }

protected:
    // For the window kinds that build their own Qt side.
    Window(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl);

    void Render(const DrawCall& rxCall) override;
    Size MeasureText(const String& rxText, const DrawCall& rxState) const override;
    Color ReadPixel(const Point& rxPixel) const override;
    Bitmap ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const override;
    // A fixed-pitch font (and the font after one) also goes to the window's
    // own texts, such as a list's entries.
    void FontChanged(const Font& rxFont) override;

private:
    WindowImpl* pmImpl;
};
