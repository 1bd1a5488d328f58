// The job editor's series list: lines, header, selection, the detail area
// below the lists, unique names, moving a line and dragging one out as text.

#include "dialogs/AuftragAendernWin.h"

#include "dialogs/TolSetVisual.h"
#include "domain/Auftrag.h"
#include "platform/colour/ColorVector.h"
#include "platform/colour/DensityVector.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/GString.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/TransparentBitmap.h"

#include <sstream>

namespace
{
constexpr uint16_t NAME_WIDTH = 20;
constexpr uint16_t HEADER_NAME_WIDTH = 24;
// Shared by the header titles and the values of an entry, so both advance by the same seven
// characters per column.
constexpr uint16_t COLUMN_WIDTH = 7;
constexpr long HEADER_SPACER_PIXELS = 24;
constexpr int DENSITY_MODE = 7;
// The record format of a series dragged out as text.
constexpr int DRAG_TEXT_VERSION = 3;

// Without an instrument library the answer is CIELab, so the header and the entries fall back to
// the same system.
int ColorSystem()
{
    const SPMLib* plLib = SPMLib::Instance();
    return plLib ? plLib->GetColorSystem() : SPMLib::CIELab;
}

// The value with the decimals given, padded with blanks in front to the width.
String Number(double axValue, uint16_t axWidth, int axDecimals)
{
    // A text already as wide as the field is returned whole, never cut, so a long value pushes the
    // rest of the line to the right. With width 7 and two decimals, 5.25 gets three blanks in
    // front.
    String alText = GString(axValue, axDecimals);
    if (alText.Len() < axWidth)
    {
        String alPadded;
        alPadded.Expand(uint16_t(axWidth - alText.Len()));
        alText = alPadded + alText;
    }
    return alText;
}

// The three axis values and three negated lower values, one blank apart.
String SixValues(const char* pxTitle, const CXFTolerance& rxTolerance)
{
    String alText(pxTitle);
    for (uint16_t i = 0; i < 6; ++i)
    {
        if (i > 0)
            alText += " ";
        // Entries 3 to 5 hold the lower limits and change sign for display: a stored -1.5 appears
        // as 1.5.
        alText += Number(i < 3 ? rxTolerance[i] : -rxTolerance[i], 3, 1);
    }
    return alText;
}

// Modes with a single limit read entry 0, except density, which reads entry 4. An unknown mode
// gives an empty text.
String ToleranceText(const CXFTolerance& rxTolerance)
{
    switch (int(rxTolerance.GetToleranceModus()))
    {
    case 0: return String("CIELAB dE*  ") + Number(rxTolerance[0], 6, 2);
    case 1: return SixValues("dLab* ", rxTolerance);
    case 2: return String("FMCII dE    ") + Number(rxTolerance[0], 6, 2);
    // Entries 1 and 2 form the ratio and entry 0 is the limit: 1.5, 2 and 1 give "CMC 2.00:1.00
    // dE   1.50".
    case 3:
        return String("CMC ") + GString(rxTolerance[1], 2) + ":" + GString(rxTolerance[2], 2) + "  dE " +
               Number(rxTolerance[0], 6, 2);
    case 4: return SixValues("dLABqv ", rxTolerance);
    case 5: return String("LABqv dE    ") + Number(rxTolerance[0], 6, 2);
    case 6: return String("dE* 94      ") + Number(rxTolerance[0], 6, 2);
    case 7: return String("dD          ") + Number(rxTolerance[4], 5, 2);
    case 8: return SixValues("dLCH ", rxTolerance);
    case 9: return SixValues("dLCHqv ", rxTolerance);
    case 10: return String("dE 2000     ") + Number(rxTolerance[0], 6, 2);
    default: return String();
    }
}

// The values in the instrument's colour system.
ColorVector InColorSystem(const LABVector& rxLab, int axSystem)
{
    switch (axSystem)
    {
    case SPMLib::CIELCh: return LChVector(rxLab);
    case 4: return XYZVector(rxLab);
    // LABqv is reached in two steps, through LCHqv.
    case SPMLib::LABqv: return LABqvVector(LCHqvVector(rxLab));
    case SPMLib::LCHqv: return LCHqvVector(rxLab);
    default: return rxLab;
    }
}
} // namespace

String AuftragAendernWin::MakeColumnHeader() const
{
    String alHeader = amTexts[29];
    alHeader.Expand(HEADER_NAME_WIDTH);
    String alSpacer(" ");
    // The gap is measured in pixels, so the number of blanks depends on the header's font: blanks
    // 5 pixels wide stop at five, with 25 pixels.
    while (amColumnHeader.GetTextSize(alSpacer).Width() < HEADER_SPACER_PIXELS)
        alSpacer += " ";
    alHeader += alSpacer;
    const char* const* plTitles;
    static const char* const clLch[] = {"L*", "C*", "h*"};
    static const char* const clXyz[] = {"X", "Y", "Z"};
    static const char* const clLabQv[] = {"Lqv", "Aqv", "Bqv"};
    static const char* const clLchQv[] = {"Lqv", "Cqv", "Hqv"};
    static const char* const clLab[] = {"L*", "a*", "b*"};
    // These cases must match those of InColorSystem, or the titles would name other values than
    // the entries show.
    switch (ColorSystem())
    {
    case SPMLib::CIELCh: plTitles = clLch; break;
    case 4: plTitles = clXyz; break;
    case SPMLib::LABqv: plTitles = clLabQv; break;
    case SPMLib::LCHqv: plTitles = clLchQv; break;
    default: plTitles = clLab; break;
    }
    for (int i = 0; i < 3; ++i)
    {
        String alTitle(plTitles[i]);
        alHeader += alTitle.Expand(COLUMN_WIDTH);
    }
    return alHeader + amTexts[4];
}

