#pragma once
// What the measured-value information dialogs, modal and modeless, show in
// their rows: the created text and the rows of a measured value by its
// data type. The rows are the layout's fixed texts by their control ids.

#include "platform/base/String.h"

#include <functional>

class FarbmusterControl;
class FixedText;
class TPtMesswert;
class TextSegment;
class objectId;

namespace MessWertInfoRows
{
using TextOf = std::function<FixedText&(int axId)>;

// The date text, that many blanks and the time text.
String CreatedText(const objectId& rxObject, int axBlanks);
// The text given room for its whole text.
void FitToText(FixedText& rxText);
// The designation two text lines high at the given width.
void FitName(FixedText& rxName, long axWidth);
// By the value's data type: for L*a*b* values (4) the defined-as, white-base,
// filter, illuminant and observer rows; for a spectrum (2) the first three,
// the illuminant and observer rows hidden; the patch shows the value. Any
// other type changes nothing.
void ShowMeasurement(const TextOf& rxText, FarbmusterControl& rxPatch, const TPtMesswert& rxValue,
                     const TextSegment& rxTexts);
} // namespace MessWertInfoRows

class TOBottomBitmapButtonBar;
class Window;

namespace MessWertInfoRows
{
// The patch at the layout's place with the status shown, and the window
// grown for the bottom bar.
void PlacePatchAndBar(Window& rxWindow, FarbmusterControl& rxPatch);
// The window moved below the menu bar and grown by the frame's extra
// height, with the bar at its bottom again.
void PlaceWindow(Window& rxWindow, TOBottomBitmapButtonBar& rxBar);
// The note becomes the object's additional information and a stored object
// is stored. When the store fails the object keeps its former note and a
// box tells why (over pxParent): the job whose row refused it, or the code.
enum class NoteStore
{
    Stored,
    // The rights refused it: another try cannot store it.
    Refused,
    Failed,
};
NoteStore StoreNote(objectId& rxObject, const String& rxNote, Window* pxParent);
} // namespace MessWertInfoRows
