/*
 * Edits two texts of a database object in a single-line and a multi-line field. Show fills the
 * fields from the object and AcceptData writes them back, so text typed but not accepted is lost
 * at Hide. The four controls are made and destroyed together, which is why a check of pmName
 * stands for all of them.
 */
#include "platform/wizard/ObjectInfoEntryStep.h"

#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"

#include <algorithm>

namespace
{
constexpr long cgLabelHeight = 18;
constexpr long cgFieldHeight = 24;

// Texts of the segment "ObjectInfoEntry": 0 directions, 1 and 2 the labels.
String StepText(int axIndex) { return TextSegment(String("ObjectInfoEntry"))[axIndex]; }
} // namespace

ObjectInfoEntryStep::ObjectInfoEntryStep(objectId& rxObject) : rmObject(rxObject) {}

ObjectInfoEntryStep::~ObjectInfoEntryStep() = default;

std::string ObjectInfoEntryStep::GetDirections() const { return StepText(0).ToStdString(); }

void ObjectInfoEntryStep::AcceptData()
{
    // Outside Show to Hide there are no fields to read, and the object keeps its texts.
    if (!pmName)
        return;
    rmObject.SetBezeichnung(pmName->GetText());
    rmObject.SetZusatzInfo(pmInfo->GetText());
}

// Both texts may be left empty, so nothing holds the user back.
bool ObjectInfoEntryStep::CanContinue(std::string&, bool) const { return true; }

void ObjectInfoEntryStep::Show(Window& rxPage, const Rectangle& rxArea)
{
    pmNameLabel = std::make_unique<FixedText>(&rxPage);
    pmNameLabel->SetText(StepText(1));
    pmName = std::make_unique<Edit>(&rxPage);
    pmName->SetText(rmObject.GetBezeichnung());
    pmInfoLabel = std::make_unique<FixedText>(&rxPage);
    pmInfoLabel->SetText(StepText(2));
    pmInfo = std::make_unique<MultiLineEdit>(&rxPage);
    pmInfo->SetText(rmObject.GetZusatzInfo());
    // Needs the four controls to exist, as it places each of them.
    ResizeStep(rxPage, rxArea);
    for (Window* plControl : std::initializer_list<Window*>{pmNameLabel.get(), pmName.get(), pmInfoLabel.get(), pmInfo.get()})
        plControl->Show();
    pmName->GrabFocus();
}

void ObjectInfoEntryStep::Hide()
{
    pmInfo.reset();
    pmInfoLabel.reset();
    pmName.reset();
    pmNameLabel.reset();
}

void ObjectInfoEntryStep::ResizeStep(Window&, const Rectangle& rxArea)
{
    if (!pmName)
        return;
    const long alLeft = rxArea.Left() + 2;
    const long alWidth = rxArea.Right() - rxArea.Left() - 4;
    // alY runs down the page. From a top edge of 0 the name's label is at 2, its field at 22, the
    // second label at 56 and its field at 76.
    long alY = rxArea.Top() + 2;
    pmNameLabel->SetPosSizePixel(Point(alLeft, alY), Size(alWidth, cgLabelHeight));
    alY += cgLabelHeight + 2;
    pmName->SetPosSizePixel(Point(alLeft, alY), Size(alWidth, cgFieldHeight));
    alY += cgFieldHeight + 10;
    pmInfoLabel->SetPosSizePixel(Point(alLeft, alY), Size(alWidth, cgLabelHeight));
    alY += cgLabelHeight + 2;
    // The last field takes the height that remains, less a margin of 4: in an area 200 high that
    // is 200 - 76 - 4 = 120. It keeps at least 40, even if it then reaches below the area.
    pmInfo->SetPosSizePixel(Point(alLeft, alY), Size(alWidth, std::max(40L, rxArea.Bottom() - alY - 4)));
}
