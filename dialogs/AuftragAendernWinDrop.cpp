// Drops into the job editor's series list and the colour drag out of it.

#include "dialogs/AuftragAendernWin.h"

#include "dialogs/FileDropHandlers.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "views/base/DisplayServices.h"

#include <boost/make_shared.hpp>

// Text, files and colours may drop; nothing else.
long AuftragAendernWin::QueryDropHdl(void*)
{
    const uint32_t alColour = Exchange::RegisterFormatName(String("CXF"));
    for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
        for (uint32_t alFormat : {FORMAT_STRING, FORMAT_FILE, FORMAT_FILELIST, alColour})
            if (DragServer::HasFormat(alItem, alFormat))
                return 1;
    return 0;
}

// Every colour the drop yields becomes a new series of the working copy.
long AuftragAendernWin::DropHdl(void* pxEvent)
{
    if (!pxEvent || !pmJob || amReadOnly)
        return 0;
    if (amColorDragActive)
        return MoveSeriesHdl(pxEvent);
    ToTop(0);
    const ValueFilterType alFilter =
        pmJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    ColorDrop alDrop;
    alDrop.RegisterCustomDropHandler(boost::make_shared<CxFFileDropHandler>(alFilter));
    alDrop.RegisterCustomDropHandler(boost::make_shared<ASCIIFileDropHandler>());
    alDrop.SetFilter(alFilter);
    alDrop.SetWrongFilterWarning(DisplayServices::Get().MakeFilterWarning());
    if (alDrop.Drop(*static_cast<const DropEvent*>(pxEvent)))
    {
        for (const TPtMesswert& rlValue : alDrop.GetMeasurementValues())
        {
            auto plSerie = boost::make_shared<Serie>(rlValue);
            plSerie->SetBezeichnung(MakeUniqueSeriesName(plSerie->GetBezeichnung(), false));
            pmJob->AddSerie(plSerie);
        }
        FillSeriesList();
    }
    return 0;
}

// A series line dragged out carries the series' reference as a colour.
long AuftragAendernWin::StartDragHdl(void*)
{
    SeriesSelectHdl(nullptr);
    if (pmJob)
        if (const boost::shared_ptr<Serie> plSerie = pmJob->GetCurrentSerie())
        {
            ColorDrag alDrag;
            alDrag.SetMeasurementValue(*plSerie);
            alDrag.SetSourceWindow(this);
            alDrag.Drag();
            amColorDragActive = true;
        }
    return 1;
}

long AuftragAendernWin::EndDragHdl(void*)
{
    amColorDragActive = false;
    ColorDrag alDrag;
    alDrag.SetSourceWindow(nullptr);
    DragServer::Clear();
    return 1;
}
