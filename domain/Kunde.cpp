/*
 * Implements customers and groups, two kinds of owner of standards and jobs that share BasisKunde.
 * The base fetches both lists from the database through the queries of their classes and turns
 * standards into the kind of child a caller asks for. A Kunde reloads before it lists its
 * children, and the global KarteiMode decides what they are; a Gruppe lists the standards it
 * already holds. Editing works on the object itself and ends in StoredEdit::Store, while a
 * read-only view works on a copy that is thrown away.
 */
#include "domain/Kunde.h"

#include "domain/AuftragId.h"
#include "domain/Editors.h"
#include "domain/JobQuery.h"
#include "domain/SampleMitToleranz.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "domain/StoredEdit.h"
#include "platform/base/Assertion.h"
#include "platform/base/Bitmap.h"
#include "platform/base/Boxes.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/FlagSet.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/TextSegment.h"
#include "sql/ObjectImportCheckCustomer.h"

#include <boost/make_shared.hpp>

// Selects what a customer shows as its children: 0 its jobs, 1 its standards, 2 one card index for
// each of the two. Kunde::GetChildren refuses other values. The variable is global, so a change
// affects all customers at once.
int16_t KarteiMode = 2;

namespace
{
const char* const cgFile = "kunde";
const unsigned clNrOfOwnMembers = 3;
const uint32_t clCustomerIcon = 1015;

bool AnyOf(const FlagSet& rxTypes, std::initializer_list<unsigned> axFlags)
{
    for (unsigned alFlag : axFlags)
        if (rxTypes & alFlag)
            return true;
    return false;
}

// The objects of a customer that the query of their class finds, in its
// order.
template <typename X, typename XQuery> std::vector<boost::shared_ptr<X>> FoundFor(const objectId& rxCustomer)
{
    // The customer must be set before Execute, as it becomes part of the query's condition. It
    // needs a database id: with id 0 JobQuery does not filter by customer. Objects of another
    // class than X are dropped by the cast.
    XQuery alQuery;
    alQuery.SetCustomer(rxCustomer);
    std::vector<boost::shared_ptr<X>> alFound;
    for (const boost::shared_ptr<objectId>& rlObject : alQuery.Execute(true))
        if (boost::shared_ptr<X> alObject = boost::dynamic_pointer_cast<X>(rlObject))
            alFound.push_back(alObject);
    return alFound;
}
} // namespace

BasisKunde::BasisKunde(const BasisKunde& rxOther) : BasisKunde(rxOther, rxOther.amIsCustomer) {}

// The lists and the directory name are not taken from the source. CopyThisTo brings over the
// directory name, but not the lists either.
BasisKunde::BasisKunde(const BasisKunde& rxOther, bool axIsCustomer) : objectId(rxOther), amIsCustomer(axIsCustomer) {}

BasisKunde::~BasisKunde() = default;

bool BasisKunde::GetStructure(int, MemberVarSTRUCT&) const
{
    return true;
}

short BasisKunde::GetNrOfMemberVars() const
{
    return short(objectId::GetNrOfMemberVars() + clNrOfOwnMembers);
}

void BasisKunde::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // A target that is no BasisKunde gets the objectId part only, without an error.
    if (BasisKunde* plTarget = dynamic_cast<BasisKunde*>(&rxTarget))
    {
        plTarget->amIsCustomer = amIsCustomer;
        plTarget->amDirectoryName = amDirectoryName;
    }
}

void BasisKunde::LoadStandards()
{
    // The query runs to its end before the swap, so if it throws, the old list is still there.
    FoundFor<Standard, StandardQuery>(*this).swap(amStandards);
}

void BasisKunde::LoadJobs()
{
    FoundFor<AuftragId, JobQuery>(*this).swap(amJobs);
}

void BasisKunde::GetStandards(StandardList& rxStandards)
{
    // Each call queries the database again. The caller's list is a separate vector, but it shares
    // the Standard objects with this one.
    LoadStandards();
    rxStandards = amStandards;
}

void BasisKunde::GetJobs(JobList& rxJobs)
{
    LoadJobs();
    rxJobs = amJobs;
}

int BasisKunde::GetNrOfStandards()
{
    // Counting loads all the standards, so a loop should keep the result instead of calling this
    // each time.
    LoadStandards();
    return int(amStandards.size());
}

int BasisKunde::GetNrOfJobs()
{
    LoadJobs();
    return int(amJobs.size());
}

