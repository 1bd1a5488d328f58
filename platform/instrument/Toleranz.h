#pragma once
// The tolerance under which samples are judged against their standard: a
// database object holding a tolerance mode and its six values.

#include "platform/cxf/CXFTolerance.h"
#include "platform/objdb/objectId.h"

class Toleranz : public objectId, public CXFTolerance
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Toleranz;

    Toleranz();
    Toleranz(const Toleranz& rxOther);
    explicit Toleranz(const CXFTolerance& rxTolerance);
    // Copies the information, the mode and the values.
    Toleranz& operator=(const Toleranz& rxOther);
    ~Toleranz() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    void CopyThisTo(PtObject& rxTarget) const override;
    // One line: the mode's stored text and the six values. write fails,
    // writing nothing, for a mode without a stored text.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    // The mode's name and the six values, separated by ';'.
    String GetToleranzString() const;
    // The mode's name with the limits and parameters it judges by, for
    // views and print-outs ("CMC l:c dE: 1.00 (l:c 2.00:1.00)").
    String GetToleranzStringForView() const;

    // The mode's name as the tolerance editor lists its formula ("CIELAB dE*",
    // "CMC l:c dE", ... "dE 2000"); CIELAB's name for a mode beyond 10. The
    // stored texts are the enumeration's ("CIE_dE", ...).
    static String GetModeName(CXFToleranceModusType axModus);
};
