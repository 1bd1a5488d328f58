#include "platform/objdb/objectId.h"

#include "platform/base/AccessControl.h"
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

objectId::objectId()
    : amOwner(AccessControl::Get().GetCurrentUser()), amOwnerGroup(AccessControl::Get().GetDefaultOwnerGroup())
{
}

objectId::objectId(const objectId& rxOther)
    : PtObject(), amBezeichnung(rxOther.amBezeichnung), amZusatzInfo(rxOther.amZusatzInfo), amOwner(rxOther.amOwner),
      amOwnerGroup(rxOther.amOwnerGroup), amDate(rxOther.amDate), amTime(rxOther.amTime)
{
}

objectId& objectId::operator=(const objectId& rxOther)
{
    if (this != &rxOther)
        rxOther.CopyInformationTo(*this);
    return *this;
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
    return long(sizeof(objectId) + amBezeichnung.Len() * 2 + amZusatzInfo.Len() * 2 + amOwner.size()
                + amOwnerGroup.size());
}

bool objectId::IsReadOnly() const
{
    return false;
}

void objectId::CopyThisTo(PtObject& rxTarget) const
{
    CopyInformationTo(static_cast<objectId&>(rxTarget));
}

void objectId::CopyInformationTo(objectId& rxTarget) const
{
    rxTarget.amBezeichnung = amBezeichnung;
    rxTarget.amZusatzInfo = amZusatzInfo;
    rxTarget.amOwner = amOwner;
    rxTarget.amOwnerGroup = amOwnerGroup;
    rxTarget.amDate = amDate;
    rxTarget.amTime = amTime;
}

int objectId::GetDbId(const std::string& rxTable) const
{
    DropVoidIds();
    const DbId* plFound = FindDbId(rxTable);
    return plFound ? plFound->amID : 0;
}

void objectId::SetDbId(const std::string& rxTable, int axID)
{
    DropVoidIds();
    DbId* plFound = FindDbId(rxTable);
    if (axID == 0)
    {
        if (plFound)
            amDbIds.erase(amDbIds.begin() + (plFound - amDbIds.data()));
    }
    else if (!plFound)
    {
        if (amDbIds.empty())
            amDbIds.reserve(2);
        amDbIds.push_back(DbId{rxTable, axID, 0});
    }
    else if (plFound->amID != axID)
        *plFound = DbId{rxTable, axID, 0};
}

void objectId::ClearDbIds()
{
    amDbIds.clear();
}

const String& objectId::GetZusatzInfo() const
{
    return amZusatzInfo;
}

// The base record: name, information, owner, group, date and time; never
// the database ids.
bool objectId::read(ASCIIFile& rxFile)
{
    String alName, alInfo, alOwner, alGroup;
    int alYear, alMonth, alDay, alHour, alMinute, alSecond;
    if (!rxFile.ReadLine(String(cgKeyName), alName, true) || !rxFile.ReadLine(String(cgKeyInfo), alInfo, true)
        || !rxFile.ReadLine(String(cgKeyOwner), alOwner, true) || !rxFile.ReadLine(String(cgKeyGroup), alGroup, true)
        || !rxFile.ReadDateTime(String(cgKeyDate), alYear, alMonth, alDay, alHour, alMinute, alSecond))
        return false;
    amBezeichnung = alName;
    amZusatzInfo = alInfo;
    amOwner = alOwner.ToStdString();
    amOwnerGroup = alGroup.ToStdString();
    amDate = PtDate(uint16_t(alYear), uint8_t(alMonth), uint8_t(alDay));
    amTime = PtTime(uint8_t(alHour), uint8_t(alMinute), uint8_t(alSecond));
    return true;
}

bool objectId::write(ASCIIFile& rxFile)
{
    rxFile.WriteString(String(cgKeyName), amBezeichnung);
    rxFile.WriteString(String(cgKeyInfo), amZusatzInfo);
    rxFile.WriteString(String(cgKeyOwner), String(amOwner));
    rxFile.WriteString(String(cgKeyGroup), String(amOwnerGroup));
    rxFile.WriteDateTime(String(cgKeyDate), amDate.GetYear(), amDate.GetMonth(), amDate.GetDay(), amTime.GetHour(),
                         amTime.GetMin(), amTime.GetSec());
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
    if ((axOptions & PRINT_INFO) && !amZusatzInfo.IsEmpty())
        PrintMultiLineHelper(rxPrinter, amZusatzInfo, 0);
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
    rxCopy.CopyThisTo(*this);
}

String objectId::GetDateStr() const
{
    char alText[32];
    std::snprintf(alText, sizeof alText, "%02u.%02u.%04u", amDate.GetDay(), amDate.GetMonth(), amDate.GetYear());
    return String(alText);
}

String objectId::GetTimeStr(bool axWithoutSeconds) const
{
    std::string alText = TimePartText(amTime);
    return String(axWithoutSeconds ? alText.substr(0, 5) : alText);
}

String objectId::GetDateTimeStr() const
{
    return GetDateStr() + " " + GetTimeStr();
}
