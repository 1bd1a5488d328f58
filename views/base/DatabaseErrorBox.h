#pragma once
// Tells the user of a database error code in an information box.

class Window;

class DatabaseErrorBox
{
public:
    explicit DatabaseErrorBox(Window* pxParent) : pmParent(pxParent) {}

    // Shows the box for the code and waits for it to close; always true.
    bool Show(int axCode);

private:
    Window* pmParent;
};
