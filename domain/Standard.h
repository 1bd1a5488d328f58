#pragma once
// A colour standard of the standards library: a sample with its tolerance
// that may belong to a customer, linked by the customer's address and
// loaded on first use.

#include "domain/SampleMitToleranz.h"
#include "platform/objdb/THOnDemand.h"

class Kunde;
class Window;

class Standard : public SampleMitToleranz
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Standard;
    static constexpr int StandardType = 19;

    Standard() = default;
    explicit Standard(const boost::shared_ptr<Kunde>& rxCustomer);
    Standard(const TPtMesswert& rxMeasurement, const boost::shared_ptr<Kunde>& rxCustomer);
    explicit Standard(const boost::shared_ptr<CXFSample>& rxSample) : SampleMitToleranz(rxSample) {}
    Standard(const boost::shared_ptr<CxF3Object>& rxObject, const boost::shared_ptr<CxF3>& rxDocument,
             ValueFilterType axFilter)
        : SampleMitToleranz(rxObject, rxDocument, axFilter)
    {
    }
    // Loads the source's customer; a copy without one reports nothing.
    Standard(const Standard& rxOther);
    ~Standard() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    // Sample's count plus 1 (as 16 bits) plus 1: objectId's count plus 2.
    short GetNrOfMemberVars() const override;
    // After SampleMitToleranz's descriptors: the index of its count gives
    // the customer link (kind 21, third value 32).
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    // The target names the same customer but has not loaded it.
    void CopyThisTo(PtObject& rxTarget) const override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    bool SupportsCXF() const override { return true; }
    bool ReadCXF(const boost::shared_ptr<CxfBridge>&) override { return true; }
    bool WriteCXF(const boost::shared_ptr<CxfBridge>& rxDocument) override;
    // False when the deletion failed.
    bool DoDelete() override;
    int GetType() const override { return StandardType; }

    // The standard editor; stores when accepted.
    virtual void Edit(Window* pxParent, bool& rxResult, bool axIgnored);
    // As Edit; a changed name that is taken gets the next free " (n)".
    virtual void Modify(Window* pxParent, bool& rxResult, bool axNew);

    ondemand<Kunde>& GetKundeLink() { return amKunde; }
    const ondemand<Kunde>& GetKundeLink() const { return amKunde; }

private:
    ondemand<Kunde> amKunde;
};

// The factory creator of class 106: an empty standard.
boost::shared_ptr<objectId> CreateStandard();
