#pragma once
// The basic settings: the one program-wide job settings that every new job
// starts from. Kept in memory and in the user configuration, never in the
// database.

#include "domain/Einstellung.h"

class GrundEinstellung : public objectId
{
public:
    // The default display list, check factor and filter of the program.
    GrundEinstellung();
    ~GrundEinstellung() override;

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const override;
    short GetNrOfMemberVars() const override;
    ClassIDTYPE GetClassID() const override;
    void CopyThisTo(PtObject& rxTarget) const override;

    // Replaces the settings by those of the user configuration; missing keys
    // give the defaults of the configuration.
    void LoadFromConfig();
    // Writes the display list, the check factor and the filter to the user
    // configuration. Of the group "Display" only the numbered keys are
    // replaced; its other keys ("Zoom") stay.
    void SaveToConfig() const;

    Einstellung& GetEinstellung() { return amEinstellung; }
    const Einstellung& GetEinstellung() const { return amEinstellung; }

private:
    Einstellung amEinstellung;
};

// The settings a new job starts with: a copy of the basic settings (the
// defaults without them). A check factor outside 0.5 to 2.0, which no
// reader of jobs takes, gives the job 1.0 and a log line.
Einstellung NewJobEinstellung();
