/*
 * Shows the colours of a CxF file as a drop-down of palettes above a list of objects, or a message
 * in their place when there is nothing to show. SetFile reads the file into amPaletteEntries,
 * ShowPalette fills the list from one of them, and the selection getters lead list positions back
 * to measurements and tolerances. This works only while the rows of the list and the two vectors
 * of an entry keep the same order and length. An empty amError stands for a usable file
 * throughout.
 */
#include "platform/wizard/CxFDataView.h"

#include "platform/cxf/CXFReference.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/util/TextSegment.h"

#include <algorithm>
#include <exception>

namespace
{
constexpr long cgListHeight = 22;
constexpr long cgGap = 6;

// Texts of the segment "CxFDataView": 0 no colour, 1 not a CxF3 file, 2 not
// read, 3 the name of the palette of a file's objects.
String ViewText(int axIndex) { return TextSegment(String("CxFDataView"))[axIndex]; }
} // namespace

// Whether several objects can be selected is settled here by the kind of list; the other methods
// treat both kinds alike.
CxFDataView::CxFDataView(Window* pxParent, bool axMultiSelect)
    : pmPalettes(std::make_unique<ListBox>(pxParent, WB_DROPDOWN)),
      pmObjects(axMultiSelect ? std::make_unique<MultiListBox>(pxParent, WinBits(5))
                              : std::make_unique<ListBox>(pxParent, WinBits(5))),
      pmMessage(std::make_unique<FixedText>(pxParent))
{
    pmPalettes->SetSelectHdl(Link(this, &CxFDataView::PaletteHdl));
    pmObjects->SetSelectHdl(Link(this, &CxFDataView::ObjectHdl));
}

// Defined here, where the control classes are complete, as deleting them through unique_ptr
// requires.
CxFDataView::~CxFDataView() = default;

void CxFDataView::SetPosSizePixel(const Point& rxPos, const Size& rxSize)
{
    amPos = rxPos;
    amSize = rxSize;
    Layout();
}

void CxFDataView::Layout()
{
    const long alWidth = amSize.Width();
    pmPalettes->SetPosSizePixel(amPos, Size(alWidth, cgListHeight));
    const Point alBelow(amPos.X(), amPos.Y() + cgListHeight + cgGap);
    // A height of 100 leaves 100 - 22 - 6 = 72 for the list; below 28 it stays at 0 instead of
    // going negative.
    const Size alRest(alWidth, std::max(0L, amSize.Height() - cgListHeight - cgGap));
    pmObjects->SetPosSizePixel(alBelow, alRest);
    // The message may cover the whole area, since it is never shown together with the lists.
    pmMessage->SetPosSizePixel(amPos, Size(alWidth, std::max(0L, amSize.Height())));
}

bool CxFDataView::SetFile(const std::string& rxPath)
{
    // The previous file's entries go first, so a failed load cannot leave old colours on show.
    amPaletteEntries.clear();
    amCurrent = 0;
    amError = String();
    pmDocument = CxF3::CreateCxF();
    try
    {
        // A load can fail in two ways: an answer of false gets a fixed text, an exception gets its
        // own message added.
        if (!pmDocument->LoadCxF(rxPath))
            amError = ViewText(1);
    }
    catch (const std::exception& rlError)
    {
        amError = ViewText(2) + String(rlError.what());
    }
    if (amError.IsEmpty())
    {
        // Serves the named palettes and, further down, the list of all objects alike.
        const auto lEntry = [this](const std::string& rxName, const auto& rxObjects) {
            PaletteEntry alEntry{rxName, {}, {}};
            for (const auto& rlObject : rxObjects)
            {
                const TPtMesswert alValue =
                    CXFTPtMesswert(rlObject, pmDocument, ValueFilterTypeDummy).GetMeasurement();
                // Spectra are always taken, Lab values only when allowed. A skipped object enters
                // neither vector, so both stay in step.
                if (!alValue.IsSpectrum() && !(amAllowLab && alValue.IsLab()))
                    continue;
                alEntry.amMeasurements.push_back(alValue);
                // The default fills in for an object without tolerances, because every measurement
                // needs a partner at the same position.
                alEntry.amTolerances.push_back(rlObject->GetTolerances().empty() ? CXFReference::GetDefaultTolerance()
                                                                                  : rlObject->GetTolerance());
            }
            return alEntry;
        };
        // A named palette is kept even if none of its objects passes the filter. The entry made
        // from all objects below is added only when it holds a colour.
        for (const CxF3::Palette& rlPalette : pmDocument->GetPalettes())
            amPaletteEntries.push_back(lEntry(rlPalette.first, rlPalette.second));
        // A plain CxF3 file names no palette: the colours among its objects are one.
        if (amPaletteEntries.empty())
            if (PaletteEntry alAll = lEntry(ViewText(3).ToStdString(), pmDocument->GetObjects());
                !alAll.amMeasurements.empty())
                amPaletteEntries.push_back(std::move(alAll));
        if (amPaletteEntries.empty())
            amError = ViewText(0);
    }
    pmPalettes->Clear();
    for (const PaletteEntry& rlEntry : amPaletteEntries)
        pmPalettes->InsertEntry(String(rlEntry.amName));
    pmMessage->SetText(amError);
    // Also called when there are no entries: index 0 is then out of range and the object list is
    // just emptied.
    ShowPalette(0);
    // Switches between lists and message to suit the new file; a hidden view stays hidden.
    if (amVisible)
        Show();
    return amError.IsEmpty();
}

