// Colours dropped on a display window go into the open job; a dropped file
// list goes on to the main window.

#include "views/base/MyMDIWindow.h"

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "views/base/AutoAssignmentOff.h"
#include "views/base/DisplayServices.h"

namespace
{
bool AnyItemOffers(uint32_t axFormat)
{
    const uint16_t alCount = DragServer::GetItemCount();
    for (uint16_t i = 0; i < alCount; ++i)
        if (DragServer::HasFormat(i, axFormat))
            return true;
    return false;
}
} // namespace

bool MyMDIWindow::QueryDrop(DropEvent&)
{
    const uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
    // A window never takes back what it is itself dragging; in SerieModus the test widens to the
    // active window being the drag source.
    if (amDragSource)
        return false;
    const boost::shared_ptr<Auftrag> plJob = ApplicationModel::Get().GetCurrentJob();
    if (plJob && plJob->GetEditingMode() == SerieModus)
    {
        const MyMDIWindow* plActive = dynamic_cast<const MyMDIWindow*>(MDIApplication::GetActiveWindow());
        if (plActive && plActive->IsDragSource())
            return false;
    }
    const uint16_t alCount = DragServer::GetItemCount();
    for (uint16_t i = 0; i < alCount; ++i)
        if (DragServer::HasFormat(i, FORMAT_STRING) || DragServer::HasFormat(i, FORMAT_FILE) ||
            DragServer::HasFormat(i, alCxf))
            return true;
    return false;
}

bool MyMDIWindow::Drop(const DropEvent& rxEvent)
{
    ColorDrop alDrop;
    // Filter and warning have to be set before Drop runs; without a bound series no filter is set.
    if (pmSerie)
        alDrop.SetFilter(pmSerie->GetPhysicalFilter());
    alDrop.SetWrongFilterWarning(DisplayServices::Get().MakeFilterWarning());
    if (alDrop.Drop(rxEvent))
    {
        ToTop(0);
        const TPtMesswert& rlValue = alDrop.GetMeasurementValue();
        // A value that is no spectrum is not added, yet the drop still counts as taken.
        if (rlValue.IsSpectrum())
        {
            // The named object lives to the end of the block and so spans AddMeasurement.
            AutoAssignmentOff alOff;
            ApplicationModel::Get().AddMeasurement(rlValue);
        }
        return true;
    }
    // Files come second: only a drop that was not taken as a colour is passed up, and without a
    // parent it is refused.
    if (AnyItemOffers(FORMAT_FILE))
        if (Window* plParent = GetParent())
            return plParent->Drop(rxEvent);
    return false;
}
