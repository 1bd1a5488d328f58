/*
 * Keeps the settings of the measurement-list filter and moves them to and from the text format of
 * the ASCII files. write and read are mirror images: one "Pos" list with the mode and four counts,
 * then the records "With", "From" and "To", so a change of order or key in one needs the same
 * change in the other. A date and a time held in separate fields share one record in the file, and
 * DateTimeFields carries the six numbers between the two forms.
 */
#include "domain/FilterData.h"

#include "platform/base/NumberText.h"
#include "platform/util/ASCIIFile.h"

#include <vector>

namespace
{

// Descriptor kinds of the members, in field order.
constexpr int cgNrOfMembers = 10;
constexpr int cgKindMode = 9;
constexpr int cgKindDate = 10;
constexpr int cgKindTime = 11;
constexpr int cgKindNumber = 6;

struct DateTimeFields
{
    int amYear = 0, amMonth = 0, amDay = 0, amHour = 0, amMinute = 0, amSecond = 0;

    bool Read(ASCIIFile& rxFile, const char* pxKey)
    {
        return rxFile.ReadDateTime(pxKey, amYear, amMonth, amDay, amHour, amMinute, amSecond);
    }
};

void WriteDateTime(ASCIIFile& rxFile, const char* pxKey, const PtDate& rxDate, const PtTime& rxTime)
{
    rxFile.WriteDateTime(pxKey, rxDate.GetYear(), rxDate.GetMonth(), rxDate.GetDay(), rxTime.GetHour(),
                         rxTime.GetMin(), rxTime.GetSec());
}

void ChangeDate(PtDate& rxDate, const DateTimeFields& rxFields)
{
    rxDate.ChangeYear(rxFields.amYear);
    rxDate.ChangeMonth(rxFields.amMonth);
    rxDate.ChangeDay(rxFields.amDay);
}

void ChangeTime(PtTime& rxTime, const DateTimeFields& rxFields)
{
    rxTime.ChangeHour(rxFields.amHour);
    rxTime.ChangeMin(rxFields.amMinute);
    rxTime.ChangeSec(rxFields.amSecond);
}
} // namespace

FilterData::FilterData() = default;

// The base is default-constructed instead of copied, which is what keeps the source's identity out
// of the new object; CopyFields then brings over the filter values alone.
FilterData::FilterData(const FilterData& rxSource) : objectId()
{
    CopyFields(rxSource);
}

FilterData& FilterData::operator=(const FilterData& rxSource)
{
    objectId::operator=(rxSource);
    CopyFields(rxSource);
    return *this;
}

FilterData::~FilterData() = default;

void FilterData::CopyFields(const FilterData& rxSource)
{
    FilterMode = rxSource.FilterMode;
    FilterDate = rxSource.FilterDate;
    FromDate = rxSource.FromDate;
    ToDate = rxSource.ToDate;
    FromTime = rxSource.FromTime;
    ToTime = rxSource.ToTime;
    LastN = rxSource.LastN;
    FromNr = rxSource.FromNr;
    ToNr = rxSource.ToNr;
    PlusMinus = rxSource.PlusMinus;
}

// Describes the ten filter fields by index 0 to 9 and answers false outside that range; the
// members of objectId are not counted here. The two arrays run in parallel, so a new field needs
// an entry at the same position in both, a larger cgNrOfMembers and a line in CopyFields.
bool FilterData::GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const
{
    if (axIndex < 0 || axIndex >= cgNrOfMembers)
        return false;
    const void* const cgMembers[cgNrOfMembers] = {&FilterMode, &FilterDate, &FromDate, &ToDate, &FromTime,
                                                  &ToTime,     &LastN,      &FromNr,   &ToNr,   &PlusMinus};
    const int cgKinds[cgNrOfMembers] = {cgKindMode, cgKindDate, cgKindDate, cgKindDate, cgKindTime,
                                        cgKindTime, cgKindNumber, cgKindNumber, cgKindNumber, cgKindNumber};
    rxStructure.amKind = cgKinds[axIndex];
    rxStructure.amOffset = static_cast<const char*>(cgMembers[axIndex]) - reinterpret_cast<const char*>(this);
    rxStructure.amValue = axIndex == 0 ? 4 : 0;
    return true;
}

short FilterData::GetNrOfMemberVars() const
{
    return cgNrOfMembers;
}

ClassIDTYPE FilterData::GetClassID() const
{
    return ClassIDs::FilterData;
}

void FilterData::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // The cast to a reference throws std::bad_cast when the target is no FilterData; the base part
    // has been copied by then.
    dynamic_cast<FilterData&>(rxTarget).CopyFields(*this);
}

bool FilterData::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey("Filter");
    rxFile.WriteList("Pos", {String(long(FilterMode)), String(LastN), String(FromNr), String(ToNr),
                             String(PlusMinus)});
    // FilterDate stands for a whole day, so its time is written as zeros, and read ignores the
    // time of this record.
    rxFile.WriteDateTime("With", FilterDate.GetYear(), FilterDate.GetMonth(), FilterDate.GetDay(), 0, 0, 0);
    WriteDateTime(rxFile, "From", FromDate, FromTime);
    WriteDateTime(rxFile, "To", ToDate, ToTime);
    return rxFile.IsReady();
}

bool FilterData::read(ASCIIFile& rxFile)
{
    std::vector<String> alPos;
    DateTimeFields alWith, alFrom, alTo;
    // Everything is read into locals first, so a missing key or a short list answers false with
    // the filter unchanged. More than five entries in "Pos" are accepted and the surplus is
    // ignored.
    if (!rxFile.FindKey("Filter") || !rxFile.ReadList("Pos", alPos) || alPos.size() < 5 ||
        !alWith.Read(rxFile, "With") || !alFrom.Read(rxFile, "From") || !alTo.Read(rxFile, "To"))
        return false;
    FilterMode = ::FilterMode(alPos.at(0).ToLong());
    LastN = FilterCount(alPos.at(1));
    FromNr = FilterCount(alPos.at(2));
    ToNr = FilterCount(alPos.at(3));
    PlusMinus = FilterCount(alPos.at(4));
    ChangeDate(FilterDate, alWith);
    ChangeDate(FromDate, alFrom);
    ChangeTime(FromTime, alFrom);
    ChangeDate(ToDate, alTo);
    ChangeTime(ToTime, alTo);
    return true;
}

uint32_t FilterCount(const String& rxText)
{
    // Both conversions to unsigned wrap instead of failing: 4294967301, which is 2^32 + 5, gives
    // 5.
    if (const std::optional<long long> alWhole = NumberText::ToInt(rxText.ToStdString()))
        return uint32_t(static_cast<unsigned long long>(*alWhole));
    return uint32_t(rxText.ToLong());
}

boost::shared_ptr<objectId> CreateFilterData()
{
    return boost::shared_ptr<FilterData>(new FilterData);
}
