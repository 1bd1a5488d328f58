/*
 * Maps measured values to rows of table Measurement, each linked to an ObjectInfo row by
 * ObjectInfoID. The column list of GetMeasurementColumns and the position enum fix the order
 * shared by writing, reading and table creation. Writing goes through OwnTexts, which checks a
 * value and turns it into texts, for a record set or for the multi-row insert of StoreNewRows.
 * Reading ends in ReadOwnFieldsAt, which parses all fields before it sets them in the object; the
 * bulk loads reach it through LoadRows, where one mapper with amBulk set reads each wanted row of
 * a cursor into the object its ID names.
 */
#include "platform/instrument/TPtMesswertSQL.h"

#include "platform/base/Assertion.h"
#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/instrument/ValueRules.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/ObjectInfoSQL.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/RowCursor.h"
#include "platform/objdb/RowInsert.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace
{
const char* const cgFile = "TPtMesswertSQL";
const char* const cgTable = "Measurement";
constexpr std::size_t cgKnownConditions = 16;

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

std::string TextAt(const RecordSet& rxRow, int axPosition)
{
    return rxRow.GetValue(axPosition);
}

// Together with the overload above it lets the reading templates take either row type. This one
// returns a view into the cursor's row, to be copied before the cursor moves on.
std::string_view TextAt(const RowCursor& rxRow, int axPosition)
{
    return rxRow.GetText(axPosition);
}

int IntAt(const RecordSet& rxRow, int axPosition)
{
    return RecordSet::FromText<int>(rxRow.GetValue(axPosition));
}

int IntAt(const RowCursor& rxRow, int axPosition)
{
    return rxRow.GetInt(axPosition);
}

// The texts of rxCount columns from rxFirst on in rxPositions.
template <typename Row>
std::vector<std::string> ReadTexts(const Row& rxRow, const std::vector<int>& rxPositions, std::size_t axFirst,
                                   std::size_t axCount)
{
    std::vector<std::string> alTexts;
    alTexts.reserve(axCount);
    for (std::size_t i = axFirst; i < axFirst + axCount; ++i)
        alTexts.emplace_back(TextAt(rxRow, rxPositions[i]));
    return alTexts;
}

// The texts of a condition written lately: the rows of a store share few.
const std::vector<std::string>& ConditionTexts(const MeasuringCondition& rxCondition)
{
    struct Known
    {
        MeasuringCondition amCondition;
        std::vector<std::string> amTexts;
    };
    // Holds up to four conditions per thread. With A, B, C and D known, a new E drops A, the
    // oldest entry, even if A was just used. The returned reference points into this vector, so it
    // holds only until the next call with an unknown condition; OwnTexts copies the texts at once.
    thread_local std::vector<Known> tlKnown;
    for (const Known& rlKnown : tlKnown)
        if (rlKnown.amCondition == rxCondition)
            return rlKnown.amTexts;
    if (tlKnown.size() >= 4)
        tlKnown.erase(tlKnown.begin());
    tlKnown.push_back({rxCondition, MeasuringConditionText::FromCondition(rxCondition)});
    return tlKnown.back().amTexts;
}

// Positions in GetMeasurementColumns.
enum : std::size_t
{
    // The numbers follow from the column groups: six condition texts at 0 to 5, three spectrum
    // texts at 6 to 8, the spectrum at 9, six L*a*b* condition texts at 10 to 15, their values at
    // 16, then the single columns up to 21. A column put into the list shifts all positions after
    // it, and these have to be changed with it.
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

// The order here is that of the position enum and of the texts from OwnTexts. The list is built on
// the first call and shared from then on.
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

// Returns 22 texts, one for each column of GetMeasurementColumns and in that order, or throws a
// DBServerException with the value's name if ValueRules finds a fault. Callers pair texts and
// columns by index alone, so no branch may leave a position out.
std::vector<std::string> TPtMesswertSQL::OwnTexts(const TPtMesswert& rxValue)
{
    using namespace MeasuringConditionText;
    if (const std::string alFault = ValueRules::MeasurementFault(rxValue); !alFault.empty())
        throw DBServerException("\"" + rxValue.GetBezeichnung().ToStdString() + "\" cannot be stored: " + alFault);
    std::vector<std::string> alTexts;
    alTexts.reserve(eAuditrixStatus + 1);
    // Appends exactly axCount texts and fills up with empty ones. Without a spectrum an empty list
    // thus still takes its three positions, and the next text lands at 9.
    const auto Add = [&](std::size_t axCount, const std::vector<std::string>& rxTexts) {
        for (std::size_t i = 0; i < axCount; ++i)
            alTexts.push_back(i < rxTexts.size() ? rxTexts[i] : std::string());
    };
    Add(cgConditionColumns.size(), ConditionTexts(rxValue.GetMeasuringCondition()));
    const bool alSpectrum = rxValue.IsSpectrum();
    Add(cgSpectrumColumns.size(),
        alSpectrum ? FromPhysical(rxValue.GetSpectrum().GetPhysicalConditions()) : std::vector<std::string>());
    alTexts.push_back(alSpectrum ? JoinValues(SpectrumValues(rxValue.GetSpectrum())) : std::string());
    // Without L*a*b* values this refers to the thread's placeholder, so rlLab is used only after
    // IsLab has said yes.
    const LABVector& rlLab = rxValue.GetMeasuredLab();
    if (rxValue.IsLab())
        Add(cgLabColumns.size(), ConditionTexts(rlLab.GetMeasuringCondition()));
    else
        Add(cgLabColumns.size(), {});
    alTexts.push_back(rxValue.IsLab() ? JoinValues({rlLab[0], rlLab[1], rlLab[2]}) : std::string());
    alTexts.push_back(EnumConverter<ValueFilterType>(rxValue.GetPhysicalFilter()).ToString());
    const InstrumentInfo& rlInstrument = rxValue.GetInstrumentInfo();
    alTexts.push_back(rlInstrument.GetInstrumentType());
    alTexts.push_back(rlInstrument.GetSerialNumber());
    alTexts.push_back(rlInstrument.GetVersion());
    alTexts.push_back(NumberText::FromInt(int(rxValue.GetAuditrixStatus())));
    return alTexts;
}

void TPtMesswertSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    std::vector<std::string> alTexts = OwnTexts(*pmObject);
    const std::vector<std::string>& rlColumns = GetMeasurementColumns();
    for (std::size_t i = 0; i < rlColumns.size(); ++i)
        rxRecordSet.SetValue(rlColumns[i], alTexts[i]);
}

namespace
{
RowInsert& NewRowInsert()
{
    // One insert for the process, with ObjectInfoID in front of the 22 own columns. ID is left
    // out; its value comes back from InsertRows.
    static RowInsert agInsert = [] {
        std::vector<std::string> alColumns{"ObjectInfoID"};
        const std::vector<std::string>& rlOwn = TPtMesswertSQL::GetMeasurementColumns();
        alColumns.insert(alColumns.end(), rlOwn.begin(), rlOwn.end());
        return RowInsert(cgTable, std::move(alColumns));
    }();
    return agInsert;
}
} // namespace

bool TPtMesswertSQL::HasNoRows(const TPtMesswert& rxValue)
{
    return rxValue.GetDbId(cgTable) == 0 && rxValue.GetDbId("ObjectInfo") == 0;
}

void TPtMesswertSQL::StoreNew(TPtMesswert& rxValue)
{
    if (!HasNoRows(rxValue))
    {
        TPtMesswertSQL(&rxValue).Store();
        return;
    }
    StoreNewRows({&rxValue});
}

void TPtMesswertSQL::StoreNewRows(const std::vector<TPtMesswert*>& rxValues)
{
    // Each value checked as one at a time would check it, all before a row is written.
    SQLParameters alInfoValues;
    alInfoValues.reserve(5 * rxValues.size());
    std::vector<std::vector<std::string>> alTexts;
    alTexts.reserve(rxValues.size());
    for (TPtMesswert* plValue : rxValues)
    {
        TW_DATA_ASSERT(HasNoRows(*plValue), cgFile);
        TW_DATA_ASSERT(plValue->IsReadOnly() == false, cgFile);
        ObjectInfoSQL::AppendNewRow(*plValue, alInfoValues);
        alTexts.push_back(OwnTexts(*plValue));
    }
    // Both inserts belong to one transaction. The ObjectInfo rows go first, since each Measurement
    // row needs the id of its information row, which the loop below reads from the objects.
    TransactionGuardSQL alGuard;
    ObjectInfoSQL::InsertNewRows(std::vector<objectId*>(rxValues.begin(), rxValues.end()), std::move(alInfoValues));
    SQLParameters alValues;
    // Per row 21 + 2 = 23 parameters: ObjectInfoID and the 22 own texts, flattened in the column
    // order of NewRowInsert.
    alValues.reserve(rxValues.size() * (eAuditrixStatus + 2));
    for (std::size_t i = 0; i < rxValues.size(); ++i)
    {
        alValues.emplace_back(rxValues[i]->GetDbId("ObjectInfo"));
        for (std::string& rlText : alTexts[i])
            alValues.emplace_back(std::move(rlText));
    }
    const std::vector<long long> alKeys = NewRowInsert().InsertRows(std::move(alValues));
    for (std::size_t i = 0; i < rxValues.size(); ++i)
        ObjectInfoSQL::TakeNewKey(*rxValues[i], cgTable, alKeys.at(i));
}

// The result is indexed by the position enum, not by the place in the row: element eSpectrum tells
// where the query put the spectrum column.
template <typename Row> std::vector<int> TPtMesswertSQL::OwnColumnPositions(const Row& rxRow) const
{
    const std::vector<std::string>& rlColumns = GetMeasurementColumns();
    std::vector<int> alPositions(rlColumns.size());
    // The status is read first, as its check comes first.
    alPositions[eAuditrixStatus] = rxRow.ColumnPosition(amFieldNameExtension + rlColumns[eAuditrixStatus]);
    for (std::size_t i = 0; i < eAuditrixStatus; ++i)
        alPositions[i] = rxRow.ColumnPosition(amFieldNameExtension + rlColumns[i]);
    return alPositions;
}

TPtMesswertSQL::BulkColumns TPtMesswertSQL::FindBulkColumns(const RowCursor& rxRows) const
{
    BulkColumns alColumns;
    const std::string& rlPrefix = amFieldNameExtension;
    alColumns.amLinkedID = rxRows.ColumnPosition(rlPrefix + "ObjectInfoID");
    alColumns.amInfo = ObjectInfoSQL::ColumnPositions(
        rxRows, rlPrefix + CreateSQLFor(ClassIDs::ObjectInfo)->GetFieldNameExtension());
    alColumns.amOwnID = rxRows.ColumnPosition(rlPrefix + "ID");
    alColumns.amOwn = OwnColumnPositions(rxRows);
    return alColumns;
}

// The base's steps of ReadFields, by the columns found once.
void TPtMesswertSQL::ReadBulkRow(const RowCursor& rxRow, TPtMesswert& rxObject)
{
    pmObject = &rxObject;
    BindObject(&rxObject);
    const std::string alInfoTable = "ObjectInfo";
    const int alLinkedID = rxRow.GetInt(amBulk->amLinkedID);
    const int alKnownInfo = rxObject.GetDbId(alInfoTable);
    // An object without an information id takes the row's; one that has an id must have the same,
    // or the row belongs to another object. The Measurement id below follows the same rule.
    if (alKnownInfo == 0)
        rxObject.SetDbId(alInfoTable, alLinkedID);
    TW_DATA_ASSERT(alKnownInfo == 0 || alKnownInfo == alLinkedID, cgFile);
    ObjectInfoSQL::ReadAt(rxObject, rxRow, amBulk->amInfo);
    rxObject.SetIsStored(true);
    const int alID = rxRow.GetInt(amBulk->amOwnID);
    const int alKnownID = rxObject.GetDbId(amTableName);
    if (alKnownID == 0)
        rxObject.SetDbId(amTableName, alID);
    TW_DATA_ASSERT(alKnownID == 0 || alKnownID == alID, cgFile);
    ReadOwnFieldsAt(rxRow, amBulk->amOwn);
}

void TPtMesswertSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    ReadOwnFieldsAt(rxRecordSet, OwnColumnPositions(rxRecordSet));
}

