/*
 * Adds a customer link to a measured sample with tolerance and carries it through copying, text
 * and CXF output, deletion and editing. The copy constructor loads the customer, while CopyThisTo,
 * which StoredEdit uses for its copy, hands over just the address. Edit and Modify both rely on
 * StoredEdit to put the old values back when the edit is not accepted or the store fails.
 */
#include "domain/Standard.h"

#include "domain/Editors.h"
#include "domain/Kunde.h"
#include "domain/RefusedWrite.h"
#include "domain/StoredEdit.h"
#include "platform/cxf/CxfBridge.h"
#include "sql/ObjectImportCheckStandard.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/Check.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

namespace
{
const char* const cgFile = "standard";
const char* const cgKey = "Standard";
const int cgLinkMemberKind = 21;
const long cgLinkMemberValue = 32;
} // namespace

Standard::Standard(const boost::shared_ptr<Kunde>& rxCustomer)
{
    amKunde.Set(rxCustomer);
}

Standard::Standard(const TPtMesswert& rxMeasurement, const boost::shared_ptr<Kunde>& rxCustomer)
    : SampleMitToleranz(rxMeasurement)
{
    amKunde.Set(rxCustomer);
}

Standard::Standard(const Standard& rxOther) : SampleMitToleranz(rxOther)
{
    // Loading works on the source's own link, hence the const_cast: copying a standard can load
    // the customer into its source.
    ondemand<Kunde>& rlLink = const_cast<Standard&>(rxOther).amKunde;
    boost::shared_ptr<Kunde> alCustomer;
    const int alCode = rlLink.Load(alCustomer);
    // A standard without customer has nothing to load.
    if (alCustomer || !rlLink.GetFileName().IsEmpty())
        Check::POET(alCode, cgFile, __LINE__);
    amKunde.Set(alCustomer);
}

Standard::~Standard() = default;

short Standard::GetNrOfMemberVars() const
{
    // The base's count (that of objectId, which Sample keeps), plus 1 as
    // 16 bits, plus 1: SampleMitToleranz's count plus the customer link.
    return short(short(Sample::GetNrOfMemberVars() + 1) + 1);
}

bool Standard::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (SampleMitToleranz::GetStructure(axIndex, rxMember))
        return true;
    // The link follows the base's descriptors: with a base count of 10, index 10 describes it and
    // 11 gives false.
    if (axIndex != SampleMitToleranz::GetNrOfMemberVars())
        return false;
    rxMember.amKind = cgLinkMemberKind;
    rxMember.amOffset = long(reinterpret_cast<const char*>(&amKunde) - reinterpret_cast<const char*>(this));
    rxMember.amValue = cgLinkMemberValue;
    return true;
}

void Standard::CopyThisTo(PtObject& rxTarget) const
{
    SampleMitToleranz::CopyThisTo(rxTarget);
    if (Standard* plTarget = dynamic_cast<Standard*>(&rxTarget))
    {
        // Drops a customer the target had loaded before it takes the new address, so the old one
        // cannot stand beside it.
        plTarget->amKunde.Set({});
        plTarget->amKunde.SetFileName(amKunde.GetFileName());
    }
}

bool Standard::read(ASCIIFile& rxFile)
{
    const bool alFound = rxFile.GetVersion() == 1 ? rxFile.SeekKey(cgKey) : rxFile.FindKey(cgKey);
    return alFound && SampleMitToleranz::read(rxFile);
}

bool Standard::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey(cgKey);
    return SampleMitToleranz::write(rxFile);
}

bool Standard::WriteCXF(const boost::shared_ptr<CxfBridge>& rxDocument)
{
    WriteToCXFSample(rxDocument->AddSample());
    return true;
}

bool Standard::DoDelete()
{
    const PtErrorCode alResult = Delete(PT_DEPTH_ALL);
    // The user is told here, without a parent window, so callers need only the result.
    if (alResult != PT_OK)
        RefusedWrite::TellFailed(nullptr, GetBezeichnung(), alResult, true);
    return alResult == PT_OK;
}

void Standard::Edit(Window* pxParent, bool& rxResult, bool)
{
    StoredEdit alEdit(*this);
    rxResult = Editors::Get().EditStandard(pxParent, TextSegment(cgKey)[0], *this)
               && alEdit.Store(pxParent, PT_DEPTH_OBJECT);
}

void Standard::Modify(Window* pxParent, bool& rxResult, bool axNew)
{
    const String alName = GetBezeichnung();
    StoredEdit alEdit(*this);
    rxResult = Editors::Get().EditStandard(pxParent, TextSegment(cgKey)[axNew ? 1 : 2], *this);
    // Leaving here lets the destructor of alEdit put the old values back.
    if (!rxResult)
        return;
    // Must run before the store, so that a name it changes is the one stored; an unchanged name is
    // not checked.
    if (GetBezeichnung().ToStdString() != alName.ToStdString())
        ObjectImportCheckStandard().CheckObject(*this);
    rxResult = alEdit.Store(pxParent, PT_DEPTH_ALL);
}

boost::shared_ptr<objectId> CreateStandard()
{
    return boost::make_shared<Standard>();
}
