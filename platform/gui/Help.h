#pragma once
// The help: a folder of HTML pages (resources/help/<country>/), one per help
// page name, shown in the program's help viewer.

#include "platform/base/String.h"

#include <cstdint>

struct HelpImpl;

class Help
{
public:
    static constexpr uint32_t CONTENTS = 0xFFFFFFFF;   // the id -1: the contents page

    Help();
    virtual ~Help();
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // A page folder, or a file in it; a country's folder (<help>/<code>)
    // takes missing pages from the English one (<help>/1).
    void SetHelpFile(const String& rxPath);
    String GetHelpFile() const;
    // Shows the page (the contents page "index.html" for CONTENTS or an
    // empty name); answers false, showing nothing, for a page that is missing
    // or lies outside the folder.
    virtual bool Start(uint32_t axHelpId, const String& rxPage = String());
    bool IsShown() const;
    String GetShownPage() const;
    // The text of the page shown, for checks.
    String GetShownText() const;
    void Close();

private:
    HelpImpl* pmImpl;
};
