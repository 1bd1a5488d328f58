#pragma once
// The card index of the colour-standard templates. Its import reads up to
// two templates from a ".cst" record file and stores them; a name that a
// stored template bears already ends the import and is reported.

#include "platform/objui/SelectObjectsDB.h"

class OpenColorStandardDialog : public SelectObjectsDB
{
public:
    OpenColorStandardDialog(Window* pxParent, const String& rxTitle);
    ~OpenColorStandardDialog() override;

    void DoImport() override;

    // The templates one import reads at most.
    static constexpr int TEMPLATES_PER_FILE = 2;
};
