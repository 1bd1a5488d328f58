/*
 * Prints the head of a report page: job, customer, measuring condition, series, tolerance, samples
 * and status, followed by a frame for the content. The constructor turns the domain objects into
 * texts, each with a flag that says whether it exists. Show then measures captions for a common
 * indent, writes the flagged lines, and draws the frame in the space left. The texts are fixed at
 * construction, so later changes to the job or series do not reach the header.
 */
#include "views/base/WinHeader.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/OutputDevice.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/UserConfig.h"
#include "views/base/DateTimeText.h"
#include "views/base/PrintFrame.h"

#include <stdexcept>

namespace
{
// Shared by the whole program. The constructor reads it while building the tolerance text, so a
// change affects headers made afterwards.
bool gmChinese = false;

String TwoDecimals(double axValue)
{
    return String(NumberText::Decimals(axValue, 2));
}

// "label ±v" when the plus and minus limits agree, else "label +v; -w".
String Component(const CXFTolerance& rxTolerance, const char* pxLabel, unsigned short axIndex, const String& rxSign)
{
    const float alPlus = rxTolerance[axIndex];
    const float alMinus = rxTolerance[axIndex + 3];
    // The limits are compared exactly, not as printed: 0.501 and 0.502 differ and give "+0.50;
    // -0.50".
    if (alPlus == alMinus)
        return String(pxLabel) + rxSign + TwoDecimals(alPlus);
    return String(pxLabel) + String("+") + TwoDecimals(alPlus) + String("; -") + TwoDecimals(alMinus);
}

// Reads values 0 to 5 of the tolerance: each of the three labels takes its plus limit at its own
// index and its minus limit three further on.
String Components(const CXFTolerance& rxTolerance, const char* pxHead, const char* const pxLabels[3], const String& rxSign)
{
    const String alT0 = TextSegment(String("ToleranzInfo"))[0];
    String alText = String(pxHead) + alT0;
    for (unsigned short alI = 0; alI < 3; ++alI)
    {
        if (alI > 0)
            alText += " / ";
        alText += Component(rxTolerance, pxLabels[alI], alI, rxSign);
    }
    return alText;
}

String Value(const CXFTolerance& rxTolerance, unsigned short axIndex)
{
    return TwoDecimals(rxTolerance[axIndex]);
}

// Runs while the base class is being initialised, so an unsuitable device throws before any header
// exists. Show relies on this when it dereferences GetPrinter without a check.
OutputDevice& DeviceOf(OutputDevice* pxDevice)
{
    if (!pxDevice || !dynamic_cast<MyPrinter*>(pxDevice))
        throw std::logic_error("WinHeader needs the program's printer");
    return *pxDevice;
}

// These kinds get the extra substrate line; the two tests also decide which configuration entry it
// is read from.
bool IsDyeStrengthKind(uint32_t axKind) { return axKind == 7 || axKind == 26; }
bool IsDensityKind(uint32_t axKind) { return axKind == 8 || axKind == 27; }
} // namespace

bool IsChineseLanguage() { return gmChinese; }
void SetChineseLanguage(bool axChinese) { gmChinese = axChinese; }

