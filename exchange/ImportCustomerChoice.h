#pragma once
// The customer to whom the standards and jobs of a dropped file belong. The
// customer card index installs the question; tests install a script. The
// default chooses no customer, so nothing of such a file is stored.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

class String;
class Window;
class objectId;

namespace ImportCustomerChoice
{
// True when the user chose; the chosen customers go to rxSelection.
using Chooser = std::function<bool(Window* pxParent, const String& rxTitle,
                                   std::vector<boost::shared_ptr<objectId>>& rxSelection)>;

// An empty chooser restores the default.
void Install(const Chooser& rxChooser);
bool Choose(Window* pxParent, const String& rxTitle, std::vector<boost::shared_ptr<objectId>>& rxSelection);
} // namespace ImportCustomerChoice