template <typename Row>
MeasuringCondition TPtMesswertSQL::ConditionAt(const Row& rxRow, const std::vector<int>& rxPositions,
                                               std::size_t axFirst)
{
    if (!amBulk)
        return MeasuringConditionText::ToCondition(ReadTexts(rxRow, rxPositions, axFirst, cgConditionColumns.size()));
    // The rows of a load share few conditions: their texts find them.
    std::array<std::string_view, 6> alTexts;
    // For axFirst 10 and i 3 this reads element 13, the LabIlluminant column; with axFirst 0 it
    // reads Illuminant. Views into the cursor's row are enough for the search, so a known
    // condition costs no string copies.
    for (std::size_t i = 0; i < alTexts.size(); ++i)
        alTexts[i] = TextAt(rxRow, rxPositions[axFirst + i]);
    for (const BulkColumns::KnownCondition& rlKnown : amBulk->amConditions)
        if (std::equal(alTexts.begin(), alTexts.end(), rlKnown.amTexts.begin()))
            return rlKnown.amCondition;
    std::vector<std::string> alCopies(alTexts.begin(), alTexts.end());
    // Parsed before the list changes, so a text that throws leaves no entry. With 16 conditions
    // kept, a 17th is parsed anew on each row that has it.
    const MeasuringCondition alCondition = MeasuringConditionText::ToCondition(alCopies);
    // Past a few, the list would cost more than it saves.
    if (amBulk->amConditions.size() >= cgKnownConditions)
        return alCondition;
    BulkColumns::KnownCondition alNew{{}, alCondition};
    std::move(alCopies.begin(), alCopies.end(), alNew.amTexts.begin());
    amBulk->amConditions.push_back(std::move(alNew));
    return amBulk->amConditions.back().amCondition;
}