// Builds the text from the mode's own reading of the values. Mode 3 with values 1.5, 2 and 1 gives
// "CMC 2.00 : 1.00 / cf = 1.50". An unknown mode leaves this part empty, though the check factor
// can still follow.
String MakeToleranceText(const CXFTolerance& rxTolerance, float axCheckFactor, bool axChinese)
{
    static const char* const cgLab[3] = {" dL* = ", " da* = ", " db* = "};
    static const char* const cgQv[3] = {" dLqv = ", " dAqv = ", " dBqv = "};
    static const char* const cgLch[3] = {" dL = ", " dC = ", " dH = "};
    static const char* const cgLchQv[3] = {" dLqv = ", " dCqv = ", " dHqv = "};
    const String alSign = axChinese ? String("+/-") : String("\u00B1");
    const TextSegment alTexts(String("ToleranzInfo"));
    const CXFTolerance& t = rxTolerance;
    String alText;
    switch (rxTolerance.GetToleranceModus())
    {
    case 0: alText = String("CIELAB / ") + alTexts[0] + String(" dE* = ") + Value(t, 0); break;
    case 1: alText = Components(t, "CIELAB / ", cgLab, alSign); break;
    case 2: alText = String("FMCII / ") + alTexts[0] + String(" dE = ") + Value(t, 0); break;
    case 3: alText = String("CMC ") + Value(t, 1) + String(" : ") + Value(t, 2) + String(" / cf = ") + Value(t, 0); break;
    case 4: alText = Components(t, "LABqv / ", cgQv, alSign); break;
    case 5: alText = String("dEqv = ") + Value(t, 0); break;
    case 6:
        alText = String("dE* 94 (") + Value(t, 1) + String(":") + Value(t, 2) + String(":") + Value(t, 3) + String(")= ") +
                 Value(t, 0);
        break;
    case 7: alText = String("dD = ") + alSign + Value(t, 4); break;
    case 8: alText = Components(t, "LCH / ", cgLch, alSign); break;
    case 9: alText = Components(t, "LCHqv / ", cgLchQv, alSign); break;
    case 10:
        alText = String("dE 2000 (") + Value(t, 1) + String(":") + Value(t, 2) + String(":") + Value(t, 3) +
                 String(")= ") + Value(t, 0);
        break;
    default: break;
    }
    // A check factor of 1 or less adds nothing; 1.25 adds the second text and "1.25".
    if (axCheckFactor > 1.0f)
        alText += String(" / ") + alTexts[1] + String(" = ") + TwoDecimals(axCheckFactor);
    return alText;
}

// Each of the three objects may be null. The blocks that depend on a missing one keep their
// default state, and the printer is the one argument that must be present.
WinHeader::WinHeader(OutputDevice* pxDevice, const boost::shared_ptr<AuftragId>& rxJobId,
                     const boost::shared_ptr<Auftrag>& rxJob, const boost::shared_ptr<Serie>& rxSerie)
    : Wout(&DeviceOf(pxDevice), 1.0), amCaptions(String("WinHeader")), amToleranceTexts(String("ToleranzInfo")),
      amSampleCountTexts(String("TotSplInfo")), amCurrentSampleTexts(String("AktSplInfo")),
      amStatusTexts(String("StatInfo"))
{
    if (rxJobId)
    {
        if (boost::shared_ptr<Kunde> plCustomer = rxJobId->GetKunde())
            amCustomer = {plCustomer->GetBezeichnung(), true};
        amJob = {rxJobId->GetBezeichnung(), true};
    }
    if (!rxJob)
        return;
    amCondition = {rxJob->MakeMeasuringCondition().GetText(), true};
    // A series is needed besides the job's own series for its blocks.
    if (!rxSerie)
        return;
    const float alCheckFactor = rxJob->GetEinstellung().GetCheckFactor();
    // Series name and tolerance depend on the job having series, while the sample and status
    // blocks depend on this series being showable. Either group can therefore appear without the
    // other.
    if (rxJob->HasSeries())
    {
        amSerie = {rxSerie->GetBezeichnung(), true};
        amReference = {rxSerie->GetBezeichnung(), true};
        amTolerance = {MakeToleranceText(rxSerie->GetToleranz(), alCheckFactor, IsChineseLanguage()), true};
    }
    if (rxJob->IsSerieShowable(rxSerie))
    {
        amSampleCount = {String(rxSerie->GetNrOfSamples()), true};
        // The stored position counts from 0 and the printed one from 1.
        amCurrentSample = {String(rxSerie->GetCurSamplePos() + 1), true};
        boost::shared_ptr<Sample> plSample;
        // Success is a return of 0, and the pointer is checked as well. Otherwise name, date and
        // time stay empty while the position is still printed.
        if (rxSerie->GetCurSample(plSample) == 0 && plSample)
        {
            amSampleName = plSample->GetBezeichnung();
            const PtDate& rlDate = plSample->GetDate();
            const PtTime& rlTime = plSample->GetTime();
            amSampleDate = FormatLongDate(Date(rlDate.GetDay(), rlDate.GetMonth(), rlDate.GetYear()));
            amSampleTime = FormatLongTime(Time(rlTime.GetHour(), rlTime.GetMin(), rlTime.GetSec()));
        }
        // Text 1 stands for outside the limits, 2 for within the inner limit and 3 for between
        // inner and outer. With a check factor of 1 the outer limit is not consulted. Text 0 is
        // the line's caption, written by ShowSimple.
        int alStatus = 1;
        if (rxSerie->IsWithinInnerLimit())
            alStatus = 2;
        else if (alCheckFactor != 1.0f && rxSerie->IsWithinOuterLimit())
            alStatus = 3;
        amStatus = {amStatusTexts[alStatus], true};
    }
}

