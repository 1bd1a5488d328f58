#include "platform/objdb/objectId.h"

#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServer.h"

#include <cstdio>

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
    auto alFound = amDbIds.find(rxTable);
    return alFound == amDbIds.end() ? 0 : alFound->second.amID;
}

void objectId::SetDbId(const std::string& rxTable, int axID)
{
    DropVoidIds();
    if (axID == 0)
        amDbIds.erase(rxTable);
    else if (amDbIds[rxTable].amID != axID)
        amDbIds[rxTable] = DbId{axID, 0};
}

void objectId::ClearDbIds()
{
    amDbIds.clear();
}

const String& objectId::GetZusatzInfo() const
{
    return amZusatzInfo;
}

bool objectId::read(ASCIIFile&)
{
    return false;
}

bool objectId::write(ASCIIFile&)
{
    return false;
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

void objectId::Print(MyPrinter&, long)
{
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
