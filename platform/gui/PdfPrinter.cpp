/*
 * Runs print jobs that end as PDF files and lays out text line by line on their pages. Start opens
 * a job on a temporary file, BeginPage draws the bands and sets the write position, and
 * WriteString and WriteLn fill the page, going on to the next when it is full. End closes the job
 * and, if the file is whole, PlaceFile gives it its final name. The layout is reckoned in tenths
 * of a millimetre, whatever map mode the caller has set.
 */
#include "platform/gui/PdfPrinter.h"

#include "platform/base/DateTime.h"
#include "platform/base/LogFile.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Heights of the head line and foot note bands and the gap below them.
constexpr long cgBand = 50;
constexpr long cgGap = 30;

// The height counts in the device's map mode: 35 is 3.5 mm under MAP_10TH_MM.
Font PrinterFont(long axHeight, bool axBold)
{
    Font alFont(Size(0, axHeight));
    if (axBold)
        alFont.ChangeWeight(WEIGHT_BOLD);
    return alFont;
}

// The folder of the jobs while the setting names none.
std::string agDefaultFolder;

const Font cgTitleFont = PrinterFont(60, true);
const Font cgSubTitleFont = PrinterFont(45, true);
const Font cgNormalFont = PrinterFont(35, false);
const Font cgBandFont = PrinterFont(28, false);

// Keeps the device's state as it was around the drawing of a band.
class SavedState
{
public:
    // The members are initialised in the order of their declaration, each keeping the value its
    // Change call returns.
    explicit SavedState(OutputDevice& rxDevice)
        : amDevice(rxDevice), amMapMode(rxDevice.ChangeMapMode(MapMode(MAP_10TH_MM))),
          amFont(rxDevice.ChangeFont(cgBandFont)), amPen(rxDevice.ChangePen(Pen(Color(COL_BLACK), 2))),
          amClip(rxDevice.ChangeClipRegion())
    {
    }
    ~SavedState()
    {
        // The map mode goes back before the clip region, because ChangeClipRegion turns its region
        // into pixels with the map mode then in force.
        amDevice.ChangeMapMode(amMapMode);
        amDevice.ChangeFont(amFont);
        amDevice.ChangePen(amPen);
        amDevice.ChangeClipRegion(amClip);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    OutputDevice& amDevice;
    MapMode amMapMode;
    Font amFont;
    Pen amPen;
    Region amClip;
};

std::string Stamp()
{
    Date alDate = Date::Today();
    Time alTime = Time::Now();
    char alBuffer[32];
    // Gives for example 20240305-140709. The remainders bound the width of each field, so the text
    // fits the buffer.
    std::snprintf(alBuffer, sizeof alBuffer, "%04u%02u%02u-%02u%02u%02u", unsigned(alDate.GetYear()) % 10000,
                  unsigned(alDate.GetMonth()) % 100, unsigned(alDate.GetDay()) % 100, unsigned(alTime.GetHour()) % 100,
                  unsigned(alTime.GetMin()) % 100, unsigned(alTime.GetSec()) % 100);
    return alBuffer;
}

String DateText()
{
    Date alDate = Date::Today();
    char alBuffer[16];
    std::snprintf(alBuffer, sizeof alBuffer, "%02u.%02u.%04u", unsigned(alDate.GetDay()) % 100,
                  unsigned(alDate.GetMonth()) % 100, unsigned(alDate.GetYear()) % 10000);
    return String(alBuffer);
}
} // namespace

PdfPrinter::PdfPrinter(const std::string& rxFolder) : amFolder(rxFolder)
{
    ChangeMapMode(MapMode(MAP_10TH_MM));
    ChangeFont(cgNormalFont);
}

PdfPrinter::~PdfPrinter()
{
    // Ends the job here, since the base destructor would only close it and leave the file under
    // its temporary name.
    End();
}

void PdfPrinter::Install(const std::string& rxDefaultFolder)
{
    agDefaultFolder = rxDefaultFolder;
    // The folder is looked up whenever a printer is made, so a changed setting reaches the
    // printers made after it.
    MyPrinter::SetFactory(
        [](const String&) -> boost::shared_ptr<MyPrinter> { return boost::make_shared<PdfPrinter>(SettingFolder()); });
}

std::string PdfPrinter::SettingFolder()
{
    const std::string alFolder =
        UserConfig::Instance()->ReadKey(String("Printer"), String("Folder"), String()).ToStdString();
    return alFolder.empty() ? agDefaultFolder : alFolder;
}

