#include "platform/instrument/TPtMesswertSQL.h"

#include "platform/base/Assertion.h"
#include "platform/base/EnumConverter.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/ObjectInfoSQL.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"

#include <stdexcept>
#include <unordered_map>

namespace
{
const char* const cgFile = "TPtMesswertSQL";
const char* const cgTable = "Measurement";

// In the order of MeasuringConditionText's texts.
const std::vector<std::string> cgConditionColumns = {"Filter",     "WhiteBase", "SurfaceType",
                                                     "Illuminant", "Observer",  "DStd"};
const std::vector<std::string> cgSpectrumColumns = {"SpectrumFilter", "SpectrumWhiteBase", "SpectrumSurfaceType"};
const std::vector<std::string> cgLabColumns = {"LabFilter",     "LabWhiteBase", "LabSurfaceType",
                                               "LabIlluminant", "LabObserver",  "LabDStd"};
const char* const cgSpectrum = "Spectrum";
const char* const cgLabValues = "LabValues";
const char* const cgValueFilter = "ValueFilter";
const char* const cgInstrumentType = "InstrumentType";
const char* const cgSerialNumber = "SerialNumber";
const char* const cgInstrumentVersion = "InstrumentVersion";
const char* const cgAuditrixStatus = "AuditrixStatus";

void WriteTexts(RecordSet& rxRecordSet, const std::vector<std::string>& rxColumns,
                const std::vector<std::string>& rxTexts)
{
    for (std::size_t i = 0; i < rxColumns.size(); ++i)
        rxRecordSet.SetValue(rxColumns[i], i < rxTexts.size() ? rxTexts[i] : std::string());
}

// The texts of rxCount columns from rxFirst on in rxPositions.
std::vector<std::string> ReadTexts(const RecordSet& rxRecordSet, const std::vector<int>& rxPositions,
                                   std::size_t axFirst, std::size_t axCount)
{
    std::vector<std::string> alTexts;
    alTexts.reserve(axCount);
    for (std::size_t i = axFirst; i < axFirst + axCount; ++i)
        alTexts.push_back(rxRecordSet.GetValue(rxPositions[i]));
    return alTexts;
}

// Positions in GetMeasurementColumns.
enum : std::size_t
{
    eCondition = 0,
    eSpectrumCondition = 6,
    eSpectrum = 9,
    eLabCondition = 10,
    eLabValues = 16,
    eValueFilter = 17,
    eInstrumentType = 18,
    eSerialNumber = 19,
    eInstrumentVersion = 20,
    eAuditrixStatus = 21,
};
} // namespace

const std::vector<std::string>& TPtMesswertSQL::GetMeasurementColumns()
{
    static const std::vector<std::string> cgColumns = [] {
        std::vector<std::string> alColumns = cgConditionColumns;
        alColumns.insert(alColumns.end(), cgSpectrumColumns.begin(), cgSpectrumColumns.end());
        alColumns.push_back(cgSpectrum);
        alColumns.insert(alColumns.end(), cgLabColumns.begin(), cgLabColumns.end());
        for (const char* plColumn :
             {cgLabValues, cgValueFilter, cgInstrumentType, cgSerialNumber, cgInstrumentVersion, cgAuditrixStatus})
            alColumns.push_back(plColumn);
        return alColumns;
    }();
    return cgColumns;
}

TPtMesswertSQL::TPtMesswertSQL(objectId* pxObject) : BaseObjectIdSQL(pxObject)
{
    AddField("ID");
    AddField("ObjectInfoID");
    for (const std::string& rlColumn : GetMeasurementColumns())
        AddField(rlColumn);
}

void TPtMesswertSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    using namespace MeasuringConditionText;
    const TPtMesswert& rlValue = *pmObject;
    WriteTexts(rxRecordSet, cgConditionColumns, FromCondition(rlValue.GetMeasuringCondition()));
    const bool alSpectrum = rlValue.IsSpectrum();
    WriteTexts(rxRecordSet, cgSpectrumColumns,
               alSpectrum ? FromPhysical(rlValue.GetSpectrum().GetPhysicalConditions()) : std::vector<std::string>());
    rxRecordSet.SetValue(cgSpectrum, alSpectrum ? JoinValues(SpectrumValues(rlValue.GetSpectrum())) : std::string());
    const LABVector& rlLab = rlValue.GetMeasuredLab();
    WriteTexts(rxRecordSet, cgLabColumns,
               rlValue.IsLab() ? FromCondition(rlLab.GetMeasuringCondition()) : std::vector<std::string>());
    rxRecordSet.SetValue(cgLabValues, rlValue.IsLab() ? JoinValues({rlLab[0], rlLab[1], rlLab[2]}) : std::string());
    rxRecordSet.SetValue(cgValueFilter, EnumConverter<ValueFilterType>(rlValue.GetPhysicalFilter()).ToString());
    const InstrumentInfo& rlInstrument = rlValue.GetInstrumentInfo();
    rxRecordSet.SetValue(cgInstrumentType, rlInstrument.GetInstrumentType());
    rxRecordSet.SetValue(cgSerialNumber, rlInstrument.GetSerialNumber());
    rxRecordSet.SetValue(cgInstrumentVersion, rlInstrument.GetVersion());
    rxRecordSet.SetValue<int>(cgAuditrixStatus, rlValue.GetAuditrixStatus());
}

