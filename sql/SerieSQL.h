#pragma once
// The mapper of a series: its row in "Serie" and its samples, rows of
// "Measurement" linked to it by rows of "SerieToSample". The standard and
// the tolerance are the sample-with-tolerance mapper's, on the same object.
// Samples come back in measuring order: their ids grow as they are stored.

#include "platform/objdb/SQLTemplate.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Sample;
class Serie;

class SerieSQL : public SQLTemplate<SerieSQL, Serie>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Serie;

    static const char* const clID;
    static const char* const clSampleWithToleranceID;
    static const char* const clCurSamplePos;
    static const char* const clMinFilterPos;
    static const char* const clMaxFilterPos;
    static const char* const clScales;
    static const char* const clDensityFilter;
    static const char* const clXPosition;
    static const char* const clYPosition;

    explicit SerieSQL(objectId* pxObject);

    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The jobs that hold the series.
    std::vector<StoredHolder> StoredHolders() override;
    void BulkLoad(const std::vector<Serie*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;

    // A sample without id is stored and linked to the series; for a stored
    // one the single link row is checked. Runs in the caller's transaction.
    void StoreSampleLink(const boost::shared_ptr<Sample>& rxSample, Serie& rxSerie);
    // As StoreSampleLink for a sample added to a stored series, only while
    // the series' row and the rows of the jobs holding it are there, read in
    // the caller's transaction; otherwise fails as gone.
    void StoreAddedSample(const boost::shared_ptr<Sample>& rxSample, Serie& rxSerie);
    // Deletes sample axSamplePos of the series and every link row to it.
    void DeleteSampleLink(unsigned long axSamplePos);
    void DeleteSampleLinks(const std::vector<boost::shared_ptr<Sample>>& rxSamples);

private:
    void ReadSampleWithToleranceLink(RecordSet& rxRecordSet);
    void WriteSampleWithToleranceLink(RecordSet& rxRecordSet);
    void ReadSamples(RecordSet& rxRecordSet);
    void WriteSamples(RecordSet& rxRecordSet);
    // Window, scales, density filter and table position under the prefix.
    static void ReadOwnColumns(RecordSet& rxRecordSet, const std::string& rxPrefix, Serie& rxSerie);
    static void ReadScales(const std::string& rxText, Serie& rxSerie);
    static std::string WriteScales(const Serie& rxSerie);
    // The samples and link rows of the series in the id list.
    void DeleteSamples(const std::string& rxSerieIDs);
    void BulkLoadSamples(const std::vector<Serie*>& rxObjects);
    // Loads new samples with these ids in "Measurement".
    void LoadSamples(const std::vector<objectId*>& rxSamples);
};

// The tables "Serie" and "SerieToSample", an update step.
unsigned long CreateSerieTables();
// Registers the mapper, the factory creator and the update step of series;
// once.
void RegisterSerieSQL();
