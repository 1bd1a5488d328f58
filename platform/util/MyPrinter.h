#pragma once
// The program's printer: the print job, the page, the writing position, the
// fonts of titles and text, and the default head line and foot note. The
// real printer (platform/gui) is also the GUI library's Printer and
// installs itself through SetFactory; tests install a RecordingPrinter.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

// Kind of the head line and foot note: 0 none, any other the printer's style.
enum THHeaderFooterTYPE : int { THHF_NONE = 0, THHF_STANDARD = 1 };

class MyPrinter
{
public:
    using Factory = boost::function<boost::shared_ptr<MyPrinter>(const String&)>;

    virtual ~MyPrinter();

    // Makes a new printer through the installed factory (by default a
    // RecordingPrinter) and makes it the instance.
    static MyPrinter* CreateMyPrinter(const String& rxName);
    // The instance; made with an empty name when there is none yet.
    static MyPrinter* Instance();
    static void SetFactory(const Factory& rxFactory);
    // Replaces the instance; an empty pointer releases it.
    static void SetInstance(const boost::shared_ptr<MyPrinter>& rxPrinter);

    virtual void SetHeaderType(THHeaderFooterTYPE axType) = 0;
    virtual void SetFooterType(THHeaderFooterTYPE axType) = 0;
    // Whether every page gets the default head line and foot note.
    virtual void DefHeadLine(bool axOn) = 0;
    virtual void DefFootNote(bool axOn) = 0;

    // Begins the print job (axNewJob: a new job); false when it did not begin.
    virtual bool Start(bool axNewJob) = 0;
    virtual void NewPage() = 0;
    // Ends the print job and sends it; false when it could not be sent
    // whole, and then nothing of it is left.
    virtual bool End() = 0;
    // Where the last job went (a file's path); empty when it failed or the
    // printer does not say.
    virtual std::string GetDocumentName() const { return std::string(); }

    // The writing position and the lower right end of the printable area.
    virtual Point curPos() = 0;
    virtual Point maxCurPos() = 0;
    virtual int GetColorCount() = 0;

    // Fonts for what follows.
    virtual void Titel() = 0;
    virtual void SubTitel() = 0;
    virtual void Normal() = 0;
    // Text at the horizontal position axColumn of the current line.
    virtual void WriteString(const String& rxText, long axColumn) = 0;
    // Ends the line and moves down axLines lines.
    virtual void WriteLn(int axLines = 1) = 0;
};
