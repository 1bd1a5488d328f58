/*
 * Finds the jobs that hold a given stored row and returns each with its name and owner group. Of
 * picks the condition for the kind of row, and Jobs appends it to one common statement, binds the
 * id to every placeholder and collects the rows in the order of the job ids.
 */
#include "sql/JobHolders.h"

#include "platform/objdb/RecordSet.h"

namespace
{
// The left join keeps a job that has no object information; its name and group are then null and
// become empty texts in Jobs.
const char* const cgJobs = "SELECT ObjectInfo.Name AS Name, ObjectInfo.OwnerGroup AS OwnerGroup FROM Job"
                           " LEFT JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID) WHERE ";
const char* const cgOfJob = "Job.ID = ?";
// Subqueries instead of joins keep a job to one row, even if it has the series both in its list
// and as its paper white.
const char* const cgOfSerie = "Job.ID IN (SELECT JobID FROM JobToSerie WHERE SerieID = ?) OR Job.PaperWhiteSerieID = ?";
const char* const cgOfSample =
    "Job.ID IN (SELECT JobToSerie.JobID FROM JobToSerie JOIN SerieToSample ON (JobToSerie.SerieID ="
    " SerieToSample.SerieID) WHERE SerieToSample.SampleID = ?)"
    " OR Job.PaperWhiteSerieID IN (SELECT SerieID FROM SerieToSample WHERE SampleID = ?)";
// The series whose standard has the tolerance, held as a series of the job
// or as its paper white.
const char* const cgOfTolerance =
    "Job.ID IN (SELECT JobToSerie.JobID FROM JobToSerie JOIN Serie ON (JobToSerie.SerieID = Serie.ID)"
    " JOIN SampleWithTolerance ON (Serie.SampleWithToleranceID = SampleWithTolerance.ID)"
    " WHERE SampleWithTolerance.ToleranceID = ?)"
    " OR Job.PaperWhiteSerieID IN (SELECT Serie.ID FROM Serie JOIN SampleWithTolerance ON"
    " (Serie.SampleWithToleranceID = SampleWithTolerance.ID) WHERE SampleWithTolerance.ToleranceID = ?)";
const char* const cgOfJobSettings = "Job.JobSettingsID = ?";
const char* const cgOfFilter = "Job.JobSettingsID IN (SELECT ID FROM JobSettings WHERE FilterDataID = ?)";
const char* const cgOfWindow = "Job.ID IN (SELECT JobID FROM JobToOpenWindowJob WHERE OpenWindowID = ?)"
                               " OR Job.ID IN (SELECT JobID FROM JobToOpenWindowSerie WHERE OpenWindowID = ?)";

std::vector<StoredHolder> Jobs(const char* pxCondition, int axID, int axTimes)
{
    std::vector<StoredHolder> alJobs;
    // An id of 0 means the row is not stored, so no job can hold it.
    if (axID == 0)
        return alJobs;
    // The parameters are axTimes copies of the id: series 5 with two placeholders binds 5 and 5.
    // The count has to match the question marks in the condition.
    RecordSet alRows(std::string(cgJobs) + pxCondition + " ORDER BY Job.ID", "", SQLParameters(axTimes, SQLValue(axID)));
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
        alJobs.push_back({"job", alRows.IsNULL("Name") ? std::string() : alRows.GetValue("Name"),
                          alRows.IsNULL("OwnerGroup") ? std::string() : alRows.GetValue("OwnerGroup")});
    return alJobs;
}
} // namespace

namespace JobHolders
{
std::vector<StoredHolder> Of(Held axKind, int axID)
{
    // Each condition binds the id as often as it names it.
    switch (axKind)
    {
    case Held::Job: return Jobs(cgOfJob, axID, 1);
    case Held::Serie: return Jobs(cgOfSerie, axID, 2);
    case Held::Sample: return Jobs(cgOfSample, axID, 2);
    case Held::Tolerance: return Jobs(cgOfTolerance, axID, 2);
    case Held::JobSettings: return Jobs(cgOfJobSettings, axID, 1);
    case Held::Filter: return Jobs(cgOfFilter, axID, 1);
    case Held::Window: return Jobs(cgOfWindow, axID, 2);
    }
    // Reached only by a value outside the enumerators, since every kind returns above.
    return {};
}
} // namespace JobHolders