WinHeader::~WinHeader() = default;

MyPrinter* WinHeader::GetPrinter() const
{
    return dynamic_cast<MyPrinter*>(GetOutputDevice());
}

void WinHeader::Show(uint32_t axDisplayKind)
{
    OutputDevice& rlDevice = *GetOutputDevice();
    MyPrinter& rlPrinter = *GetPrinter();
    MapMode alMapMode = rlDevice.GetMapMode();
    // A copy with just the unit changed, so the device's origin and scale stay as they were; the
    // original mode is set again at the end.
    MapMode alHeaderMode = alMapMode;
    alHeaderMode.ChangeMapUnit(MAP_10TH_MM);
    rlDevice.ChangeMapMode(alHeaderMode);

    const Rectangle alPage(rlPrinter.curPos(), rlPrinter.maxCurPos());
    SetLeftMargin(alPage.Left());
    SetRightMargin(alPage.Right());
    SetPos(alPage.TopLeft());
    LogFile::Instance().Write("Rectangle: " + std::to_string(alPage.Left()) + ", " + std::to_string(alPage.Top()) +
                              ", " + std::to_string(alPage.Right()) + ", " + std::to_string(alPage.Bottom()));
    rlPrinter.Normal();

    // The widest caption of what is printed decides the indent.
    long alTabX = 0;
    LogFile::Instance().Write("WinHeader - Show - TabX: 0");
    auto Measure = [&](const String& rxCaption) {
        alTabX = std::max(alTabX, rlDevice.GetTextWidth(rxCaption));
        LogFile::Instance().Write("WinHeader - Show - KeyText: " + rxCaption.ToStdString() +
                                  ", TabX: " + std::to_string(alTabX));
    };
    // Pairs each block with its caption's index in the "WinHeader" texts. The lines are later
    // written with captions from their own text segments, so a caption that is longer there is not
    // allowed for in the indent.
    const std::pair<const Block*, int> alCaptions[] = {{&amCustomer, 0},  {&amJob, 1},           {&amSerie, 7},
                                                        {&amReference, 2}, {&amTolerance, 6},     {&amCurrentSample, 3},
                                                        {&amCondition, 4}, {&amStatus, 5},        {&amSampleCount, 8}};
    for (const auto& [plBlock, alText] : alCaptions)
        if (plBlock->amValid)
            Measure(amCaptions[alText]);
    // The substrate line has no block, so its caption is measured separately, under the same
    // condition that ShowSubstrate uses.
    if (IsDyeStrengthKind(axDisplayKind) || IsDensityKind(axDisplayKind))
        Measure(TextSegment(String("ProgrammEinstellungen"))[15]);
    // A left edge of 200 and a widest caption of 350 put the values at 580; the 30 is the gap
    // between the columns.
    SetIndent(alPage.Left() + alTabX + 30);

    ShowSimple(amJob, "JobInfo");
    ShowSimple(amCustomer, "ClientInfo");
    ShowSimple(amCondition, "MeasInfo");
    ShowSimple(amSerie, "SerieInfo");
    ShowTolerance();
    ShowSampleCount();
    ShowCurrentSample();
    ShowSimple(amStatus, "StatInfo");
    NewLine();
    ShowSubstrate(axDisplayKind);

    // The frame starts at the position the last line left behind, so all header lines must be
    // written before this.
    const Rectangle alArea(Point(alPage.Left(), GetPos().Y()), rlPrinter.maxCurPos());
    PrintFrame alFrame(&rlPrinter, alArea, amAspect, amTitle);
    alFrame.Draw();
    // Both rectangles are taken after the frame is drawn, so they describe this page once Show has
    // run.
    amPictureRect = alFrame.GetContentRectLogic();
    amContentRect = alFrame.GetContentRect();
    rlDevice.ChangeMapMode(alMapMode);
}