std::vector<int> TPtMesswertSQL::OwnColumnPositions(const RecordSet& rxRecordSet) const
{
    const std::vector<std::string>& rlColumns = GetMeasurementColumns();
    std::vector<int> alPositions(rlColumns.size());
    // The status is read first, as its check comes first.
    alPositions[eAuditrixStatus] = rxRecordSet.ColumnPosition(amFieldNameExtension + rlColumns[eAuditrixStatus]);
    for (std::size_t i = 0; i < eAuditrixStatus; ++i)
        alPositions[i] = rxRecordSet.ColumnPosition(amFieldNameExtension + rlColumns[i]);
    return alPositions;
}

TPtMesswertSQL::BulkColumns TPtMesswertSQL::FindBulkColumns(const RecordSet& rxRecordSet) const
{
    BulkColumns alColumns;
    const std::string& rlPrefix = amFieldNameExtension;
    alColumns.amLinkedID = rxRecordSet.ColumnPosition(rlPrefix + "ObjectInfoID");
    alColumns.amInfoPrefix = rlPrefix + CreateSQLFor(ClassIDs::ObjectInfo)->GetFieldNameExtension();
    alColumns.amInfo = ObjectInfoSQL::ColumnPositions(rxRecordSet, alColumns.amInfoPrefix);
    alColumns.amOwnID = rxRecordSet.ColumnPosition(rlPrefix + "ID");
    alColumns.amOwn = OwnColumnPositions(rxRecordSet);
    return alColumns;
}

void TPtMesswertSQL::ReadFields(RecordSet& rxRecordSet)
{
    if (!amBulk)
    {
        BaseObjectIdSQL::ReadFields(rxRecordSet);
        return;
    }
    // The base's steps, by the columns found once.
    const std::string alInfoTable = "ObjectInfo";
    const int alLinkedID = rxRecordSet.Get<int>(amBulk->amLinkedID);
    if (pmObject->GetDbId(alInfoTable) == 0)
        pmObject->SetDbId(alInfoTable, alLinkedID);
    TW_DATA_ASSERT(pmObject->GetDbId(alInfoTable) == alLinkedID, cgFile);
    ObjectInfoSQL::ReadAt(*pmObject, rxRecordSet, amBulk->amInfoPrefix, amBulk->amInfo);
    pmObject->SetIsStored(true);
    const int alID = rxRecordSet.Get<int>(amBulk->amOwnID);
    if (pmObject->GetDbId(amTableName) == 0)
        pmObject->SetDbId(amTableName, alID);
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) == alID, cgFile);
    ReadOwnFieldsAt(rxRecordSet, amBulk->amOwn);
}

void TPtMesswertSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    ReadOwnFieldsAt(rxRecordSet, OwnColumnPositions(rxRecordSet));
}

MeasuringCondition TPtMesswertSQL::ConditionAt(const RecordSet& rxRecordSet, const std::vector<int>& rxPositions,
                                               std::size_t axFirst)
{
    std::vector<std::string> alTexts = ReadTexts(rxRecordSet, rxPositions, axFirst, cgConditionColumns.size());
    if (!amBulk)
        return MeasuringConditionText::ToCondition(alTexts);
    // The rows of a load share few conditions.
    auto alFound = amBulk->amConditions.find(alTexts);
    if (alFound == amBulk->amConditions.end())
    {
        MeasuringCondition alCondition = MeasuringConditionText::ToCondition(alTexts);
        alFound = amBulk->amConditions.emplace(std::move(alTexts), std::move(alCondition)).first;
    }
    return alFound->second;
}

