#pragma once
// The identity of a job: the object that lists, queries and locks show. Its
// body and customer are links loaded on their first use.

#include "platform/objdb/THOnDemand.h"
#include "platform/objdb/objectId.h"

class Auftrag;
class Einstellung;
class Kunde;
class LockGuard;
class MeasuringCondition;

class AuftragId : public objectId
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::AuftragId;
    static constexpr int JobType = 17;

    AuftragId();
    // A new default body for the customer.
    explicit AuftragId(const boost::shared_ptr<Kunde>& rxKunde);
    AuftragId(const Einstellung& rxEinstellung, const MeasuringCondition& rxCondition,
              const boost::shared_ptr<Kunde>& rxKunde);
    // A new, unstored job with the source's data; a body that cannot be
    // loaded is reported and replaced by a new one of the basic settings.
    AuftragId(const AuftragId& rxOther, bool axWithSamples);
    AuftragId(const AuftragId&) = delete;
    ~AuftragId() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    bool IsReadOnly() const override { return false; }
    // The target gets a copy of the body and names the same customer.
    void CopyThisTo(PtObject& rxTarget) const override;
    // The job record: the identity, then the body; the customer link is not
    // part of it. A body that cannot be loaded writes nothing.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    bool SupportsCXF() const override { return true; }
    void Print(MyPrinter& rxPrinter, long axOptions) override;
    // Deletes the body and the identity; false when the deletion failed.
    bool DoDelete() override;
    bool GetIcon(Bitmap& rxIcon, int axKind) const override;
    int GetType() const override { return JobType; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    // Series (18), samples with tolerance (20) and measured values (6).
    bool HasChildren(FlagSet& rxTypes) override;

    // Empty when there is no body or it cannot be loaded.
    boost::shared_ptr<Auftrag> GetAuftrag();
    boost::shared_ptr<Kunde> GetKunde();
    void SetKunde(const boost::shared_ptr<Kunde>& rxKunde);

    // Locks through the guard; while another workstation holds the job the
    // user may retry or give up (false). After a wait the identity is read
    // again; a job deleted meanwhile answers false.
    bool LockWithRetry(LockGuard& rxGuard);
    // Tells that the job of that name is held by another workstation and
    // is left as it is.
    static void ShowInUse(const String& rxName);

    ondemand<Auftrag>& GetAuftragLink() { return amAuftrag; }
    ondemand<Kunde>& GetKundeLink() { return amKunde; }

private:
    // The error box of a job whose body cannot be loaded.
    static void ShowBodyNotLoaded(const String& rxName);
    // An identity that was never stored has no row to refresh from.
    void RefreshIfStored();

    ondemand<Auftrag> amAuftrag;
    ondemand<Kunde> amKunde;
};

// The factory creator of class 108: an empty identity.
boost::shared_ptr<objectId> CreateAuftragId();
