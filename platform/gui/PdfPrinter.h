#pragma once
// The program's printer: the GUI library's Printer, so that views draw on it
// as an output device, and the utility library's MyPrinter, so that the
// program's print commands run it. Each job becomes a new PDF file in the
// folder it was made with: written into a temporary file there, which takes
// its name only once it is whole, so that a failed job leaves nothing.
// Positions and fonts are in tenths of a millimetre from the top left of the
// printable area.

#include "platform/gui/Printer.h"
#include "platform/util/MyPrinter.h"

#include <string>

class PdfPrinter : public Printer, public MyPrinter
{
public:
    explicit PdfPrinter(const std::string& rxFolder);
    ~PdfPrinter() override;

    // Makes MyPrinter::CreateMyPrinter and MyPrinter::Instance give a
    // PdfPrinter writing into the folder of the user setting
    // "Printer"/"Folder", or into rxDefaultFolder while that is empty.
    static void Install(const std::string& rxDefaultFolder);
    // The folder of the setting, else the one installed.
    static std::string SettingFolder();

    // The folder of the next job's file.
    const std::string& GetFolder() const { return amFolder; }
    void SetFolder(const std::string& rxFolder) { amFolder = rxFolder; }

    void SetHeaderType(THHeaderFooterTYPE axType) override { amHeaderType = axType; }
    void SetFooterType(THHeaderFooterTYPE axType) override { amFooterType = axType; }
    void DefHeadLine(bool axOn) override { amHeadLine = axOn; }
    void DefFootNote(bool axOn) override { amFootNote = axOn; }

    bool Start(bool axNewJob) override;
    void NewPage() override;
    bool End() override;
    // The file of the last job that ended whole; empty when it failed.
    std::string GetDocumentName() const override { return amDocument; }

    Point curPos() override { return amPos; }
    Point maxCurPos() override;
    int GetColorCount() override;

    void Titel() override;
    void SubTitel() override;
    void Normal() override;
    void WriteString(const String& rxText, long axColumn) override;
    // Begins a new page when the next line would not fit.
    void WriteLn(int axLines = 1) override;

private:
    // The job's temporary file under its own new name; empty when it
    // cannot have one.
    std::string PlaceFile() const;
    void BeginPage();
    void DrawHeadLine();
    void DrawFootNote();

    std::string amFolder;
    std::string amDocument;
    std::string amTemporary;
    THHeaderFooterTYPE amHeaderType = THHF_STANDARD;
    THHeaderFooterTYPE amFooterType = THHF_STANDARD;
    bool amHeadLine = false;
    bool amFootNote = false;
    bool amHeadLineOnPage = false;
    bool amFootNoteOnPage = false;
    Point amPos;
};
