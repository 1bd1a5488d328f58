// Drops into the job editor's series list and the colour drag out of it.

#include "dialogs/AuftragAendernWin.h"

// Refused until the list takes drops.
long AuftragAendernWin::QueryDropHdl(void*)
{
    return 0;
}

long AuftragAendernWin::DropHdl(void*)
{
    return 0;
}

long AuftragAendernWin::StartDragHdl(void*)
{
    return 1;
}

long AuftragAendernWin::EndDragHdl(void*)
{
    amColorDragActive = false;
    return 1;
}
