#pragma once
// The CxF browser: asks for a CxF3 file and shows its colour objects, one a
// line (name, kind, first colour values), with every detail of the selected
// one below. A file that cannot be read is not shown: the reason is.

#include "platform/base/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CxF3Object;
class Window;

class CXFBrowser
{
public:
    // The browser the program offers.
    static boost::shared_ptr<CXFBrowser> GetDefaultCXFBrowser();
    virtual ~CXFBrowser();

    // Asks for the file, then shows it; nothing when the file dialog is cancelled.
    virtual void Execute(Window* pxParent);
    // Shows the file; false, with an error box, when it cannot be read.
    virtual bool Browse(Window* pxParent, const std::string& rxPath);

    // The object's list line and its details, one a line.
    static String ObjectLine(const CxF3Object& rxObject);
    static String ObjectDetails(const CxF3Object& rxObject);
};

// The browser's window: the file with its object count, the objects, the
// selected one's details and Close.
class CXFBrowserDialog : public ModalDialog
{
public:
    CXFBrowserDialog(Window* pxParent, const std::string& rxPath, std::vector<boost::shared_ptr<CxF3Object>> axObjects);
    ~CXFBrowserDialog() override;

    long SelectHdl(void*);

    ListBox& GetObjects() { return amObjects; }
    MultiLineEdit& GetDetails() { return amDetails; }

private:
    FixedText amFile;
    ListBox amObjects;
    MultiLineEdit amDetails;
    OKButton amClose;
    std::vector<boost::shared_ptr<CxF3Object>> amAll;
};
