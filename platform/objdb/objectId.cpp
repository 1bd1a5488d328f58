/*
 * Implements the information part of persistent objects: name, additional information, owner,
 * group, date and time, with copying, moving, job-file text and printing. The information text
 * sits in the base's optional Extras, and owner and group are one shared record, which keeps plain
 * objects small. Copies and moves pass on the information but leave ids and the stored mark alone.
 * The id methods first drop ids voided by a rollback, and the remaining virtuals are neutral
 * defaults for derived classes to override.
 */
#include "platform/objdb/objectId.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Interned.h"
#include "platform/objdb/DBServer.h"

#include "platform/util/ASCIIFile.h"
#include "platform/util/MyPrinter.h"

#include <cstdio>

namespace
{
const char* const cgKeyName = "Name";
const char* const cgKeyInfo = "Info";
const char* const cgKeyOwner = "Owner";
const char* const cgKeyGroup = "OwnerGroup";
const char* const cgKeyDate = "Date";
} // namespace

std::size_t objectId::Ownership::Hash::operator()(const Ownership& rxValue) const
{
    const std::hash<std::string> alHash;
    // The factor makes the order count, so owner "a" with group "b" normally hashes differently
    // from owner "b" with group "a".
    return alHash(rxValue.amOwner) * 31 + alHash(rxValue.amGroup);
}

// The null lasts only until SetOwnership below; GetOwner and GetOwnerGroup dereference the pointer
// unchecked, so it must be set before the constructor ends.
objectId::objectId() : amOwnership(nullptr)
{
    const AccessControl& rlAccess = AccessControl::Get();
    SetOwnership(rlAccess.GetCurrentUser(), rlAccess.GetDefaultOwnerGroup());
}

// The base is default-constructed on purpose: the new object starts without ids, marks or
// transaction copies, and the information is brought over from the extras separately.
objectId::objectId(const objectId& rxOther)
    : PtObject(), amTime(rxOther.amTime), amBezeichnung(rxOther.amBezeichnung), amOwnership(rxOther.amOwnership),
      amDate(rxOther.amDate)
{
    SetZusatzInfo(rxOther.OwnInfo());
}

objectId::objectId(objectId&& rxOther) noexcept : PtObject(), amOwnership(rxOther.amOwnership)
{
    TakeInformationFrom(rxOther);
}

objectId& objectId::operator=(const objectId& rxOther)
{
    if (this != &rxOther)
        rxOther.CopyInformationTo(*this);
    return *this;
}

objectId& objectId::operator=(objectId&& rxOther) noexcept
{
    if (this != &rxOther)
        TakeInformationFrom(rxOther);
    return *this;
}

void objectId::TakeInformationFrom(objectId& rxSource)
{
    // The source loses its name and information but keeps its ownership, date and time, so its
    // ownership pointer stays valid after the move.
    amBezeichnung = std::move(rxSource.amBezeichnung);
    // The information is the one extra a source may give away whole.
    if (rxSource.amExtras && !rxSource.amExtras->amInfo.IsEmpty())
    {
        String alInfo;
        // Swapping leaves the source's text empty, which lets its extras be freed unless ids,
        // marks or transaction copies still need them.
        std::swap(alInfo, rxSource.amExtras->amInfo);
        rxSource.DropExtrasWhenEmpty();
        SetZusatzInfo(alInfo);
    }
    else
        SetZusatzInfo(String());
    amOwnership = rxSource.amOwnership;
    amDate = rxSource.amDate;
    amTime = rxSource.amTime;
}

void objectId::SetOwnership(const std::string& rxOwner, const std::string& rxGroup)
{
    // The record is shared with other objects, so a change looks up another record instead of
    // editing this one. The temporary copies both texts first, which lets SetOwner and
    // SetOwnerGroup pass references into the current record.
    amOwnership = Interned<Ownership, Ownership::Hash>::Of(Ownership{rxOwner, rxGroup});
}

