#pragma once
// A printer that writes its pages to a PDF file: A4 portrait in colour at
// 600 dots per inch. The output size is the printable area of a page.

#include "platform/gui/OutputDevice.h"

#include <memory>
#include <string>

class Printer : public OutputDevice
{
public:
    Printer();
    ~Printer() override;

    // The PDF file of the next job.
    void SetOutputFile(const std::string& rxPath);
    const std::string& GetOutputFile() const;

    // Opens the file and begins the first page; false when it cannot be written.
    bool StartJob(const String& rxJobName);
    // Finishes the file; false when no job was running or the file did not
    // come out whole (a full disk), which the log then tells.
    bool EndJob();
    // Begins a new page; the first page of a job is begun by StartJob.
    bool StartPage();
    bool EndPage();
    bool IsPrinting() const;
    int GetPageCount() const;

    // 2 for a black and white printer, 16777216 for a colour one.
    unsigned long GetColorCount() const;
    // Colour or grey pages, from the next job on.
    void SetColour(bool axColour);

    Size GetOutputSizePixel() const override;

protected:
    double GetDpiX() const override;
    double GetDpiY() const override;
    void Render(const DrawCall& rxCall) override;
    Size MeasureText(const String& rxText, const DrawCall& rxState) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> pmImpl;
};
