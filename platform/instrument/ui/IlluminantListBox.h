#pragma once
// A list of the illuminants of the colorimetric data, in file order, shown
// by their display texts.

#include "platform/gui/ListBox.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace pellucor::cmetry
{
class IIlluminant;
}

class IlluminantListBox : public ListBox
{
public:
    IlluminantListBox(Window* pxParent, WinBits axStyle = 0);

    // Selects the entry of the illuminant (by name); an empty or unknown one
    // leaves the selection as it is.
    void SetSelection(const boost::shared_ptr<pellucor::cmetry::IIlluminant>& rxIlluminant);
    // The illuminant of the selected entry; empty when none is selected.
    boost::shared_ptr<pellucor::cmetry::IIlluminant> GetSelection() const;

private:
    std::vector<std::string> amNames;
};
