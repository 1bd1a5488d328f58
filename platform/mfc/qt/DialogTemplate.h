#pragma once
// A dialog layout in the XML resource format, in dialog units:
//   <dialog id="108" width="261" height="77" title="..." font="8" caption="1" border="1">
//     <PushButton id="2" x="105" y="59" width="50" height="14" text="Cancel" default="1"/>
//   </dialog>
// Each child element is one control: its kind, id, place, text and flags
// ("default", "group", "visible", "align").

#include <map>
#include <string>
#include <vector>

struct ControlTemplate
{
    std::string amKind;
    int amId = 0;
    int amX = 0, amY = 0, amWidth = 0, amHeight = 0;
    std::string amText;
    std::map<std::string, std::string> amFlags;

    bool Flag(const char* pxName, bool axDefault = false) const;
    std::string Value(const char* pxName) const;
};

struct DialogTemplate
{
    int amId = 0;
    int amWidth = 0, amHeight = 0;
    std::string amTitle;
    int amFontPoints = 8;
    bool amCaption = true;
    bool amBorder = true; // a frame of its own, also without a caption
    std::vector<ControlTemplate> amControls;

    // Throws std::runtime_error for a document that is no dialog layout.
    static DialogTemplate Parse(const std::string& rxXml);
    // From the Qt resource ":/kivex/dialogs/<id>.xml"; throws when missing.
    static DialogTemplate Load(int axId);
};
