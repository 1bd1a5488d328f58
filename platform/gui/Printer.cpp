/*
 * Drives Qt's PDF output as a drawing surface with jobs and pages. StartJob binds a painter to the
 * output file, Render passes draw calls to it, and EndJob finishes the file and has PdfFileFault
 * check it. The painter exists just while a job runs, and IsPrinting tests for that.
 */
#include "platform/gui/Printer.h"

#include "platform/base/LogFile.h"
#include "platform/gui/PdfFileCheck.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtPainting.h"
#include "platform/gui/QtRuntime.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace
{
constexpr int cgResolution = 600;

std::unique_ptr<QPrinter> NewPdfPrinter(QPrinter::ColorMode axColour)
{
    auto plPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    plPrinter->setOutputFormat(QPrinter::PdfFormat);
    plPrinter->setResolution(cgResolution);
    plPrinter->setColorMode(axColour);
    plPrinter->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
    return plPrinter;
}
} // namespace

struct Printer::Impl
{
    std::unique_ptr<QPrinter> pmPrinter;
    // Declared after the printer so that it is destroyed first, as it paints on it.
    std::unique_ptr<QPainter> pmPainter;
    std::string amFile;
    int amPages = 0;
    // False between EndPage and the next StartPage.
    bool amPageOpen = false;
};

Printer::Printer() : pmImpl(std::make_unique<Impl>())
{
    // Impl starts without a QPrinter, so Qt's runtime is set up before one is made.
    QtRuntime::Ensure();
    pmImpl->pmPrinter = NewPdfPrinter(QPrinter::Color);
}

Printer::~Printer()
{
    if (IsPrinting())
        EndJob();
}

void Printer::SetOutputFile(const std::string& rxPath)
{
    pmImpl->amFile = rxPath;
}

const std::string& Printer::GetOutputFile() const
{
    return pmImpl->amFile;
}

bool Printer::StartJob(const String& rxJobName)
{
    if (IsPrinting())
        return false;
    QPrinter& rlPrinter = *pmImpl->pmPrinter;
    // Set before begin, which opens the file for output.
    rlPrinter.setOutputFileName(QString::fromStdString(pmImpl->amFile));
    rlPrinter.setDocName(QtConvert::ToQString(rxJobName));
    auto plPainter = std::make_unique<QPainter>();
    if (pmImpl->amFile.empty() || !plPainter->begin(&rlPrinter))
    {
        LogFile::Instance().Write("Printer: cannot write " + pmImpl->amFile, "GUI");
        return false;
    }
    // Handed over only after begin succeeded, so a failed start leaves IsPrinting false.
    pmImpl->pmPainter = std::move(plPainter);
    // Beginning to paint opens page one by itself, without newPage.
    pmImpl->amPages = 1;
    pmImpl->amPageOpen = true;
    return true;
}

bool Printer::EndJob()
{
    if (!IsPrinting())
        return false;
    // The painter's end writes the table and the end mark, so the file can be checked only after
    // it.
    bool alOk = pmImpl->pmPainter->end();
    pmImpl->pmPainter.reset();
    pmImpl->amPageOpen = false;
    // The PDF engine answers true also when its writes failed: the file tells.
    if (const std::string alFault = alOk ? PdfFileFault(pmImpl->amFile) : "it could not be finished"; !alFault.empty())
    {
        LogFile::Instance().Write("Printer: " + pmImpl->amFile + " is not whole: " + alFault, "GUI");
        alOk = false;
        // The PDF engine writes nothing more once a write failed: the next job gets a new one.
        pmImpl->pmPrinter = NewPdfPrinter(pmImpl->pmPrinter->colorMode());
    }
    return alOk;
}

bool Printer::StartPage()
{
    if (!IsPrinting())
        return false;
    // The page break happens here and not in EndPage, so ending the last page adds no blank one.
    // On a page still open the call changes nothing.
    if (!pmImpl->amPageOpen && pmImpl->amPages > 0)
    {
        if (!pmImpl->pmPrinter->newPage())
            return false;
        ++pmImpl->amPages;
    }
    pmImpl->amPageOpen = true;
    return true;
}

bool Printer::EndPage()
{
    if (!IsPrinting() || !pmImpl->amPageOpen)
        return false;
    pmImpl->amPageOpen = false;
    return true;
}

bool Printer::IsPrinting() const
{
    return pmImpl->pmPainter != nullptr;
}

int Printer::GetPageCount() const
{
    // Keeps the last job's count until the next StartJob sets it to 1.
    return pmImpl->amPages;
}

unsigned long Printer::GetColorCount() const
{
    return pmImpl->pmPrinter->colorMode() == QPrinter::Color ? 16777216UL : 2UL;
}

void Printer::SetColour(bool axColour)
{
    pmImpl->pmPrinter->setColorMode(axColour ? QPrinter::Color : QPrinter::GrayScale);
}

Size Printer::GetOutputSizePixel() const
{
    // The area inside the margins: A4 less 15 mm on each side is 180 mm wide, about 4250 pixels at
    // 600 dpi.
    QRectF alPage = pmImpl->pmPrinter->pageRect(QPrinter::DevicePixel);
    return Size(long(alPage.width()), long(alPage.height()));
}

double Printer::GetDpiX() const
{
    // At 600 dpi a tenth of a millimetre is about 2.36 pixels.
    return pmImpl->pmPrinter->resolution();
}

double Printer::GetDpiY() const
{
    return pmImpl->pmPrinter->resolution();
}

void Printer::Render(const DrawCall& rxCall)
{
    // Without a job there is no painter, and the call is dropped.
    if (!IsPrinting())
        return;
    // Drawing between EndPage and StartPage begins the next page.
    if (!pmImpl->amPageOpen)
        StartPage();
    QtPainting::Render(*pmImpl->pmPainter, rxCall);
}

Size Printer::MeasureText(const String& rxText, const DrawCall& rxState) const
{
    // Measures against the printer, not the painter, so text sizes are available outside a job
    // too.
    return QtPainting::MeasureText(rxText, rxState, pmImpl->pmPrinter.get());
}