void objectId::SetZusatzInfo(const String& rxInfo)
{
    // An empty text never creates extras; it clears an existing one and releases the extras if
    // nothing else is in them.
    if (!rxInfo.IsEmpty())
        GetExtras().amInfo = rxInfo;
    else if (amExtras)
    {
        amExtras->amInfo = String();
        DropExtrasWhenEmpty();
    }
}

objectId::~objectId() = default;

bool objectId::GetStructure(int, MemberVarSTRUCT&) const
{
    return false;
}

short objectId::GetNrOfMemberVars() const
{
    return 0;
}

ClassIDTYPE objectId::GetClassID() const
{
    return ClassIDs::ObjectInfo;
}

bool objectId::CheckData() const
{
    return true;
}

long objectId::GetSize() const
{
    // An estimate in bytes: texts count two bytes per UTF-16 unit, so a ten-character name adds
    // 20. The shared owner and group are counted in full for each object.
    return long(sizeof(objectId) + amBezeichnung.Len() * 2 + OwnInfo().Len() * 2 + GetOwner().size()
                + GetOwnerGroup().size());
}

bool objectId::IsReadOnly() const
{
    return false;
}

void objectId::CopyThisTo(PtObject& rxTarget) const
{
    // The cast holds because PtObject's constructors are private and open only to objectId, so
    // every PtObject is part of an objectId.
    CopyInformationTo(static_cast<objectId&>(rxTarget));
}

void objectId::CopyInformationTo(objectId& rxTarget) const
{
    rxTarget.amBezeichnung = amBezeichnung;
    rxTarget.SetZusatzInfo(OwnInfo());
    rxTarget.amOwnership = amOwnership;
    rxTarget.amDate = amDate;
    rxTarget.amTime = amTime;
}

int objectId::GetDbId(const std::string& rxTable) const
{
    // An id given by an insert that was since rolled back must go first, or the caller would be
    // told of a row that does not exist.
    DropVoidIds();
    const int* plFound = FindDbId(rxTable);
    return plFound ? *plFound : 0;
}

void objectId::SetDbId(const std::string& rxTable, int axID)
{
    DropVoidIds();
    int* plFound = FindDbId(rxTable);
    // An id of 0 means no row and removes the entry. Setting the id already held changes nothing,
    // so the mark of a row inserted by an open transaction survives.
    if (axID == 0)
    {
        if (plFound)
            EraseDbId(rxTable);
    }
    else if (!plFound)
        AddDbId(rxTable, axID);
    else if (*plFound != axID)
    {
        // Another row: the mark of the one inserted goes.
        EraseDbId(rxTable);
        AddDbId(rxTable, axID);
    }
}

void objectId::ClearDbIds()
{
    for (int i = 0; i < cmPlacedIds; ++i)
        amTables[i] = 0, amIDs[i] = 0;
    if (amExtras)
    {
        // Ids beyond the two held in place go along with the insert marks, while the information
        // and any in-memory transaction copies stay.
        amExtras->amMoreIds.clear();
        amExtras->amMarks.clear();
        DropExtrasWhenEmpty();
    }
}

const String& objectId::GetZusatzInfo() const
{
    return OwnInfo();
}

const String& objectId::OwnInfo() const
{
    // Lets callers hold a reference even when the object has no extras.
    static const String cgNone;
    return amExtras ? amExtras->amInfo : cgNone;
}

// The base record: name, information, owner, group, date and time; never
// the database ids.
bool objectId::read(ASCIIFile& rxFile)
{
    String alName, alInfo, alOwner, alGroup;
    int alYear, alMonth, alDay, alHour, alMinute, alSecond;
    // Everything goes into locals first, so a missing or bad entry leaves the object unchanged.
    // The order must match write: name, information, owner, group, date.
    if (!rxFile.ReadLine(String(cgKeyName), alName, true) || !rxFile.ReadLine(String(cgKeyInfo), alInfo, true)
        || !rxFile.ReadLine(String(cgKeyOwner), alOwner, true) || !rxFile.ReadLine(String(cgKeyGroup), alGroup, true)
        || !rxFile.ReadDateTime(String(cgKeyDate), alYear, alMonth, alDay, alHour, alMinute, alSecond))
        return false;
    amBezeichnung = alName;
    SetZusatzInfo(alInfo);
    SetOwnership(alOwner.ToStdString(), alGroup.ToStdString());
    amDate = PtDate(uint16_t(alYear), uint8_t(alMonth), uint8_t(alDay));
    amTime = PtTime(uint8_t(alHour), uint8_t(alMinute), uint8_t(alSecond));
    return true;
}

