#pragma once
// The modeless window beside the main window that shows the current sample
// of the open job with the rows of the measured-value dialog and lets the
// user edit and save its note. Every refresh follows the current sample;
// a note edited and not saved is offered for saving before another sample
// is shown. The window never keeps its object alive.

#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/CodeBuiltLayouts.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class objectId;

class objectIdInfoModeless : public ModelessDialogMESSWERTINFO
{
public:
    objectIdInfoModeless(Window* pxParent, const boost::shared_ptr<objectId>& rxObject, const String& rxTitle,
                         const String& rxNameCaption);
    ~objectIdInfoModeless() override;

    void SetTexts(const String& rxTitle, const String& rxNameCaption);
    // Asks whether an edited note is to be saved into the object it was
    // edited for; false when saving it failed.
    bool AskSaveZusatzInfo();
    void SaveZusatzInfo();
    virtual void BindToCurrent() {}

    long OkHdl(void*);
    long CancelHdl(void*);
    long SaveHdl(void*);
    long NoteModifyHdl(void*);

    // The caption or value of a row by its control id (1 to 17).
    FixedText& GetControl(int axId);
    MultiLineEdit& GetNote() { return amMultiLineEdit1; }
    FarbmusterControl& GetPatch() { return amPatch; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }
    boost::shared_ptr<objectId> GetBoundObject() const { return pmObject.lock(); }

protected:
    // The first half of the refresh: name, created text and note of the
    // current sample; false when an edited note could not be saved.
    bool ShowCurrentSample();
    void Bind(const boost::shared_ptr<objectId>& rxObject) { pmObject = rxObject; }

    TextSegment amTexts;

private:
    // Steps shared by saving and the question: the note into the bound
    // object, stored when the object is; false when the store failed.
    bool StoreIntoBound();

    boost::weak_ptr<objectId> pmObject;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
    FarbmusterControl amPatch;
};

class MessWertInfoModeless : public objectIdInfoModeless
{
public:
    MessWertInfoModeless(Window* pxParent, const boost::shared_ptr<objectId>& rxObject, const String& rxTitle,
                         const String& rxNameCaption);
    ~MessWertInfoModeless() override;

    // The refresh: shows the open job's current sample; without an open job
    // nothing changes.
    void ShowCurrentSample();
    void BindToCurrent() override;
};

// The program's one window, made by the start-up; null before.
MessWertInfoModeless* GetMeasurementInfoWindow();
void SetMeasurementInfoWindow(MessWertInfoModeless* pxWindow);
