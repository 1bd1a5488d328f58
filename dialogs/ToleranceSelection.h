#pragma once
// The question whether a taken-over value keeps its own tolerance or gets
// the default tolerance of the user configuration.

#include "platform/instrument/Toleranz.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

template <typename T> class RadioSelectionDialog;

// The answers of the question: the offered (own) tolerance or the default one.
enum ToleranceSource : int { OfferedTolerance = 0, DefaultTolerance = 1 };

// "(<mode name>: <first value>)", the value with two decimals for the
// modes judged by one distance (0, 2, 3, 5, 6, 7, 10); "(<mode name>)" else.
String ToleranceShortText(const Toleranz& rxTolerance);

class ToleranceSelection
{
public:
    // Runs the dialog; true on OK. Tests install one that answers without a screen.
    using Chooser = std::function<bool(RadioSelectionDialog<ToleranceSource>&)>;

    ToleranceSelection(const Toleranz& rxTolerance, const std::string& rxName);

    // A new copy of the chosen tolerance; empty when the user cancelled.
    // When both tolerances read the same, the default without asking.
    boost::shared_ptr<Toleranz> SelectTolerance() const;

    // An empty chooser runs the dialog.
    static void SetChooser(const Chooser& rxChooser);

private:
    Toleranz amTolerance;
    std::string amName;
};
