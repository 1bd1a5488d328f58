#pragma once
// Shared by the layout tests: the language file, the controls of a window
// in member order, and a picture of a window for looking at it.

#include "platform/gui/Window.h"
#include "tests/platform/gui/GuiTest.h"

#include <string>
#include <vector>

struct ControlPlace
{
    std::string amKind;
    long amX, amY, amWidth, amHeight;
    std::string amText;
    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};
std::ostream& operator<<(std::ostream& rxOut, const ControlPlace& rxPlace);

// The child windows in the order they were built (the layout's member order).
std::vector<ControlPlace> ControlsOf(const Window& rxWindow);

// Saves a picture of the window's frame as <name>.png in the test's output
// folder and answers its path; empty when nothing could be grabbed.
std::string Grab(const Window& rxWindow, const std::string& rxName);

class LayoutTest : public GuiTest
{
protected:
    LayoutTest();
};