bool BasisKunde::StandardChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, const FlagSet& rxTypes,
                                  bool axRefresh) const
{
    // The types are tested in this order and the first match wins, so a set that asks for several
    // kinds gets just one of them. False means that none of the kinds was asked for; true may
    // still come with an empty list.
    if (rxTypes & Standard::StandardType)
    {
        rxChildren.assign(amStandards.begin(), amStandards.end());
        return true;
    }
    if (rxTypes & SampleMitToleranz::SampleWithToleranceType)
    {
        for (const boost::shared_ptr<Standard>& rlStandard : amStandards)
        {
            // The refresh has to come before the next line, because the sample is built from the
            // values the standard holds at that moment.
            if (axRefresh)
                rlStandard->Refresh();
            rxChildren.push_back(boost::make_shared<SampleMitToleranz>(*rlStandard));
        }
        return true;
    }
    if (rxTypes & 6)
    {
        for (const boost::shared_ptr<Standard>& rlStandard : amStandards)
            rxChildren.push_back(boost::make_shared<TPtMesswert>(*rlStandard));
        return true;
    }
    return false;
}

bool BasisKunde::AddStandard(const boost::shared_ptr<Standard>& rxStandard)
{
    amStandards.push_back(rxStandard);
    return true;
}

bool BasisKunde::AddJob(const boost::shared_ptr<AuftragId>& rxJob)
{
    amJobs.push_back(rxJob);
    return false;
}

bool BasisKunde::ClearStandards()
{
    amStandards.clear();
    return true;
}

bool BasisKunde::ClearJobs()
{
    amJobs.clear();
    return false;
}

// Passes true instead of the source's flag, so the copy of a Kunde is marked as a customer in any
// case.
Kunde::Kunde(const Kunde& rxOther) : BasisKunde(rxOther, true), amAddress(rxOther.amAddress) {}

Kunde::~Kunde() = default;

void Kunde::CopyThisTo(PtObject& rxTarget) const
{
    BasisKunde::CopyThisTo(rxTarget);
    Kunde* plObject = dynamic_cast<Kunde*>(&rxTarget);
    TW_ASSERT(plObject != 0, cgFile);
    if (plObject)
        plObject->amAddress = amAddress;
}

bool Kunde::read(ASCIIFile& rxFile)
{
    // The key has to be found first, since the fields of objectId are read from the record it
    // opens. If the address is missing, the answer is false and amAddress is unchanged, but the
    // base fields have been read already.
    if (!rxFile.FindKey("Customer") || !objectId::read(rxFile))
        return false;
    String alAddress;
    if (!rxFile.ReadLine("Addr", alAddress, true))
        return false;
    amAddress = alAddress.ToStdString();
    return true;
}

bool Kunde::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey("Customer");
    const bool alResult = objectId::write(rxFile);
    rxFile.WriteString("Addr", String(amAddress));
    return alResult;
}

void Kunde::Print(MyPrinter& rxPrinter, long)
{
    objectId::Print(rxPrinter, 65535);
    if (amAddress.empty())
        return;
    rxPrinter.WriteString(TextSegment("EditKunde")[0], 0);
    PrintMultiLineHelper(rxPrinter, String(amAddress), 700);
}

bool Kunde::GetIcon(Bitmap& rxIcon, int) const
{
    rxIcon = Bitmap(ResId(clCustomerIcon));
    return true;
}

// Looks at the requested types only and does not ask the database, so true does not promise that
// GetChildren finds anything. The types for mode 1 differ from those for the other modes.
bool Kunde::HasChildren(FlagSet& rxTypes)
{
    if (KarteiMode == 1)
        return AnyOf(rxTypes, {19, 20, 6});
    return AnyOf(rxTypes, {17, 18, 20, 6});
}

