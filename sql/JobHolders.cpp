#include "sql/JobHolders.h"

#include "platform/objdb/RecordSet.h"

namespace
{
const char* const cgJobs = "SELECT ObjectInfo.Name AS Name, ObjectInfo.OwnerGroup AS OwnerGroup FROM Job"
                           " LEFT JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID) WHERE ";
const char* const cgOfJob = "Job.ID = ?";
const char* const cgOfSerie = "Job.ID IN (SELECT JobID FROM JobToSerie WHERE SerieID = ?) OR Job.PaperWhiteSerieID = ?";
const char* const cgOfSample =
    "Job.ID IN (SELECT JobToSerie.JobID FROM JobToSerie JOIN SerieToSample ON (JobToSerie.SerieID ="
    " SerieToSample.SerieID) WHERE SerieToSample.SampleID = ?)"
    " OR Job.PaperWhiteSerieID IN (SELECT SerieID FROM SerieToSample WHERE SampleID = ?)";

std::vector<StoredHolder> Jobs(const char* pxCondition, int axID, int axTimes)
{
    std::vector<StoredHolder> alJobs;
    if (axID == 0)
        return alJobs;
    RecordSet alRows(std::string(cgJobs) + pxCondition + " ORDER BY Job.ID", "", SQLParameters(axTimes, SQLValue(axID)));
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
        alJobs.push_back({"job", alRows.IsNULL("Name") ? std::string() : alRows.GetValue("Name"),
                          alRows.IsNULL("OwnerGroup") ? std::string() : alRows.GetValue("OwnerGroup")});
    return alJobs;
}
} // namespace

namespace JobHolders
{
std::vector<StoredHolder> OfJob(int axJobID)
{
    return Jobs(cgOfJob, axJobID, 1);
}

std::vector<StoredHolder> OfSerie(int axSerieID)
{
    return Jobs(cgOfSerie, axSerieID, 2);
}

std::vector<StoredHolder> OfSample(int axSampleID)
{
    return Jobs(cgOfSample, axSampleID, 2);
}
} // namespace JobHolders