// Writes caption, value and line break. A block without a value takes up no line, so the following
// ones move up.
void WinHeader::ShowSimple(const Block& rxBlock, const char* pxSegment)
{
    if (!rxBlock.amValid)
        return;
    LogFile::Instance().Write(pxSegment);
    Write(TextSegment(String(pxSegment))[0], 2, 0);
    Write(rxBlock.amValue, 1, 0);
    NewLine();
}

void WinHeader::ShowTolerance()
{
    if (!amTolerance.amValid)
        return;
    LogFile::Instance().Write("ToleranzInfo");
    // The caption is text 2 here, because texts 0 and 1 of this segment are used inside the value
    // by MakeToleranceText. That is why ShowSimple, which takes text 0, does not serve.
    Write(amToleranceTexts[2], 2, 0);
    Write(amTolerance.amValue, 1, 0);
    NewLine();
}

void WinHeader::ShowSampleCount()
{
    if (!amSampleCount.amValid)
        return;
    LogFile::Instance().Write("TotSplInfo");
    Write(amSampleCountTexts[0], 2, 0);
    // A second text stands between the caption and the number, which ShowSimple has no place for.
    Write(amSampleCountTexts[1], 1, 0);
    Write(amSampleCount.amValue, 0, 0);
    NewLine();
}

void WinHeader::ShowCurrentSample()
{
    if (!amCurrentSample.amValid)
        return;
    LogFile::Instance().Write("AktSplInfo");
    Write(amCurrentSampleTexts[0], 2, 0);
    Write(amCurrentSampleTexts[1], 1, 0);
    Write(amCurrentSample.amValue, 0, 0);
    // Without a current sample the name, date and time are empty.
    Write(" / ", 0, 0);
    // Name and its separator are left out together when there is no name; the labels for date and
    // time are written even if their values are empty.
    if (amSampleName.Len() > 0)
    {
        Write(amCurrentSampleTexts[2], 0, 0);
        Write(amSampleName, 0, 0);
        Write(" / ", 0, 0);
    }
    Write(amCurrentSampleTexts[3], 0, 0);
    Write(amSampleDate, 0, 0);
    Write(" / ", 0, 0);
    Write(amCurrentSampleTexts[4], 0, 0);
    Write(amSampleTime, 0, 0);
    NewLine();
}

void WinHeader::ShowSubstrate(uint32_t axDisplayKind)
{
    const bool alDye = IsDyeStrengthKind(axDisplayKind);
    if (!alDye && !IsDensityKind(axDisplayKind))
        return;
    Write(TextSegment(String("ProgrammEinstellungen"))[15], 2, 0);
    // Read from the user configuration when printing, from the entry for dye strength or density.
    // A missing key counts as "0", and any number other than 1 selects the second text.
    const String alSubstrate =
        UserConfig::Instance()->ReadKey(String(alDye ? "DyeStrength" : "Density"), String("Substrate"), String("0"));
    Write(alSubstrate.ToLong() == 1 ? TextSegment(String("AuftragAendernWin"))[27] : TextSegment(String("DSWinText"))[9],
          1, 0);
    NewLine();
}
