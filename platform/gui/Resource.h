#pragma once
// Dialog and window resources: one XML file per resource id, compiled in
// under ":/dialogs/<id>.xml":
//   <dialog id="293" x="99" y="175" width="500" height="240" title="...">
//     <FixedText id="1" x="10" y="12" width="470" height="40" text="..." style="0x100"/>
//   </dialog>
// Each child element is one control: its kind, id (unique among controls of
// that kind), position, size, text, style and, for bitmaps, "bitmap".

#include "platform/base/Geometry.h"
#include "platform/base/ResId.h"
#include "platform/base/String.h"
#include "platform/gui/WinBits.h"

#include <boost/shared_ptr.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class Window;

struct ControlResource
{
    std::string amKind;
    uint32_t amId = 0;
    Point amPos;
    Size amSize;
    String amText;
    bool amHasText = false;
    WinBits amStyle = 0;
    std::string amBitmap;
};

struct DialogResource
{
    uint32_t amId = 0;
    Point amPos;
    bool amHasPos = false;
    Size amSize;
    String amTitle;
    bool amHasTitle = false;
    WinBits amStyle = 0;
    std::vector<ControlResource> amControls;

    const ControlResource* Find(const std::string& rxKind, uint32_t axId) const;
};

class ResourceException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ResMgr
{
public:
    // Ends building the window from its resource: controls built later find nothing.
    void PopContext(Window* pxWindow);
};

// A control that a layout builds from its window's resource.
struct ResourceControl
{
    const char* pmKind;
    uint32_t amId;
};

class Resource
{
public:
    // Throws ResourceException for a document that is no dialog resource.
    static DialogResource Parse(const std::string& rxXml);
    // The compiled-in resource; empty (and logged) when there is none.
    static boost::shared_ptr<const DialogResource> Load(const ResId& rxId);
    static ResMgr* GetResManager();

    // Throws ResourceException naming the layout and the resource when the
    // window was built without its resource or the resource lacks one of the
    // controls.
    static void RequireControls(const Window& rxWindow, const char* pxLayout, const ResId& rxId,
                                std::initializer_list<ResourceControl> axControls);
};

namespace guiqt
{
// The entry of the given kind and id in the parent's open resource, or null (logged).
const ControlResource* FindControlResource(Window* pxParent, const std::string& rxKind, const ResId& rxId);
// Places the window by the entry and gives it the entry's text.
void ApplyControlResource(Window& rxWindow, const ControlResource& rxEntry);
} // namespace guiqt
