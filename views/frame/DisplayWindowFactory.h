#pragma once
// Every display window is made here: the window of a display kind for a
// series of the open job, a child of the main window, titled from the
// language texts, bound to the matching record of the current view mode
// and shown.

#include <boost/shared_ptr.hpp>

class MyMDIWindow;
class MyMDIWindowList;
class Serie;
class ViewSetting;

// Empty for a kind that makes no window (and for kinds outside 0 to 39).
boost::shared_ptr<MyMDIWindow> CreateDisplayWindow(int axDisplay, boost::shared_ptr<Serie> rxSerie);

// The list's window of the same kind on the very same series, bound to the
// current mode's record of its kind and series position; else a new one.
boost::shared_ptr<MyMDIWindow> FindOrCreateDisplayWindow(const ViewSetting& rxSetting, MyMDIWindowList axList);
