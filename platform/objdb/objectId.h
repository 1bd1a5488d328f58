#pragma once
// The persistent object base. THBaseObject is the root, PtObject gives the
// persistence (database ids per table, the stored mark, Store, Refresh,
// Delete, the address) and objectId the object information and the virtual
// operations every database class answers. A copy is a new object: it never
// carries the database ids or the stored mark of its source.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objdb/PtDate.h"
#include "platform/objdb/StoredHolder.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ASCIIFile;
class Bitmap;
class CxfBridge;
class FlagSet;
class MyPrinter;
class objectId;

// 0 is success.
enum PtErrorCode
{
    PT_OK = 0,
    PT_ERROR = 1,
    PT_NOT_FOUND = 2,
    PT_NO_ACCESS = 3,
    PT_ROLLED_BACK = 4,
    // Another workstation holds the object.
    PT_IN_USE = 5,
    // The disk has no room for the change.
    PT_DISK_FULL = 6,
};

// How much of an object a write takes in; the mappers always write the
// whole object, whichever is given.
enum PtDepthMode
{
    PT_DEPTH_OBJECT = 1,
    PT_DEPTH_ALL = 2,
};

// One member as a class describes it. The database classes give its byte
// position (amOffset) and a kind-dependent value (amValue). The job-file
// classes give the count (byte width of an enumeration or element count of
// an array), the location (the member itself; for an embedded object its
// THBaseObject, for an object list its THObjectList), the class id of an
// embedded object or of a list's elements, and the kind of an array's or
// list's elements.
struct MemberVarSTRUCT
{
    int32_t amKind = 0;
    uint16_t amCount = 0;
    void* amLocation = nullptr;
    int32_t amClassID = 0;
    int32_t amElementKind = 0;
    long amOffset = 0;
    long amValue = 0;
};

// The root of every described class: the builder walks an object through
// these five operations.
class THBaseObject
{
public:
    virtual ~THBaseObject() = default;
    // False when axIndex is out of range.
    virtual bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const;
    virtual short GetNrOfMemberVars() const;
    virtual ClassIDTYPE GetClassID() const;
    virtual bool CheckData() const;
    virtual long GetSize() const;
};

class PtObject : public THBaseObject
{
public:
    // Each runs the object's mapper inside a transaction and answers PT_OK
    // only when the work was committed (or belongs to an open transaction
    // that can still commit).
    PtErrorCode Store(PtDepthMode axDepth = PT_DEPTH_ALL);
    PtErrorCode Refresh();
    PtErrorCode Delete(PtDepthMode axDepth = PT_DEPTH_ALL);
    // A write of the object's rows by other means than its mapper's (a
    // sample linked to a series, a sample and its links deleted), checked
    // and run as Store or Delete: the holders as stored first, then the
    // object's group and its own rows as stored.
    PtErrorCode StoreRows(const std::function<void()>& rxWrite);
    PtErrorCode DeleteRows(const std::function<void()>& rxWrite);
    // The holder whose group refused this thread's latest Store, Delete,
    // StoreRows or DeleteRows (the object itself, of kind "object", where its
    // own group refused it); none when the rights refused nothing.
    static std::optional<StoredHolder> GetRefusingHolder();

    bool GetIsStored() const;
    void SetIsStored(bool axIsStored);
    // "<table>:<id>" in the table of the object's class; "" without an id.
    std::string GetURL() const;

    // Called by the mappers when they inserted the object's row in rxTable:
    // should that transaction roll back, the id and the stored mark it gave
    // are void again.
    void NoteInsertedRow(const std::string& rxTable);

    // In-memory transactions, nested: each begins with a copy of the
    // object's values that the caller made (CopyThisTo into a new object of
    // its class). An abort restores the object from the latest copy
    // (objectId::RestoreTransactionCopy), a commit keeps its changes; both
    // drop the copy and answer false when no transaction is open.
    void BeginTransaction(const boost::shared_ptr<objectId>& rxCopy);
    bool CommitTransaction();
    bool AbortTransaction();
    bool IsInTransaction() const { return amExtras && !amExtras->amTransactionCopies.empty(); }

    ~PtObject() override;

private:
    friend class objectId;
    PtObject() = default;
    PtObject(const PtObject&) : THBaseObject() {}
    PtObject& operator=(const PtObject&) { return *this; }

    objectId& Self();
    const objectId& Self() const;
    void DropVoidIds() const;

    // What few objects need, made when first needed: ids past the two held
    // in place, the marks of rows inserted by a transaction still open, the
    // in-memory transaction copies and objectId's additional information.
    struct Extras
    {
        struct Mark
        {
            uint8_t amTable;
            // The open transaction that inserted the row, until it has ended.
            uint64_t amInsertedIn;
        };
        std::vector<std::pair<uint8_t, int>> amMoreIds;
        std::vector<Mark> amMarks;
        // DBServer::TransactionChanges when every mark was last found open;
        // 0: not since the last mark came.
        uint64_t amMarksOpenAt = 0;
        // Never copied: a copy is in no transaction.
        std::vector<boost::shared_ptr<objectId>> amTransactionCopies;
        String amInfo;
        bool IsEmpty() const;
    };
    Extras& GetExtras() const;
    void DropExtrasWhenEmpty() const;
    // The id's place, nullptr when the object has none in the table.
    int* FindDbId(const std::string& rxTable) const;
    void EraseDbId(const std::string& rxTable);
    void AddDbId(const std::string& rxTable, int axID);
    void SetMark(uint8_t axTable, uint64_t axTransaction) const;