String AuftragAendernWin::GetEntryText(const SampleMitToleranz& rxSample, bool axWithTolerance) const
{
    String alName = rxSample.GetBezeichnung();
    // Expand fills up short names and Copy cuts long ones, so the values start at character 20 in
    // each entry.
    alName.Expand(NAME_WIDTH);
    String alText = alName.Copy(0, NAME_WIDTH);
    // Without a valid measurement the value columns are left out, and a tolerance text then
    // follows the name directly.
    if (rxSample.IsValid())
    {
        LABVector alLab;
        // With a job, its measuring condition decides the values, so the series in the list are
        // comparable; the sample's own condition serves only without a job.
        rxSample.GetLab(alLab, pmJob ? pmJob->MakeMeasuringCondition() : rxSample.GetMeasuringCondition());
        const ColorVector alValues = InColorSystem(alLab, ColorSystem());
        for (int i = 0; i < 3; ++i)
            alText += Number(alValues[i], COLUMN_WIDTH, 2);
    }
    if (axWithTolerance)
        alText += String("   ") + ToleranceText(rxSample.GetToleranz());
    return alText;
}

void AuftragAendernWin::InsertSeriesEntry(const boost::shared_ptr<Serie>& rxSerie, uint16_t axPos)
{
    if (!rxSerie)
        return;
    Bitmap alIcon;
    if (rxSerie->GetIcon(alIcon, 0))
    {
        alIcon = TransparentBitmap::Replace(alIcon, Point(0, 0), amSeriesList.GetBackgroundBrush().GetColor());
        amSeriesList.InsertEntry(GetEntryText(*rxSerie, true), alIcon, axPos);
    }
    else
        amSeriesList.InsertEntry(GetEntryText(*rxSerie, true), axPos);
}

void AuftragAendernWin::FillSeriesList()
{
    amSeriesList.Clear();
    if (!pmJob)
        return;
    // Remembered before the loop and selected again after it, so that filling the list leaves the
    // job's current series as it was.
    const boost::shared_ptr<Serie> plCurrent = pmJob->GetCurrentSerie();
    if (pmJob->HasSeries())
    {
        boost::shared_ptr<Serie> plSerie;
        // GetSerie returns 0 for as long as the index finds a series; any other result ends the
        // loop.
        for (int i = 0; pmJob->GetSerie(plSerie, i) == 0; ++i)
            InsertSeriesEntry(plSerie);
        pmJob->SelectSerie(plCurrent);
    }
    const int alPos = pmJob->GetCurrentSeriePos();
    // A position outside the list, such as a negative one, selects nothing.
    if (alPos >= 0 && alPos < amSeriesList.GetEntryCount())
        amSeriesList.SelectEntryPos(uint16_t(alPos), true);
}

void AuftragAendernWin::FillPaperWhiteList()
{
    amPaperWhiteList.Clear();
    if (!pmJob)
        return;
    const Serie& rlWhite = pmJob->GetPaperWhite();
    // Without a valid paper white the list holds one line of text in its place.
    if (!rlWhite.IsValid())
    {
        amPaperWhiteList.InsertEntry(amTexts[23]);
        return;
    }
    Bitmap alIcon;
    if (rlWhite.GetIcon(alIcon, 0))
        amPaperWhiteList.InsertEntry(GetEntryText(rlWhite, false), alIcon);
    else
        amPaperWhiteList.InsertEntry(GetEntryText(rlWhite, false));
}

// Besides serving the list, this is called by DragTextHdl and MoveSeriesHdl to make the job's
// current series follow the list's selection before they use it.
long AuftragAendernWin::SeriesSelectHdl(void*)
{
    if (pmJob)
    {
        const uint16_t alPos = amSeriesList.GetSelectEntryPos(0);
        // The list position serves as index into the job's series, so both must keep the same
        // order. With nothing selected the job keeps its current series, and the detail area is
        // still refreshed.
        if (alPos != LISTBOX_ENTRY_NOTFOUND && alPos < pmJob->GetNrOfSeries())
            pmJob->SelectSerie(pmJob->GetSeries()[alPos]);
    }
    ShowCurrentSeries();
    EnableControls();
    return 0;
}

