#pragma once
// The mapper of a job body: its row in "Job" with the measuring condition,
// the editing mode and the current display, the links to its settings and
// its paper-white series, and the link tables of its series (in order) and
// of the window records of both editing modes. The column "CustomerID"
// belongs to the job identity's mapper and is never touched here.

#include "platform/objdb/BaseObjectIdSQL.h"

#include <string>
#include <unordered_map>
#include <vector>

class Auftrag;

class AuftragSQL : public BaseObjectIdSQL<AuftragSQL, Auftrag>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Auftrag;

    static const char* const clJobSettingsID;
    static const char* const clPaperWhiteSerieID;

    explicit AuftragSQL(objectId* pxObject);

    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The job itself: every row of a job is written into it.
    std::vector<StoredHolder> StoredHolders() override;
    void BulkLoad(const std::vector<Auftrag*>& rxObjects) override;
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;

private:
    using IDMap = std::unordered_map<int, Auftrag*>;

    void WriteSettingsLink(RecordSet& rxRecordSet);
    void WriteSeriesLinks(RecordSet& rxRecordSet);
    void WriteWindowLinks(RecordSet& rxRecordSet, bool axSerieMode);
    void WritePaperWhiteLink(RecordSet& rxRecordSet);
    void ReadSeries(RecordSet& rxRecordSet);
    // The ids of the job's series by their stored position.
    std::vector<int> GetSerieIDs();
    void ReadSettingsLink(RecordSet& rxRecordSet);
    void ReadWindows(RecordSet& rxRecordSet, bool axSerieMode);
    void ReadPaperWhiteLink(RecordSet& rxRecordSet);
    // Deletes the link rows of the jobs in a link table and the objects
    // they name.
    void DeleteLinkedObjects(const std::string& rxLinkTable, const std::string& rxObjectColumn,
                             ClassIDTYPE axObjectClass, const std::string& rxJobIDs);
    void BulkLoadSeries(const std::string& rxIDs, const IDMap& rxIDtoAuftrag);
    void BulkLoadWindows(const std::string& rxIDs, const IDMap& rxIDtoAuftrag, bool axSerieMode);
};

// The tables "Job", "JobToSerie", "JobToOpenWindowJob" and
// "JobToOpenWindowSerie", an update step.
unsigned long CreateJobTables();
// Registers the mapper, the factory creator and the update step of job
// bodies; once.
void RegisterAuftragSQL();