template <typename Row> void TPtMesswertSQL::ReadOwnFieldsAt(const Row& rxRow, const std::vector<int>& rxPositions)
{
    using namespace MeasuringConditionText;
    const int alStatus = IntAt(rxRow, rxPositions[eAuditrixStatus]);
    if (alStatus < AuditrixStatus0 || alStatus > AuditrixStatus4)
        throw std::invalid_argument("Bad certification status " + std::to_string(alStatus));
    // Everything is read before the object changes: a bad text leaves it as it was.
    const MeasuringCondition alCondition = ConditionAt(rxRow, rxPositions, eCondition);
    std::optional<ReflectanceSpectrum> alSpectrum;
    const std::string alSpectrumText(TextAt(rxRow, rxPositions[eSpectrum]));
    // An empty text means that no spectrum was stored; its condition texts are then not parsed at
    // all.
    if (!alSpectrumText.empty())
        alSpectrum.emplace(SplitValues(alSpectrumText, SpectralBands::Count),
                           ToPhysical(ReadTexts(rxRow, rxPositions, eSpectrumCondition, cgSpectrumColumns.size())));
    std::optional<LABVector> alLab;
    // A view of the cursor's row, or a text of the record set's own.
    const auto alLabValues = TextAt(rxRow, rxPositions[eLabValues]);
    if (!alLabValues.empty())
    {
        std::array<double, 3> alValues{};
        SplitValuesInto(alLabValues, alValues);
        alLab.emplace(float(alValues[0]), float(alValues[1]), float(alValues[2]),
                      ConditionAt(rxRow, rxPositions, eLabCondition));
    }
    const ValueFilterType alFilter = FilterFromText(std::string(TextAt(rxRow, rxPositions[eValueFilter])));
    const InstrumentInfo alInstrument(std::string(TextAt(rxRow, rxPositions[eInstrumentType])),
                                      std::string(TextAt(rxRow, rxPositions[eSerialNumber])),
                                      std::string(TextAt(rxRow, rxPositions[eInstrumentVersion])));
    // The object information was read into the object already.
    pmObject->ClearValues();
    // The object was cleared first because SetSpectrum and SetLab each leave the other kind of
    // value in place; a reused object would otherwise keep old L*a*b* values next to a new
    // spectrum.
    pmObject->SetMeasuringCondition(alCondition);
    if (alSpectrum)
        pmObject->SetSpectrum(*alSpectrum);
    if (alLab)
        pmObject->SetLab(*alLab);
    // Has to follow SetSpectrum and SetLab, which both set the physical filter to that of their
    // own values and would overwrite the stored one.
    pmObject->SetPhysicalFilter(alFilter);
    pmObject->SetInstrumentInfo(alInstrument);
    pmObject->SetAuditrixStatus(AuditrixStatus(alStatus));
}

void TPtMesswertSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    // Both id lists are fetched before anything is deleted: once the Measurement rows are gone,
    // the ids of their ObjectInfo rows could no longer be found through them.
    const std::vector<std::string> alIDs = SQLHelperCommands::GetIDs(cgTable, rxColumn, rxIDs, {"ID", "ObjectInfoID"});
    DeleteWhereIn(cgTable, "ID", alIDs[0]);
    CreateSQLFor(ClassIDs::ObjectInfo)->DeleteByIDs("ID", alIDs[1]);
}

// Loads the rows of the given objects with one IN query over their ids. Nothing is sent when no id
// was collected, and an object whose id has no row is left unread without a report.
void TPtMesswertSQL::BulkLoad(const std::vector<TPtMesswert*>& rxObjects)
{
    std::string alIDs;
    std::unordered_map<int, TPtMesswert*> alMapIDtoMesswert;
    for (TPtMesswert* plObject : rxObjects)
        AddObjectToIDMapIn(amTableName, plObject, alIDs, alMapIDtoMesswert);
    if (!alIDs.empty())
        LoadRows(" WHERE " + amTableName + ".ID IN(" + alIDs + ")", alMapIDtoMesswert);
}

void TPtMesswertSQL::LoadLinked(const std::vector<TPtMesswert*>& rxObjects, const std::string& rxLinkTable,
                                const std::string& rxOwnerIDs)
{
    std::unordered_map<int, TPtMesswert*> alMapIDtoMesswert;
    for (TPtMesswert* plObject : rxObjects)
    {
        const int alID = plObject->GetDbId(amTableName);
        if (alID != 0 && !alMapIDtoMesswert.emplace(alID, plObject).second)
            ReportIDTwice(__LINE__);
    }
    // The owner ids go into the SQL as plain text, so they have to be a list of ids. This is
    // checked even when the range query below makes them unnecessary.
    TW_DATA_ASSERT(SQLHelperQuery::IsIDList(rxOwnerIDs), cgFile);
    if (alMapIDtoMesswert.empty())
        return;
    const auto [alLowest, alHighest] = std::minmax_element(
        alMapIDtoMesswert.begin(), alMapIDtoMesswert.end(),
        [](const auto& rxLeft, const auto& rxRight) { return rxLeft.first < rxRight.first; });
    // long long holds the difference of any two ints. With 100 values, ids 500 to 699 span 199,
    // less than 200, and are read as a range; ids 500 to 700 span 200 and take the subselect.
    const long long alFirst = alLowest->first, alLast = alHighest->first;
    // Values stored together lie close: their id range is read by the
    // primary key and the few rows of others in it are passed over.
    if (alLast - alFirst < 2 * static_cast<long long>(alMapIDtoMesswert.size()))
        LoadRows(" WHERE " + amTableName + ".ID BETWEEN ? AND ?", alMapIDtoMesswert, {alFirst, alLast});
    else
        // A semi-join: the server hashes the narrow link rows, not the
        // measured values, and a value linked twice comes once.
        LoadRows(" WHERE " + amTableName + ".ID IN(SELECT Link.SampleID FROM " + rxLinkTable
                     + " Link WHERE Link.SerieID IN(" + rxOwnerIDs + "))",
                 alMapIDtoMesswert);
}

