/*
 * Keeps one chooser for the whole process: Install replaces it and Choose calls it, returning
 * false without touching rxSelection while none is installed, since calling an empty std::function
 * would throw.
 */
#include "exchange/ImportCustomerChoice.h"

namespace
{
ImportCustomerChoice::Chooser& Installed()
{
    static ImportCustomerChoice::Chooser agChooser;
    return agChooser;
}
} // namespace

void ImportCustomerChoice::Install(const Chooser& rxChooser)
{
    Installed() = rxChooser;
}

bool ImportCustomerChoice::Choose(Window* pxParent, const String& rxTitle,
                                  std::vector<boost::shared_ptr<objectId>>& rxSelection)
{
    return Installed() && Installed()(pxParent, rxTitle, rxSelection);
}
