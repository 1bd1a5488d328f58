#pragma once
// The display window of a display id, built on the main window for its
// placement record; empty for an id whose window is not built here.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class MDIApplication;
class MyMDIWindow;
class OpenWindow;
class WorkWindow;

boost::shared_ptr<MyMDIWindow> MakeDisplayWindow(WorkWindow* pxParent, MDIApplication* pxApplication,
                                                 uint32_t axDisplayID, const String& rxTitle,
                                                 const boost::shared_ptr<OpenWindow>& rxRecord);
