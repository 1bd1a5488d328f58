#pragma once
// Where the help viewer finds a page: one HTML file per page name in a folder
// per country code below the application's help folder.

#include <string>

// <help folder>/<country code>/<page>, else the page of country 1 (English).
// Empty when neither exists, or when the name is not a plain file name.
std::string FindHelpPageFile(const std::string& rxHelpFolder, unsigned short axCountryCode,
                             const std::string& rxPage);