std::vector<std::string> CxFDataView::GetPalettes() const
{
    std::vector<std::string> alNames;
    for (const PaletteEntry& rlEntry : amPaletteEntries)
        alNames.push_back(rlEntry.amName);
    return alNames;
}

void CxFDataView::SetDefaultPalette(const std::string& rxName)
{
    const auto alFound = std::find_if(amPaletteEntries.begin(), amPaletteEntries.end(),
                                      [&rxName](const PaletteEntry& rlEntry) { return rlEntry.amName == rxName; });
    // An unknown name leaves the current palette as it is; of several equal names the first is
    // taken.
    if (alFound != amPaletteEntries.end())
        ShowPalette(std::size_t(alFound - amPaletteEntries.begin()));
}

std::string CxFDataView::GetCurrentPalette() const
{
    return amCurrent < amPaletteEntries.size() ? amPaletteEntries[amCurrent].amName : std::string();
}

void CxFDataView::ShowPalette(std::size_t axIndex)
{
    // Has to be asked before Clear empties the list. The handler is called only at the end, when
    // the new palette is in place and the getters answer for it.
    const bool alHadSelection = pmObjects->GetSelectEntryCount() > 0;
    amCurrent = axIndex;
    pmObjects->Clear();
    if (axIndex < amPaletteEntries.size())
    {
        // Keeps the drop-down in step when the change comes from SetFile or SetDefaultPalette.
        pmPalettes->SelectEntryPos(uint16_t(axIndex));
        for (const TPtMesswert& rlValue : amPaletteEntries[axIndex].amMeasurements)
            pmObjects->InsertEntry(rlValue.GetBezeichnung());
    }
    if (alHadSelection)
        amSelectHdl.Call(this);
}

void CxFDataView::Show()
{
    amVisible = true;
    const bool alRead = amError.IsEmpty();
    pmPalettes->SetVisible(alRead);
    pmObjects->SetVisible(alRead);
    pmMessage->SetVisible(!alRead);
}

void CxFDataView::Hide()
{
    amVisible = false;
    pmPalettes->Hide();
    pmObjects->Hide();
    pmMessage->Hide();
}

std::vector<std::size_t> CxFDataView::SelectedPositions() const
{
    std::vector<std::size_t> alPositions;
    // The getters below use amCurrent unchecked; with no positions answered here they never reach
    // that index.
    if (amCurrent >= amPaletteEntries.size())
        return alPositions;
    for (uint16_t i = 0; i < pmObjects->GetSelectEntryCount(); ++i)
    {
        const uint16_t alPos = pmObjects->GetSelectEntryPos(i);
        // A position without a measurement is dropped, which keeps the lookups in both getters in
        // range.
        if (alPos < amPaletteEntries[amCurrent].amMeasurements.size())
            alPositions.push_back(alPos);
    }
    return alPositions;
}

std::vector<TPtMesswert> CxFDataView::GetSelectedMeasurements() const
{
    std::vector<TPtMesswert> alSelected;
    for (std::size_t alPos : SelectedPositions())
        alSelected.push_back(amPaletteEntries[amCurrent].amMeasurements[alPos]);
    return alSelected;
}

std::vector<CXFTolerance> CxFDataView::GetSelectedTolerances() const
{
    std::vector<CXFTolerance> alSelected;
    // Uses the same positions as GetSelectedMeasurements, so the nth tolerance belongs to the nth
    // measurement there.
    for (std::size_t alPos : SelectedPositions())
        alSelected.push_back(amPaletteEntries[amCurrent].amTolerances[alPos]);
    return alSelected;
}

long CxFDataView::PaletteHdl(void*)
{
    const uint16_t alPos = pmPalettes->GetSelectEntryPos();
    // With no entry selected the palette on show stays.
    if (alPos != LISTBOX_ENTRY_NOTFOUND)
        ShowPalette(alPos);
    return 0;
}

long CxFDataView::ObjectHdl(void*)
{
    // The handler receives the view itself and can ask it for the selection.
    amSelectHdl.Call(this);
    return 0;
}
