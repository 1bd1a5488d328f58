#pragma once
// The measurement-list filter of a job's settings: which samples of each
// series are taken into account (all, the last N, a range of numbers, a band
// around the current sample, one day, or a date-and-time range).

#include "platform/base/StoredEnums.h"
#include "platform/objdb/objectId.h"
#include "platform/objdb/PtDate.h"

#include <cstdint>

class FilterData : public objectId
{
public:
    FilterData();
    // A fresh database identity; the ten fields copied.
    FilterData(const FilterData& rxSource);
    FilterData& operator=(const FilterData& rxSource);
    ~FilterData() override;

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const override;
    short GetNrOfMemberVars() const override;
    ClassIDTYPE GetClassID() const override;
    void CopyThisTo(PtObject& rxTarget) const override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    // The fields, used directly.
    ::FilterMode FilterMode = F_All;
    PtDate FilterDate;
    PtDate FromDate;
    PtDate ToDate;
    PtTime FromTime;
    PtTime ToTime;
    uint32_t LastN = 0;
    uint32_t FromNr = 0;
    uint32_t ToNr = 0;
    uint32_t PlusMinus = 0;

private:
    void CopyFields(const FilterData& rxSource);
};

// A count of the filter as text: a whole number is taken modulo 2^32, as the
// value was saved ("-3" and "4294967293" both read 4294967293); any other
// text as String::ToLong reads it.
uint32_t FilterCount(const String& rxText);

// The factory creator of class 104: a default object.
boost::shared_ptr<objectId> CreateFilterData();
