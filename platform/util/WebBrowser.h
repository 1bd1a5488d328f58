#pragma once
// Web pages in the user's browser. Only http and https addresses are
// opened, through xdg-open with the address as its one argument (no
// shell); anything else is refused and logged. Tests replace the opener.

#include "platform/base/String.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

class WebBrowser
{
public:
    // Runs a program by its argument vector; false when it could not start.
    using Opener = boost::function<bool(const std::vector<std::string>&)>;

    // Address 1 is the program's home page ("URL"/"Home" of tintward.ini,
    // the built-in one when that is empty); other numbers have none.
    static String GetURL(int axNumber);
    // The built-in home page.
    static String GetDefaultURL();
    // False (and logged) for an address that is refused or cannot be opened.
    static bool OpenURL(const String& rxURL);
    // Whether the address may be opened: "http://" or "https://" followed by
    // a host, no blanks or control characters.
    static bool IsAllowed(const std::string& rxURL);

    // An empty opener restores xdg-open.
    static void SetOpener(const Opener& rxOpener);
};
