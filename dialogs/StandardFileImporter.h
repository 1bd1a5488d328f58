#pragma once
// The importer of standards: an exchange file of standards, else a CxF file
// read through the data exchange. Either way the standards found are the
// importer's objects.

#include "platform/storage/FileImporter.h"

class StandardFileImporter : public FileImporter
{
public:
    StandardFileImporter();
    ~StandardFileImporter() override;

    // True when the exchange file gave standards. Otherwise the CxF file is
    // read into the objects and the answer is false whatever it gave (the
    // caller looks at the objects); after a CxF success the exchange file's
    // messages go.
    bool Import(const std::string& rxPath) override;
};
