#pragma once
// The modal editor of a customer: name and additional information, and the
// address in a multi-line field below the caption "Address".

#include "platform/objui/ObjectIdEditor.h"
#include "platform/util/TextSegment.h"

class Kunde;

// A name of blanks alone is no name.
bool IsBlank(const String& rxName);

class EditKunde : public ObjectIdEditor
{
public:
    EditKunde(Window* pxParent, const String& rxTitle);
    ~EditKunde() override;

    // True when the user confirmed with OK; then the customer holds the
    // edited name, information and address. Read-only, the address is shown
    // in a fixed text, nothing is written back and the answer is false.
    bool Edit(Kunde& rxCustomer, bool axReadOnly);

    MultiLineEdit& GetAddressField() { return amAddressField; }
    // The read-only address text while a read-only Edit runs; null otherwise.
    FixedText* GetReadOnlyAddress() { return pmReadOnlyAddress; }

private:
    TextSegment amTexts;
    MultiLineEdit amAddressField;
    FixedText* pmReadOnlyAddress = nullptr;
};
