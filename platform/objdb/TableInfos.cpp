/*
 * Maps class identifiers to database table names through a fixed map, built on the first call and
 * only read afterwards.
 */
#include "platform/objdb/TableInfos.h"

#include <map>

std::string TableInfos::GetTableName(ClassIDTYPE axClassID)
{
    // The mapping cannot be reversed: Auftrag and AuftragId share "Job", Messwert and Sample share
    // "Measurement", so a table name does not tell the class.
    static const std::map<ClassIDTYPE, std::string> cgTables = {
        {ClassIDs::ObjectInfo, "ObjectInfo"},
        {ClassIDs::Messwert, "Measurement"},
        {ClassIDs::Kunde, "Customer"},
        {ClassIDs::Einstellung, "JobSettings"},
        {ClassIDs::FilterData, "FilterData"},
        {ClassIDs::Auftrag, "Job"},
        {ClassIDs::Standard, "Standard"},
        {ClassIDs::OpenWindow, "OpenWindow"},
        {ClassIDs::AuftragId, "Job"},
        {ClassIDs::Serie, "Serie"},
        {ClassIDs::SampleMitToleranz, "SampleWithTolerance"},
        {ClassIDs::Toleranz, "Tolerance"},
        {ClassIDs::Sample, "Measurement"},
    };
    auto alFound = cgTables.find(axClassID);
    return alFound == cgTables.end() ? std::string() : alFound->second;
}
