#pragma once
// The value texts of a table's rows for its value type: what the reference
// row and each sample row show after the name, and what the text export
// writes. Everything the standard gives is computed once at construction,
// with the settings of that moment.

#include "platform/base/String.h"
#include "views/base/DisplayValueType.h"

#include <memory>
#include <vector>

class Serie;
class TPtMesswert;

class TableRowValues
{
public:
    // The export writes the reference's dye strength as "100.0%", leaves out
    // the density without a standard spectrum (the screen shows "-"), writes
    // equal strength without its LCh fields and metamerism with six decimals.
    enum Use { eScreen, eExport };

    TableRowValues(const Serie& rxSerie, int axValueType, Use axUse = eScreen);
    ~TableRowValues();

    // The value types that have rows at all.
    static bool HasRows(int axValueType);
    // Whether the standard has a spectrum.
    bool HasStandardSpectrum() const { return amStandardSpectrum; }
    // Whether the reference row holds the name and values.
    bool HasReferenceRow() const;
    // Whether sample rows are drawn (the export: whether they hold values).
    bool HasSampleValues() const;
    // The metamerism table writes the name after the values.
    bool NameAfterValues() const { return amValueType == VT_METAMERISM; }

    std::vector<String> Reference() const;
    std::vector<String> Sample(const TPtMesswert& rxSample) const;

private:
    struct Impl;
    const Serie& amSerie;
    int amValueType;
    Use amUse;
    bool amStandardSpectrum;
    std::unique_ptr<Impl> pmImpl;
};
