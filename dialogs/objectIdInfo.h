#pragma once
// The modal information dialogs of one stored object: its designation, when
// it was created and its note (additional information), which the user may
// edit. MessWertInfo adds how a measured value is defined, its white base,
// filter, illuminant, observer and colour patch; KundeInfo a customer's
// address.

#include "platform/base/RegisterTopWindow.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/ModalDialogMESSWERTINFO.h"

#include <boost/shared_ptr.hpp>

class Kunde;
class TPtMesswert;
class objectId;

class objectIdInfo : public ModalDialogMESSWERTINFO, public RegisterTopWindow
{
public:
    objectIdInfo(Window* pxParent, const boost::shared_ptr<objectId>& rxObject, const String& rxTitle,
                 const String& rxNameCaption);
    ~objectIdInfo() override;

    // Takes the note into the object and stores a stored object; false,
    // after the error box, when the store failed.
    virtual bool StoreZusatzInfo();

    long OkHdl(void*);
    long CancelHdl(void*);

    // The caption or value of a row by its control id.
    FixedText& GetControl(int axId);
    MultiLineEdit& GetNote() { return amMultiLineEdit1; }
    FarbmusterControl& GetPatch() { return amPatch; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

protected:
    const boost::shared_ptr<objectId>& GetObject() const { return pmObject; }
    TextSegment amTexts;

private:
    boost::shared_ptr<objectId> pmObject;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
    FarbmusterControl amPatch;
};

class MessWertInfo : public objectIdInfo
{
public:
    MessWertInfo(Window* pxParent, const boost::shared_ptr<TPtMesswert>& rxValue, const String& rxTitle,
                 const String& rxNameCaption);
    ~MessWertInfo() override;
};

class KundeInfo : public objectIdInfo
{
public:
    KundeInfo(Window* pxParent, const boost::shared_ptr<Kunde>& rxCustomer, const String& rxTitle,
              const String& rxNameCaption);
    ~KundeInfo() override;

    FixedText& GetAddress() { return amAddress; }

private:
    FixedText amAddress;
};
