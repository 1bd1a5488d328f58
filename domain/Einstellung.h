#pragma once
// A job's settings: the display kinds open for the job, the check factor
// that scales the tolerance into a check area, and the measurement-list
// filter.

#include "domain/FilterData.h"

#include <vector>

class Einstellung : public objectId
{
public:
    Einstellung();
    // A fresh database identity. Validates the source's display list first
    // (which cleans the source's list too), then takes it over.
    Einstellung(const Einstellung& rxSource);
    Einstellung& operator=(const Einstellung& rxSource);
    ~Einstellung() override;

    ClassIDTYPE GetClassID() const override;
    void CopyThisTo(PtObject& rxTarget) const override;
    // The record has no key of its own: it is written inside the job's.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    FilterData& GetFilterData() { return aFilterData; }
    const FilterData& GetFilterData() const { return aFilterData; }
    void SetFilterData(FilterData axFilterData);
    float GetCheckFactor() const { return amCheckFactor; }
    void SetCheckFactor(float axCheckFactor) { amCheckFactor = axCheckFactor; }

    // Entry axIndex of the list as it stands, -1 beyond the end (a negative
    // index counts as beyond it).
    int GetOpenDisplay(int axIndex) const;
    // Index of the first entry with the id, -1 when there is none.
    int FindOpenDisplay(short axDisplayID) const;
    void AddOpenDisplay(short axDisplayID);
    // Empties the list; whether it counts as validated stays as it was.
    void ClearOpenDisplays();
    // Keeps the valid ids, each once, ascending. Runs at most once between
    // additions. Answers 0.
    int ValidateOpenDisplays() const;
    // Validates, then counts.
    int GetNrOfOpenDisplays() const;

private:
    friend class EinstellungSQL;
    friend class EinstellungStorage;

    // Validation is a cache over the list: it only tidies what the list means.
    mutable std::vector<short> amOpenDisplays;
    mutable bool amOpenDisplaysChecked = false;
    FilterData aFilterData;
    float amCheckFactor = 1.0f;
};

// The factory creator of class 103: a default object.
boost::shared_ptr<objectId> CreateEinstellung();
