/*
 * Ties a job's identity to its customer and its body, both held through on-demand references. New
 * jobs get their body at construction, while copying first loads the source's body and gives the
 * copy a body object of its own. The locking and refreshing helpers bring a stored job up to date
 * before its content is used, and the message helpers tell the user when a body cannot be loaded
 * or the job is held elsewhere.
 */
#include "domain/AuftragId.h"

#include "domain/Auftrag.h"
#include "domain/AppServices.h"
#include "domain/Einstellung.h"
#include "domain/GrundEinstellung.h"
#include "domain/Kunde.h"
#include "platform/base/Bitmap.h"
#include "platform/base/Boxes.h"
#include "platform/base/Clock.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objdb/LockGuard.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

namespace
{
const uint32_t clJobIcon = 1012;

// After the name: the object is held elsewhere (without the question of
// text 22, which an OK box cannot put).
constexpr int cgInUseText = 44;
} // namespace

// Sets neither customer nor body, unlike the constructors below, which create a body at once.
AuftragId::AuftragId() = default;

AuftragId::AuftragId(const boost::shared_ptr<Kunde>& rxKunde)
{
    amKunde.Set(rxKunde);
    amAuftrag.Set(boost::shared_ptr<Auftrag>(new Auftrag));
}

AuftragId::AuftragId(const Einstellung& rxEinstellung, const MeasuringCondition& rxCondition,
                     const boost::shared_ptr<Kunde>& rxKunde)
{
    amKunde.Set(rxKunde);
    amAuftrag.Set(boost::shared_ptr<Auftrag>(new Auftrag(rxEinstellung, rxCondition)));
}

AuftragId::AuftragId(const AuftragId& rxOther, bool axWithSamples) : objectId(rxOther)
{
    AuftragId& rlSource = const_cast<AuftragId&>(rxOther);
    // A copy made from a colour standard template starts without a customer.
    if (rxOther.GetClassID() != ClassIDs::ColorStandardTemplate)
        amKunde.Set(rlSource.GetKunde());
    boost::shared_ptr<Auftrag> plSource;
    boost::shared_ptr<Auftrag> plBody;
    if (rlSource.amAuftrag.Load(plSource) == 0)
        plBody.reset(new Auftrag(*plSource, axWithSamples));
    else
    {
        // The copy goes ahead after the message: it gets a new body from the new-job settings and
        // the instrument's measuring condition, so it never ends up without one.
        ShowBodyNotLoaded(rxOther.GetBezeichnung());
        const SpmSet alInstrument(UserConfig::Instance(), 0);
        plBody.reset(new Auftrag(NewJobEinstellung(), alInstrument.GetData()));
    }
    amAuftrag.Set(plBody);
}

AuftragId::~AuftragId() = default;

void AuftragId::ShowBodyNotLoaded(const String& rxName)
{
    const TextSegment alTexts("MyApp");
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, alTexts[8] + rxName + "\n" + alTexts[9]).Execute();
}

void AuftragId::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    AuftragId* plTarget = dynamic_cast<AuftragId*>(&rxTarget);
    if (!plTarget)
        return;
    boost::shared_ptr<Auftrag> plAuftrag;
    if (const_cast<ondemand<Auftrag>&>(amAuftrag).Load(plAuftrag) == 0)
    {
        boost::shared_ptr<Auftrag> plCopy(new Auftrag);
        plAuftrag->CopyThisTo(*plCopy);
        plTarget->amAuftrag.Set(plCopy);
    }
    else
        plTarget->amAuftrag.Set(boost::shared_ptr<Auftrag>());
    // The customer is passed on by file name only, without loading it; the fresh reference first
    // drops whatever the target held.
    plTarget->amKunde = ondemand<Kunde>();
    plTarget->amKunde.SetFileName(amKunde.GetFileName());
}

bool AuftragId::GetIcon(Bitmap& rxIcon, int) const
{
    rxIcon = Bitmap(ResId(clJobIcon));
    return true;
}

bool AuftragId::HasChildren(FlagSet& rxTypes)
{
    // GetChildren chooses its companion by 18, 20 and 6, so a kind added here needs a branch there
    // too.
    FlagSet alChildren(18, 41);
    alChildren | 20 | 6;
    return rxTypes & alChildren;
}

boost::shared_ptr<Auftrag> AuftragId::GetAuftrag()
{
    return amAuftrag.GetObject();
}

boost::shared_ptr<Kunde> AuftragId::GetKunde()
{
    return amKunde.Get();
}

void AuftragId::SetKunde(const boost::shared_ptr<Kunde>& rxKunde)
{
    amKunde.Set(rxKunde);
}

// False means the user cancelled or the job was gone after the wait; a lock won at the first try
// returns true without a refresh.
bool AuftragId::LockWithRetry(LockGuard& rxGuard)
{
    bool alWaited = false;
    while (rxGuard.Lock() != 0)
    {
        alWaited = true;
        const TextSegment alTexts(String("SelectObject"));
        MessBox alBox(RegisterTopWindow::GetActiveTopWindow(), WB_RETRY_CANCEL, alTexts[23], GetBezeichnung() + alTexts[22]);
        if (alBox.Execute() == RET_CANCEL)
            return false;
    }
    if (!alWaited)
        return true;
    // Having waited, another holder may have changed or deleted the job, so it is read again under
    // the lock.
    Clock::Get().Sleep(1000);
    return Refresh() != PT_NOT_FOUND;
}

void AuftragId::ShowInUse(const String& rxName)
{
    const TextSegment alTexts(String("SelectObject"));
    MessBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, alTexts[23], rxName + alTexts[cgInUseText]).Execute();
}

void AuftragId::RefreshIfStored()
{
    // An empty URL marks a job not yet stored, which has nothing to read back.
    if (!GetURL().empty())
        Refresh();
}

boost::shared_ptr<objectId> CreateAuftragId()
{
    return boost::shared_ptr<AuftragId>(new AuftragId);
}