void TPtMesswertSQL::ReadOwnFieldsAt(const RecordSet& rxRecordSet, const std::vector<int>& rxPositions)
{
    using namespace MeasuringConditionText;
    const int alStatus = RecordSet::FromText<int>(rxRecordSet.GetValue(rxPositions[eAuditrixStatus]));
    if (alStatus < AuditrixStatus0 || alStatus > AuditrixStatus4)
        throw std::invalid_argument("Bad certification status " + std::to_string(alStatus));
    TPtMesswert alRead;
    alRead.SetMeasuringCondition(ConditionAt(rxRecordSet, rxPositions, eCondition));
    const std::string alSpectrum = rxRecordSet.GetValue(rxPositions[eSpectrum]);
    if (!alSpectrum.empty())
        alRead.SetSpectrum(ReflectanceSpectrum(
            SplitValues(alSpectrum, SpectralBands::Count),
            ToPhysical(ReadTexts(rxRecordSet, rxPositions, eSpectrumCondition, cgSpectrumColumns.size()))));
    const std::string alLabValues = rxRecordSet.GetValue(rxPositions[eLabValues]);
    if (!alLabValues.empty())
    {
        const std::vector<double> alLab = SplitValues(alLabValues, 3);
        alRead.SetLab(LABVector(float(alLab[0]), float(alLab[1]), float(alLab[2]),
                                ConditionAt(rxRecordSet, rxPositions, eLabCondition)));
    }
    alRead.SetPhysicalFilter(FilterFromText(rxRecordSet.GetValue(rxPositions[eValueFilter])));
    alRead.SetInstrumentInfo(InstrumentInfo(rxRecordSet.GetValue(rxPositions[eInstrumentType]),
                                            rxRecordSet.GetValue(rxPositions[eSerialNumber]),
                                            rxRecordSet.GetValue(rxPositions[eInstrumentVersion])));
    alRead.SetAuditrixStatus(AuditrixStatus(alStatus));
    // The object information was read into the object already.
    pmObject->ClearValues();
    pmObject->SetMeasuringCondition(alRead.GetMeasuringCondition());
    if (alRead.IsSpectrum())
        pmObject->SetSpectrum(alRead.GetSpectrum());
    if (alRead.IsLab())
        pmObject->SetLab(alRead.GetMeasuredLab());
    pmObject->SetPhysicalFilter(alRead.GetPhysicalFilter());
    pmObject->SetInstrumentInfo(alRead.GetInstrumentInfo());
    pmObject->SetAuditrixStatus(alRead.GetAuditrixStatus());
}

void TPtMesswertSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    const std::vector<std::string> alIDs = SQLHelperCommands::GetIDs(cgTable, rxColumn, rxIDs, {"ID", "ObjectInfoID"});
    DeleteWhereIn(cgTable, "ID", alIDs[0]);
    CreateSQLFor(ClassIDs::ObjectInfo)->DeleteByIDs("ID", alIDs[1]);
}

void TPtMesswertSQL::BulkLoad(const std::vector<TPtMesswert*>& rxObjects)
{
    std::string alIDs;
    std::unordered_map<int, TPtMesswert*> alMapIDtoMesswert;
    for (TPtMesswert* plObject : rxObjects)
        AddObjectToIDMapIn(amTableName, plObject, alIDs, alMapIDtoMesswert);
    if (alIDs.empty())
        return;
    TransactionGuardSQL alGuard;
    RecordSet alRecordSet =
        DBServer::ExecuteSQL(GetSelectStatement() + " WHERE " + amTableName + ".ID IN(" + alIDs + ")", amTableName);
    if (!alRecordSet.MoveFirst())
        return;
    // One mapper reads every row, its columns found once.
    const int alIDColumn = alRecordSet.ColumnPosition(amFieldNameExtension + "ID");
    TPtMesswertSQL alMapper(nullptr);
    do
    {
        auto alFound = alMapIDtoMesswert.find(alRecordSet.Get<int>(alIDColumn));
        TW_DATA_ASSERT(alFound != alMapIDtoMesswert.end(), cgFile);
        alMapper.pmObject = alFound->second;
        alMapper.BindObject(alFound->second);
        if (!alMapper.amBulk)
            alMapper.amBulk = alMapper.FindBulkColumns(alRecordSet);
        alMapper.RefreshFromRecord(alRecordSet);
    } while (alRecordSet.MoveNext());
}

std::vector<boost::shared_ptr<objectId>> TPtMesswertSQL::GetExistingObjects(const std::string& rxIDs)
{
    TW_DATA_ASSERT(amState == eIdle, cgFile);
    std::vector<boost::shared_ptr<objectId>> alResult;
    if (rxIDs.empty())
        return alResult;
    TW_DATA_ASSERT(SQLHelperQuery::IsIDList(rxIDs), cgFile);
    amState = eLoadIDs;
    RecordSet alRecordSet("SELECT ID FROM " + amTableName + " WHERE ID IN(" + rxIDs + ")", "");
    std::vector<TPtMesswert*> alObjects;
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        boost::shared_ptr<TPtMesswert> plObject(new TPtMesswert());
        plObject->SetDbId(amTableName, alRecordSet.Get<int>(0));
        alResult.push_back(plObject);
        alObjects.push_back(plObject.get());
    }
    BulkLoad(alObjects);
    amState = eIdle;
    return alResult;
}

unsigned long CreateMeasurementTable()
{
    std::string alColumns;
    for (const std::string& rlColumn : TPtMesswertSQL::GetMeasurementColumns())
        alColumns += ", " + rlColumn + (rlColumn == cgAuditrixStatus ? " INTEGER" : " TEXT");
    DBServer::ExecuteSQLNoResult("CREATE TABLE Measurement (ID INTEGER PRIMARY KEY, ObjectInfoID INTEGER"
                                     + alColumns + ");"
                                     "CREATE INDEX MeasurementObjectInfo ON Measurement (ObjectInfoID);",
                                 true);
    return 0;
}
