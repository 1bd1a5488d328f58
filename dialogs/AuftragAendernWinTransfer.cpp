// The job editor's transfer of its references to the instrument.

#include "dialogs/AuftragAendernWin.h"

// No instrument here takes references yet: the button is not offered.
int AuftragAendernWin::ReferenceButtonText()
{
    return 0;
}

long AuftragAendernWin::SendReferencesHdl(void*)
{
    return 0;
}
