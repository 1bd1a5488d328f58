/*
 * Fills the information pane from the object handed in: its name, then one block for the tolerance
 * and one for the physical filter.
 */
#include "dialogs/StandardInfoDialog.h"

#include "domain/Standard.h"
#include "platform/colour/PhysicalConditions.h"
#include "platform/util/TextSegment.h"

StandardInfoDialog::~StandardInfoDialog() = default;

void StandardInfoDialog::ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject)
{
    const boost::shared_ptr<Standard> alStandard = boost::dynamic_pointer_cast<Standard>(rxObject);
    // A null pointer or an object of another class ends here, before the name or a block is set.
    if (!alStandard)
        return;
    const std::string alName = alStandard->GetBezeichnung().ToStdString();
    SetName(alName);
    AddContentBlock("Tolerances", 5);
    SetContent("Tolerances", {alStandard->GetToleranz().GetToleranzStringForView().ToStdString()});
    AddContentBlock("PhysicalFilter", 1);
    SetContent("PhysicalFilter", {TextSegment("SPMLib")[19].ToStdString() + " " +
                                  ActualFilterClass(alStandard->GetPhysicalFilter()).GetDisplayName().ToStdString()});
}
