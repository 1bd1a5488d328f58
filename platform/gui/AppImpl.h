#pragma once
// Inside platform/gui: the application's side of work windows and menus.

class MenuBar;
class WorkWindow;

namespace guiqt
{
// The first work window without a parent becomes the application window.
void NoteWorkWindow(WorkWindow* pxWindow);
void ForgetWorkWindow(WorkWindow* pxWindow);
} // namespace guiqt