std::string PdfPrinter::PlaceFile() const
{
    // A new name for every job; an existing file is never overwritten.
    const std::string alBase = amFolder + "/TintWard-" + Stamp();
    // Starts as EEXIST to enter the loop; later only a name already taken leads to another try,
    // and any other error ends it.
    int alError = EEXIST;
    for (int alNumber = 1; alNumber < 1000 && alError == EEXIST; ++alNumber)
    {
        // The first try has no number, the second ends in -2.pdf.
        const std::string alName = alBase + (alNumber > 1 ? "-" + std::to_string(alNumber) : "") + ".pdf";
        // O_EXCL makes the check and the creation one step, so two jobs in the same second cannot
        // claim the same name.
        const int alFile = ::open(alName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        alError = alFile < 0 ? errno : 0;
        if (alFile < 0)
            continue;
        ::close(alFile);
        // The name taken is replaced by the whole file at once.
        if (::rename(amTemporary.c_str(), alName.c_str()) == 0)
            return alName;
        // Kept before unlink, which may overwrite errno.
        alError = errno;
        ::unlink(alName.c_str());
    }
    LogFile::Instance().Write("Printer: the print cannot be named in " + amFolder + ": " + std::strerror(alError), "GUI");
    return std::string();
}

bool PdfPrinter::Start(bool axNewJob)
{
    if (IsPrinting())
    {
        // Without axNewJob a running job is simply carried on.
        if (!axNewJob)
            return true;
        End();
    }
    std::string alTemplate = amFolder + "/.TintWard-print-XXXXXX";
    // mkostemp writes the name it chose over the X characters, so alTemplate holds the real path
    // from here on.
    const int alFile = ::mkostemp(alTemplate.data(), O_CLOEXEC);
    if (alFile < 0)
    {
        LogFile::Instance().Write("Printer: no file can be made in " + amFolder + ": " + std::strerror(errno), "GUI");
        return false;
    }
    ::close(alFile);
    SetOutputFile(alTemplate);
    if (!StartJob("TintWard"))
    {
        ::unlink(alTemplate.c_str());
        return false;
    }
    amTemporary = alTemplate;
    // StartJob has already opened the first page, so only its bands and position are still to be
    // set.
    BeginPage();
    return true;
}

void PdfPrinter::BeginPage()
{
    // Fixed for the whole page: a band switched on or off halfway takes effect on the next page,
    // and maxCurPos keeps matching what was drawn.
    amHeadLineOnPage = amHeadLine && amHeaderType != THHF_NONE;
    amFootNoteOnPage = amFootNote && amFooterType != THHF_NONE;
    if (amHeadLineOnPage)
        DrawHeadLine();
    if (amFootNoteOnPage)
        DrawFootNote();
    // Below a head line the text starts at 50 + 30 = 80, that is 8 mm down.
    amPos = Point(0, amHeadLineOnPage ? cgBand + cgGap : 0);
}

void PdfPrinter::NewPage()
{
    if (!IsPrinting())
        return;
    EndPage();
    // Must come before BeginPage, as it raises the page count that the foot note prints.
    StartPage();
    BeginPage();
}

bool PdfPrinter::End()
{
    if (!IsPrinting())
        return false;
    const bool alWhole = EndJob();
    // Empty when the file is not whole or finds no name; both cases remove the temporary file
    // below.
    amDocument = alWhole ? PlaceFile() : std::string();
    if (amDocument.empty())
    {
        ::unlink(amTemporary.c_str());
        LogFile::Instance().Write("Printer: the print job was not printed; nothing of it is left in " + amFolder, "GUI");
    }
    amTemporary.clear();
    return !amDocument.empty();
}

Point PdfPrinter::maxCurPos()
{
    // GetOutputSize answers in the current map mode, so it is switched for the call and put back.
    MapMode alMapMode = ChangeMapMode(MapMode(MAP_10TH_MM));
    Size alPage = GetOutputSize();
    ChangeMapMode(alMapMode);
    // On a page 2670 high with a foot note, the last usable position is 2670 - 1 - 80 = 2589.
    long alBottom = alPage.Height() - 1 - (amFootNoteOnPage ? cgBand + cgGap : 0);
    return Point(alPage.Width() - 1, alBottom);
}

int PdfPrinter::GetColorCount()
{
    // The qualifier is needed: without it the method would call itself.
    return int(Printer::GetColorCount());
}

void PdfPrinter::Titel()
{
    ChangeFont(cgTitleFont);
}

void PdfPrinter::SubTitel()
{
    ChangeFont(cgSubTitleFont);
}

void PdfPrinter::Normal()
{
    ChangeFont(cgNormalFont);
}

void PdfPrinter::WriteString(const String& rxText, long axColumn)
{
    MapMode alMapMode = ChangeMapMode(MapMode(MAP_10TH_MM));
    // Leaves amPos alone, so several columns can be written on one line before WriteLn moves on.
    DrawText(Point(amPos.X() + axColumn, amPos.Y()), rxText);
    ChangeMapMode(alMapMode);
}

void PdfPrinter::WriteLn(int axLines)
{
    MapMode alMapMode = ChangeMapMode(MapMode(MAP_10TH_MM));
    // The height is that of the font set now, so changing the font before or after WriteLn alters
    // the spacing.
    long alLineHeight = GetTextHeight();
    ChangeMapMode(alMapMode);
    // Zero or fewer lines only return to the left edge.
    amPos = Point(0, amPos.Y() + alLineHeight * (axLines > 0 ? axLines : 0));
    if (IsPrinting() && amPos.Y() + alLineHeight > maxCurPos().Y())
        NewPage();
}

void PdfPrinter::DrawHeadLine()
{
    // Comes first because the text width below depends on the band's font and map mode.
    SavedState alSaved(*this);
    long alRight = GetOutputSize().Width() - 1;
    String alDate = DateText();
    DrawText(Point(0, 0), "TintWard");
    DrawText(Point(alRight - GetTextWidth(alDate), 0), alDate);
    DrawLine(Point(0, cgBand), Point(alRight, cgBand));
}

void PdfPrinter::DrawFootNote()
{
    SavedState alSaved(*this);
    Size alPage = GetOutputSize();
    long alTop = alPage.Height() - cgBand;
    String alNumber(GetPageCount());
    DrawLine(Point(0, alTop), Point(alPage.Width() - 1, alTop));
    // Centred: a number 40 wide on a page 1800 wide starts at 880.
    DrawText(Point((alPage.Width() - GetTextWidth(alNumber)) / 2, alTop + 10), alNumber);
}
