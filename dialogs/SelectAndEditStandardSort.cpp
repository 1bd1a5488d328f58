// The standards card index's sort by colour difference and its entries.

#include "dialogs/SelectAndEditStandard.h"

#include "dialogs/StandardDBModel.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/NumberText.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/ColorVector.h"
#include "platform/colour/DeltaEFormula.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/TextSegment.h"

#include <algorithm>

namespace
{
constexpr uint16_t NAME_COLUMN = 50;
// Sort positions 0 and 1 are plain sorts left to the base class. From 2 on a position stands for a
// formula: 2 is amFormulas[0], 3 is amFormulas[1].
constexpr int FIRST_FORMULA_POS = 2;
constexpr size_t DIFFERENCE_WIDTH = 6;
const Size PATCH_SIZE(24, 12);

// Gives null both for an object that is no measured value and for an invalid one, so callers treat
// the two alike.
const TPtMesswert* AsValidValue(const objectId& rxObject)
{
    const auto* plValue = dynamic_cast<const TPtMesswert*>(&rxObject);
    return plValue && plValue->IsValid() ? plValue : nullptr;
}

// Pads on the left so that the numbers line up in the list: "3.50" gets two blanks. A text of six
// or more characters stays whole, and the size test keeps the unsigned subtraction from wrapping.
std::string DifferenceText(float axDifference)
{
    std::string alNumber = NumberText::Decimals(axDifference, 2);
    if (alNumber.size() < DIFFERENCE_WIDTH)
        alNumber.insert(0, DIFFERENCE_WIDTH - alNumber.size(), ' ');
    return alNumber;
}
} // namespace

int SelectAndEditStandard::GetCurrentFormula() const
{
    const uint16_t alPos = const_cast<SelectAndEditStandard*>(this)->GetSortListBox().GetSelectEntryPos(0);
    // The tests run in this order so that the subtraction is reached only from position 2 on; a
    // lower one would turn into a huge size_t. With three formulas, positions 2 to 4 are used and
    // 5 falls back to the first, or to DE_CIELAB when there is none.
    if (alPos == LISTBOX_ENTRY_NOTFOUND || alPos < FIRST_FORMULA_POS ||
        size_t(alPos - FIRST_FORMULA_POS) >= amFormulas.size())
        return amFormulas.empty() ? DE_CIELAB : amFormulas.front();
    return amFormulas[alPos - FIRST_FORMULA_POS];
}

void SelectAndEditStandard::FillSortListBox()
{
    ListBox& rlSort = GetSortListBox();
    // Remembered because Clear drops the entries; the position is selected again at the end.
    const uint16_t alSelected = rlSort.GetSelectEntryPos(0);
    rlSort.Clear();
    SelectObjectsModelDialog::FillSortListBox();
    const TextSegment alTexts("SelectAndEditStandard");
    // Tops the list up to two entries, whatever the base class inserted: after none it adds texts
    // 13 and 14, after one only 14. The formulas must start at position 2.
    while (rlSort.GetEntryCount() < FIRST_FORMULA_POS)
        rlSort.InsertEntry(alTexts[13 + rlSort.GetEntryCount()]);
    // Each formula entry shows the reference's colour, so the box has to be refilled whenever
    // amReference changes.
    const Bitmap alPatch = DeltaEFormulas::SpectrumToBitmap(amReference, PATCH_SIZE);
    for (int alFormula : amFormulas)
        rlSort.InsertEntry(DeltaEFormulas::GetDeltaEString(alFormula), alPatch);
    rlSort.SelectEntryPos(alSelected == LISTBOX_ENTRY_NOTFOUND ? 0 : alSelected);
}

long SelectAndEditStandard::SortSelectHdl(ListBox* pxList)
{
    const uint16_t alPos = pxList->GetSelectEntryPos(0);
    if (alPos == LISTBOX_ENTRY_NOTFOUND)
        return 0;
    if (alPos >= FIRST_FORMULA_POS)
    {
        TPtMesswert alValue(amReference);
        // Without an installed measurer the sort goes on with the present reference. A declined
        // measurement leaves the reference and the order of the shown objects as they are.
        if (Measurer() && !Measurer()(RegisterTopWindow::GetActiveTopWindow(), alValue))
            return 0;
        if (alValue.IsSpectrum())
            amReference = alValue.GetSpectrum();
        FillSortListBox();
        pxList->SelectEntryPos(alPos);
    }
    Sort(alPos);
    // The qualified call goes past the override in SelectObjectsModelDialog, which would query the
    // model and sort a second time.
    SelectObjects::Refresh(false);
    return 0;
}