void AuftragAendernWin::ShowCurrentSeries()
{
    if (!pmJob)
        return;
    boost::shared_ptr<Serie> plSerie;
    if (pmJob->GetCurrentSerieChecked(plSerie) == 0 && plSerie)
    {
        amToleranceLabel.Show();
        pmTolSetVisual->UpdateControls();
        pmTolSetVisual->SetData(plSerie->GetToleranz(), 0.0f);
        // The density channel is derived from the spectrum, so a series without one keeps the
        // channel untouched even in density mode.
        if (int(plSerie->GetToleranz().GetToleranceModus()) == DENSITY_MODE && plSerie->IsSpectrum())
        {
            const UserConfig* plConfig = UserConfig::Instance();
            const long alSubstrate =
                plConfig ? plConfig->ReadKey(String("Density"), String("Substrate"), String("0")).ToLong() : 0;
            const DensityVector alDensity(plSerie->GetSpectrum(), alSubstrate != 0);
            pmTolSetVisual->SetDensityChannel(alDensity.AutoFilter());
        }
        if (plSerie->IsValid())
        {
            // The series and the patch get the job's condition before the measurement is handed
            // over, so the patch shows it under the same condition as the list's values.
            const MeasuringCondition alCondition = pmJob->MakeMeasuringCondition();
            plSerie->SetMeasuringCondition(alCondition);
            pmColorPatch->SetMeasuringCondition(alCondition);
            pmColorPatch->SetMeasurement(*plSerie);
            pmColorPatch->Show();
            amSeriesName.SetText(plSerie->GetBezeichnung());
            amSeriesName.Show();
        }
        else
        {
            // A series without a measurement still shows its tolerance; only the patch and the
            // name disappear.
            pmColorPatch->Hide();
            amSeriesName.Hide();
        }
        return;
    }
    // With no current series the patch stays visible but empty, under the job's condition, while
    // the tolerance and the name are hidden.
    TPtMesswert alEmpty;
    alEmpty.SetMeasuringCondition(pmJob->MakeMeasuringCondition());
    pmColorPatch->SetMeasuringCondition(alEmpty.GetMeasuringCondition());
    pmColorPatch->ClearMeasurement();
    pmColorPatch->Show();
    amToleranceLabel.Hide();
    pmTolSetVisual->Hide();
    amSeriesName.Hide();
}

String AuftragAendernWin::MakeUniqueSeriesName(const String& rxBase, bool axSkipCurrent)
{
    if (!pmJob)
        return rxBase;
    const boost::shared_ptr<Serie> plCurrent = pmJob->GetCurrentSerie();
    String alResult = rxBase;
    int alNumber = 1;
    bool alClash = true;
    // A new candidate may equal a series already passed, so passes repeat until one finds no
    // clash. With t for text 5 and the series "Rot" and "Rot" t "1", base "Rot" clashes twice in
    // the first pass and becomes "Rot" t "2"; the second pass confirms it.
    while (alClash)
    {
        alClash = false;
        for (const boost::shared_ptr<Serie>& rlSerie : pmJob->GetSeries())
        {
            // Skipping the current series lets it keep its own name when it is the one being
            // named.
            if (!rlSerie || (axSkipCurrent && rlSerie == plCurrent))
                continue;
            if (rlSerie->GetBezeichnung() == alResult)
            {
                // The number is appended to the base, not to the last candidate, so suffixes do
                // not pile up.
                alResult = rxBase + amTexts[5] + String(alNumber);
                ++alNumber;
                alClash = true;
            }
        }
    }
    pmJob->SelectSerie(plCurrent);
    return alResult;
}

// The argument must point to a String. It is written only when the result is 1; on 0 it stays
// unchanged.
long AuftragAendernWin::DragTextHdl(void* pxText)
{
    SeriesSelectHdl(nullptr);
    boost::shared_ptr<Serie> plSerie;
    if (!pxText || !pmJob || pmJob->GetCurrentSerieChecked(plSerie) != 0 || !plSerie)
        return 0;
    std::stringstream alStream;
    {
        // The file is closed and released within this block, before the stream's text is read
        // below.
        const boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE, DRAG_TEXT_VERSION);
        plSerie->write(*plFile);
        plFile->Close();
    }
    *static_cast<String*>(pxText) = String(alStream.str());
    return 1;
}

long AuftragAendernWin::MoveSeriesHdl(void* pxEvent)
{
    SeriesSelectHdl(nullptr);
    if (!pmJob || !pxEvent)
        return 0;
    const DropEvent& rlEvent = *static_cast<const DropEvent*>(pxEvent);
    const int alTo = amSeriesList.GetDropEntryPos(rlEvent.GetPosPixel());
    // The selected entry is the one being moved; the event only supplies the target.
    const int alFrom = amSeriesList.GetSelectEntryPos(0);
    if (alFrom == LISTBOX_ENTRY_NOTFOUND)
        return 0;
    const int alPos = pmJob->MoveSerie(alFrom, alTo);
    // The move changes the job alone, so the list is rebuilt from it, which also selects the
    // current series at its new place.
    FillSeriesList();
    return alPos;
}
