/*
 * Hands out the display services in use, with a built-in default to fall back on. Callers go
 * through Get each time, so a later Install takes effect for them.
 */
#include "views/base/DisplayServices.h"

#include "platform/base/InstalledSlot.h"
#include "platform/instrument/ui/FilterInfo.h"

#include <boost/make_shared.hpp>

namespace
{
class RefusingFilterWarning : public FilterInfo
{
public:
    // False refuses the colour without asking the user.
    bool QueryWrongFilter(const ActualFilterClass&, const ActualFilterClass&) override { return false; }
    void NotifyWrongFilter(const ActualFilterClass&, const ActualFilterClass&) override {}
};

// The local static is created on first use, so Install and Get do not depend on the initialisation
// order of other files.
InstalledSlot<DisplayServices>& Slot()
{
    static InstalledSlot<DisplayServices> slSlot;
    return slSlot;
}
} // namespace

boost::shared_ptr<FilterInfo> DisplayServices::MakeFilterWarning() { return boost::make_shared<RefusingFilterWarning>(); }

DisplayServices& DisplayServices::Get()
{
    static DisplayServices slDefault;
    return Slot().Get(slDefault);
}

void DisplayServices::Install(const boost::shared_ptr<DisplayServices>& rxServices) { Slot().Install(rxServices); }
