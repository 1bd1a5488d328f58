#pragma once
// The window menu's arrangement commands and the automatic arrangements of
// the display windows. Each command records its mode in the application
// model: 0 cascade, 1 tile, 2 horizontal, 3 vertical.

void ArrangeCascade();
void ArrangeTile();
void ArrangeHorizontal();
void ArrangeVertical();

// After a job was opened, when the user settings ask for it.
void ArrangeOpenWindows();
// After a rebuild of the window set: the active preset's mode in job mode,
// else by the number of windows.
void ArrangeDisplayWindows();