    static constexpr int cmPlacedIds = 2;
    mutable std::unique_ptr<Extras> amExtras;
    // An object has an id in one or two tables (its own and its
    // information's): those are held in place, each by the number of its
    // table's name (0: the place is free).
    mutable int amIDs[cmPlacedIds] = {};
    mutable uint8_t amTables[cmPlacedIds] = {};
    mutable bool amIsStored = false;
};

class objectId : public PtObject
{
public:
    // A new object: created now, owned by the current user, in the user's
    // first writeable data-access group.
    objectId();
    objectId(const objectId& rxOther);
    // Takes the information; like a copy, it never carries ids or the stored mark.
    objectId(objectId&& rxOther) noexcept;
    // Copies (takes) the information; the ids and the stored mark stay this object's.
    objectId& operator=(const objectId& rxOther);
    objectId& operator=(objectId&& rxOther) noexcept;
    ~objectId() override;

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override;
    // A plain objectId is the object information of class 50.
    ClassIDTYPE GetClassID() const override;
    bool CheckData() const override;
    long GetSize() const override;
    virtual bool IsReadOnly() const;
    // Copies the information (never ids or the stored mark) into an objectId.
    virtual void CopyThisTo(PtObject& rxTarget) const;
    // 0 when the object has no row in the table.
    virtual int GetDbId(const std::string& rxTable) const;
    virtual void SetDbId(const std::string& rxTable, int axID);
    virtual void ClearDbIds();
    virtual const String& GetZusatzInfo() const;
    virtual bool read(ASCIIFile& rxFile);
    virtual bool write(ASCIIFile& rxFile);
    virtual bool SupportsCXF() const;
    virtual bool ReadCXF(const boost::shared_ptr<CxfBridge>& rxDocument);
    virtual bool WriteCXF(const boost::shared_ptr<CxfBridge>& rxDocument);
    // axOptions: PRINT_NAME, PRINT_INFO and PRINT_DATE combined.
    virtual void Print(MyPrinter& rxPrinter, long axOptions);
    // Deletes the object from the database; true on success.
    virtual bool DoDelete();
    virtual bool GetIcon(Bitmap& rxIcon, int axKind) const;
    virtual int GetType() const;
    virtual bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes);
    virtual bool HasChildren(FlagSet& rxTypes);
    virtual void CheckAndCorrectLoadedData();
    virtual void PostRestore();
    // An aborted in-memory transaction puts the copy's values back; ids and
    // the stored mark stay this object's. By default CopyThisTo from the copy.
    virtual void RestoreTransactionCopy(const objectId& rxCopy);

    const String& GetBezeichnung() const { return amBezeichnung; }
    void SetBezeichnung(const String& rxName) { amBezeichnung = rxName; }
    void SetZusatzInfo(const String& rxInfo);
    const std::string& GetOwner() const { return amOwnership->amOwner; }
    void SetOwner(const std::string& rxOwner) { SetOwnership(rxOwner, amOwnership->amGroup); }
    // An empty group is open to everybody.
    const std::string& GetOwnerGroup() const { return amOwnership->amGroup; }
    void SetOwnerGroup(const std::string& rxGroup) { SetOwnership(amOwnership->amOwner, rxGroup); }
    const PtDate& GetDate() const { return amDate; }
    void SetDate(const PtDate& rxDate) { amDate = rxDate; }
    const PtTime& GetTime() const { return amTime; }
    void SetTime(const PtTime& rxTime) { amTime = rxTime; }
    // "DD.MM.YYYY", "HH:MM:SS" (or "HH:MM"), and both with a blank between.
    String GetDateStr() const;
    String GetTimeStr(bool axWithoutSeconds = false) const;
    String GetDateTimeStr() const;

    enum PrintOption : long { PRINT_NAME = 1, PRINT_INFO = 2, PRINT_DATE = 4 };
    // Each line of the text at the column, each ended with a line feed.
    static void PrintMultiLineHelper(MyPrinter& rxPrinter, const String& rxText, long axColumn);

private:
    void CopyInformationTo(objectId& rxTarget) const;
    void TakeInformationFrom(objectId& rxSource);
    const String& OwnInfo() const;

    // Owner and group, shared by every object that has the same.
    struct Ownership
    {
        std::string amOwner;
        std::string amGroup;
        friend bool operator==(const Ownership&, const Ownership&) = default;
        struct Hash
        {
            std::size_t operator()(const Ownership& rxValue) const;
        };
    };
    void SetOwnership(const std::string& rxOwner, const std::string& rxGroup);

    // The order packs the members into the base's free bytes.
    PtTime amTime;
    String amBezeichnung;
    const Ownership* amOwnership;
    PtDate amDate;
};
