#pragma once
// Customers and customer groups: the common base holds the customer flag,
// the directory name and the lists of standards and job identities, which
// the standard and job queries fill on demand.

#include "platform/objdb/objectId.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class AuftragId;
class FlagSet;
class Standard;
class Window;

// Which children the object browser asks of a customer: 0 its jobs, 1 its
// standards, 2 its two card indexes.
extern int16_t KarteiMode;

class BasisKunde : public objectId
{
public:
    using StandardList = std::vector<boost::shared_ptr<Standard>>;
    using JobList = std::vector<boost::shared_ptr<AuftragId>>;

    BasisKunde() = default;
    // The object part and the customer flag; the directory name and the
    // lists start empty.
    BasisKunde(const BasisKunde& rxOther);
    ~BasisKunde() override;

    ClassIDTYPE GetClassID() const override { return ClassIDs::BasisKunde; }
    // Every member index is answered, none described.
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override;
    void CopyThisTo(PtObject& rxTarget) const override;

    bool IsCustomer() const { return amIsCustomer; }
    const String& GetDirectoryName() const { return amDirectoryName; }
    void SetDirectoryName(const String& rxName) { amDirectoryName = rxName; }

    // The customer's standards by the standard query, in its order.
    void LoadStandards();
    // The customer's job identities by the job query, in its order.
    void LoadJobs();
    // Load, then give the list or its length.
    void GetStandards(StandardList& rxStandards);
    void GetJobs(JobList& rxJobs);
    int GetNrOfStandards();
    int GetNrOfJobs();

    bool AddStandard(const boost::shared_ptr<Standard>& rxStandard);
    bool AddJob(const boost::shared_ptr<AuftragId>& rxJob);
    bool ClearStandards();
    bool ClearJobs();
    const StandardList& Standards() const { return amStandards; }
    const JobList& Jobs() const { return amJobs; }

protected:
    // The children of type 19 (the standards), 20 (samples with tolerance)
    // or 6 (measured values) made from the standards list, by the first of
    // them asked; false when none is.
    bool StandardChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, const FlagSet& rxTypes,
                          bool axRefresh) const;

    explicit BasisKunde(bool axIsCustomer) : amIsCustomer(axIsCustomer) {}
    BasisKunde(const BasisKunde& rxOther, bool axIsCustomer);

private:
    friend class KundeSQL;
    friend class KundeStorage;

    bool amIsCustomer = false;
    String amDirectoryName;
    StandardList amStandards;
    JobList amJobs;
};

class Kunde : public BasisKunde
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Kunde;

    Kunde() : BasisKunde(true) {}
    Kunde(const Kunde& rxOther);
    ~Kunde() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    void CopyThisTo(PtObject& rxTarget) const override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    void Print(MyPrinter& rxPrinter, long axOptions) override;
    // Deletes the customer with its jobs and standards; false when nothing
    // was deleted.
    bool DoDelete() override;
    bool GetIcon(Bitmap& rxIcon, int axKind) const override;
    int GetType() const override { return 21; }
    bool HasChildren(FlagSet& rxTypes) override;
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;

    const std::string& GetAddress() const { return amAddress; }
    void SetAddress(const std::string& rxAddress) { amAddress = rxAddress; }

    // The customer editor; stores when accepted. A read-only view edits a
    // copy and never stores.
    virtual void Edit(Window* pxParent, bool& rxResult, bool axReadOnly);
    virtual void Modify(Window* pxParent, bool& rxResult, bool axNew);

private:
    friend class KundeSQL;
    friend class KundeStorage;

    void RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult, bool axReadOnly);

    std::string amAddress;
};

class Gruppe : public BasisKunde
{
public:
    explicit Gruppe(const BasisKunde& rxOther) : BasisKunde(rxOther, false) {}

    ClassIDTYPE GetClassID() const override { return ClassIDs::Gruppe; }
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    int GetType() const override { return 22; }
    bool HasChildren(FlagSet& rxTypes) override;
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;

    // The group editor; a read-only view edits a copy and never stores.
    virtual void Edit(Window* pxParent, bool& rxResult, bool axReadOnly);
    virtual void Modify(Window* pxParent, bool& rxResult, bool axNew);

private:
    void RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult, bool axReadOnly);
};

// The factory creator of class 101: an empty customer.
boost::shared_ptr<objectId> CreateKunde();