void SelectAndEditStandard::Sort(int axSortPos)
{
    if (axSortPos < FIRST_FORMULA_POS)
    {
        SelectObjectsModelDialog::Sort(axSortPos);
        return;
    }
    Objects alShown = GetShownObjects();
    // The formula comes from the sort box and not from axSortPos, so the box must already stand on
    // the position being sorted.
    SortByDifference(alShown, GetCurrentFormula(), amReference);
    SetShownObjects(alShown);
}

void SelectAndEditStandard::SortByDifference(Objects& rxObjects, int axFormula, const ReflectanceSpectrum& rxReference)
{
    const XYZVector alReference(rxReference);
    // Valid standards by their difference, stably; the others after them.
    // Each standard's XYZ is computed once.
    std::vector<std::pair<float, boost::shared_ptr<objectId>>> alValid;
    alValid.reserve(rxObjects.size());
    Objects alInvalid;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        if (const TPtMesswert* plValue = AsValidValue(*rlObject))
            alValid.emplace_back(DeltaEFormulas::GetDeltaE(axFormula, plValue->GetXYZ(), alReference), rlObject);
        else
            alInvalid.push_back(rlObject);
    }
    // Only the difference is compared; comparing whole pairs would order equal ones by pointer.
    // Differences 1.2, invalid, 0.4, 1.2 become 0.4, 1.2, 1.2, invalid, with the two 1.2 in their
    // former order.
    std::stable_sort(alValid.begin(), alValid.end(),
                     [](const auto& rxA, const auto& rxB) { return rxA.first < rxB.first; });
    rxObjects.clear();
    for (auto& rlEntry : alValid)
        rxObjects.push_back(std::move(rlEntry.second));
    rxObjects.insert(rxObjects.end(), alInvalid.begin(), alInvalid.end());
}

String SelectAndEditStandard::EntryText(objectId& rxObject, int axSortPos)
{
    String alText = ListBoxItemText(rxObject);
    if (axSortPos == 0)
        alText = rxObject.GetDateStr() + String(" ") + rxObject.GetTimeStr(false) + String(" ") + alText;
    else if (axSortPos >= FIRST_FORMULA_POS)
    {
        if (const TPtMesswert* plValue = AsValidValue(rxObject))
            alText = String("dE = ") +
                     String(DifferenceText(DeltaEFormulas::GetDeltaE(GetCurrentFormula(), plValue->GetXYZ(),
                                                                     XYZVector(amReference)))) +
                     String(" ") + alText;
        else
            alText = String("dE = ??? ") + alText;
    }
    // With all customers shown, the text is widened to a fixed column first, so that the customer
    // names stand below each other. A standard without a customer gets no suffix.
    if (!rmStandards.GetCustomer())
    {
        alText.Expand(NAME_COLUMN);
        if (auto* plStandard = dynamic_cast<Standard*>(&rxObject))
            if (const boost::shared_ptr<Kunde> alCustomer = plStandard->GetKundeLink().Get())
                alText += String("  (") + alCustomer->GetBezeichnung() + String(")");
    }
    return alText;
}

void SelectAndEditStandard::FillListBoxItem(ListBox& rxList, objectId& rxObject, int, bool axIcon)
{
    // The sort position passed in is ignored; the sort box decides, and no selection counts as
    // position 0.
    const uint16_t alPos = GetSortListBox().GetSelectEntryPos(0);
    const String alText = EntryText(rxObject, alPos == LISTBOX_ENTRY_NOTFOUND ? 0 : alPos);
    Bitmap alIcon;
    if (axIcon && rxObject.GetIcon(alIcon, 0))
        rxList.InsertEntry(String(" ") + alText, alIcon);
    else
        rxList.InsertEntry(alText);
}