bool Kunde::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    if (KarteiMode < 0 || KarteiMode > 2)
        return false;
    // The customer is refreshed and the caller's list emptied before the mode is looked at, so a
    // false answer from here on leaves no old children behind.
    Refresh();
    rxChildren.clear();
    if (KarteiMode == 0)
    {
        LoadJobs();
        if (!AnyOf(rxTypes, {17, 18, 20, 6}))
            return false;
        rxChildren.insert(rxChildren.end(), Jobs().begin(), Jobs().end());
        return true;
    }
    if (KarteiMode == 1)
    {
        LoadStandards();
        return StandardChildren(rxChildren, rxTypes, true);
    }
    // The two card indexes share a copy of the customer instead of this object. CopyThisTo adds
    // the directory name that the copy constructor leaves out, and the loop sets the row ids of
    // both tables, which the queries need to find this customer's standards and jobs.
    boost::shared_ptr<Kunde> alSelf = boost::make_shared<Kunde>(*this);
    CopyThisTo(*alSelf);
    for (const char* plTable : {"Customer", "ObjectInfo"})
        alSelf->SetDbId(plTable, GetDbId(plTable));
    rxChildren.push_back(Editors::Get().MakeAuftragIdKartei(alSelf));
    rxChildren.push_back(Editors::Get().MakeStandardKartei(alSelf));
    return true;
}

void Kunde::Edit(Window* pxParent, bool& rxResult, bool axReadOnly)
{
    RunEditor(pxParent, TextSegment("Kunde")[0], rxResult, axReadOnly);
}

// Repeats the editor until the name is not empty or the user cancels. Cancelling returns before
// anything is stored. StoredEdit is constructed before the editor, because the editor changes this
// very object.
void Kunde::Modify(Window* pxParent, bool& rxResult, bool axNew)
{
    const TextSegment alTexts("Kunde");
    const std::string alBefore = GetBezeichnung().ToStdString();
    StoredEdit alEdit(*this);
    for (;;)
    {
        rxResult = Editors::Get().EditKunde(pxParent, alTexts[axNew ? 1 : 2], *this, false);
        if (!rxResult)
            return;
        if (!GetBezeichnung().ToStdString().empty())
            break;
        ErrorBox(pxParent, 16, alTexts[12]).Execute();
    }
    // Only a changed name is made unique, so saving other changes leaves the name alone. This must
    // happen before Store, so that the row gets the final name.
    if (GetBezeichnung().ToStdString() != alBefore)
        ObjectImportCheckCustomer().MakeNameUnique(*this);
    rxResult = alEdit.Store(pxParent, PT_DEPTH_OBJECT);
}

void Kunde::RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult, bool axReadOnly)
{
    if (axReadOnly)
    {
        // What a read-only view changes stays in the copy.
        Kunde alView(*this);
        Editors::Get().EditKunde(pxParent, rxTitle, alView, true);
        rxResult = false;
        return;
    }
    StoredEdit alEdit(*this);
    // Store runs only if the editor was confirmed, and the result is true only if both succeeded.
    rxResult = Editors::Get().EditKunde(pxParent, rxTitle, *this, false) && alEdit.Store(pxParent, PT_DEPTH_OBJECT);
}

bool Gruppe::read(ASCIIFile& rxFile)
{
    return rxFile.FindKey("Group") && objectId::read(rxFile);
}

bool Gruppe::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey("Group");
    return objectId::write(rxFile);
}

bool Gruppe::HasChildren(FlagSet& rxTypes)
{
    // Unlike a customer, a group does not depend on KarteiMode; the types are those a customer
    // accepts in mode 1.
    return AnyOf(rxTypes, {19, 20, 6});
}

bool Gruppe::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    // The list as it stands: no refresh, no load.
    return StandardChildren(rxChildren, rxTypes, false);
}

void Gruppe::Edit(Window* pxParent, bool& rxResult, bool axReadOnly)
{
    RunEditor(pxParent, String("Info"), rxResult, axReadOnly);
}

void Gruppe::Modify(Window* pxParent, bool& rxResult, bool axNew)
{
    // axNew chooses the title and nothing else. The checks of Kunde::Modify for an empty or
    // duplicate name are not made for groups.
    RunEditor(pxParent, String(axNew ? "Neue Gruppe" : "Gruppe bearbeiten"), rxResult, false);
}

void Gruppe::RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult, bool axReadOnly)
{
    if (axReadOnly)
    {
        // EditGruppe takes no read-only flag, so the copy alone keeps changes made in the view out
        // of this group.
        Gruppe alView(*this);
        Editors::Get().EditGruppe(pxParent, rxTitle, alView);
        rxResult = false;
        return;
    }
    StoredEdit alEdit(*this);
    rxResult = Editors::Get().EditGruppe(pxParent, rxTitle, *this) && alEdit.Store(pxParent, PT_DEPTH_OBJECT);
}

boost::shared_ptr<objectId> CreateKunde()
{
    return boost::make_shared<Kunde>();
}