// Reads the selected rows into the objects of the map. Each object read is erased from the map, so
// what remains afterwards had no row. Rows with an id not in the map are skipped, which the range
// query of LoadLinked counts on.
void TPtMesswertSQL::LoadRows(const std::string& rxSelection, std::unordered_map<int, TPtMesswert*>& rxIDtoMesswert,
                              const SQLParameters& rxParameters)
{
    TransactionGuardSQL alGuard;
    RowCursor alRows(GetSelectStatement() + rxSelection, rxParameters);
    // One mapper reads every row, its columns found once.
    TPtMesswertSQL alMapper(nullptr);
    alMapper.amBulk = alMapper.FindBulkColumns(alRows);
    while (alRows.Next())
    {
        // A row of a value read already (a link made meanwhile) is passed over.
        auto alFound = rxIDtoMesswert.find(alRows.GetInt(alMapper.amBulk->amOwnID));
        if (alFound == rxIDtoMesswert.end())
            continue;
        alMapper.ReadBulkRow(alRows, *alFound->second);
        rxIDtoMesswert.erase(alFound);
    }
}

// Ids without a row are dropped: the first query finds the ids that exist, and only for these are
// objects made and then filled by BulkLoad. The result follows the order of that query, not of
// rxIDs.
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

// Takes the columns from the list the mapper reads and writes by, so a new column there reaches
// new tables by itself. The status is the one INTEGER among them; the rest are TEXT, the spectrum
// and L*a*b* values being stored as joined texts. The index serves lookups by ObjectInfoID.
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