bool objectId::write(ASCIIFile& rxFile)
{
    rxFile.WriteString(String(cgKeyName), amBezeichnung);
    rxFile.WriteString(String(cgKeyInfo), OwnInfo());
    rxFile.WriteString(String(cgKeyOwner), String(GetOwner()));
    rxFile.WriteString(String(cgKeyGroup), String(GetOwnerGroup()));
    rxFile.WriteDateTime(String(cgKeyDate), amDate.GetYear(), amDate.GetMonth(), amDate.GetDay(), amTime.GetHour(),
                         amTime.GetMin(), amTime.GetSec());
    // The single writes are not checked; the file's state at the end answers for the whole record.
    return rxFile.IsReady();
}

bool objectId::SupportsCXF() const
{
    return false;
}

bool objectId::ReadCXF(const boost::shared_ptr<CxfBridge>&)
{
    return false;
}

bool objectId::WriteCXF(const boost::shared_ptr<CxfBridge>&)
{
    return false;
}

void objectId::Print(MyPrinter& rxPrinter, long axOptions)
{
    rxPrinter.Normal();
    if (axOptions & PRINT_NAME)
    {
        rxPrinter.WriteString(amBezeichnung, 0);
        rxPrinter.WriteLn(1);
    }
    // An empty information prints no line, unlike an empty name, which still ends one.
    if ((axOptions & PRINT_INFO) && !OwnInfo().IsEmpty())
        PrintMultiLineHelper(rxPrinter, OwnInfo(), 0);
    if (axOptions & PRINT_DATE)
    {
        rxPrinter.WriteString(GetDateTimeStr(), 0);
        rxPrinter.WriteLn(1);
    }
}

void objectId::PrintMultiLineHelper(MyPrinter& rxPrinter, const String& rxText, long axColumn)
{
    const uint16_t alLines = rxText.GetTokenCount(u'\n');
    for (uint16_t i = 0; i < alLines; ++i)
    {
        String alLine = rxText.GetToken(i, u'\n');
        // Splitting at the line feed leaves the CR of a CR LF pair behind: "a\r\nb" gives "a\r"
        // and "b", printed as "a" and "b".
        alLine.EraseTrailingChars(u'\r');
        rxPrinter.WriteString(alLine, axColumn);
        rxPrinter.WriteLn(1);
    }
}

bool objectId::DoDelete()
{
    return Delete() == PT_OK;
}

bool objectId::GetIcon(Bitmap&, int) const
{
    return false;
}

int objectId::GetType() const
{
    return 0;
}

bool objectId::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    rxChildren.clear();
    return false;
}

bool objectId::HasChildren(FlagSet&)
{
    return false;
}

void objectId::CheckAndCorrectLoadedData()
{
}

void objectId::PostRestore()
{
}

void objectId::RestoreTransactionCopy(const objectId& rxCopy)
{
    // CopyThisTo is virtual and runs on the copy, so the copy must be of this object's class for a
    // derived class's own values to come back.
    rxCopy.CopyThisTo(*this);
}

String objectId::GetDateStr() const
{
    char alText[32];
    // Day and month are padded to two digits, the year to four: 5 March 2024 gives "05.03.2024".
    std::snprintf(alText, sizeof alText, "%02u.%02u.%04u", amDate.GetDay(), amDate.GetMonth(), amDate.GetYear());
    return String(alText);
}

String objectId::GetTimeStr(bool axWithoutSeconds) const
{
    std::string alText = TimePartText(amTime);
    // The first five characters are hours and minutes: "14:05:09" becomes "14:05".
    return String(axWithoutSeconds ? alText.substr(0, 5) : alText);
}

String objectId::GetDateTimeStr() const
{
    return GetDateStr() + " " + GetTimeStr();
}
