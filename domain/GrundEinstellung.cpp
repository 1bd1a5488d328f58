/*
 * Holds the program's default job settings and moves them between memory and the user
 * configuration. The constructor fills in the built-in values, LoadFromConfig lays the stored ones
 * over them, and SaveToConfig writes them back under the same groups and keys, so a key or format
 * changed in one of the two must change in the other. Dates and times are stored as plain numbers
 * and checked on loading. NewJobEinstellung gives a new job its own copy, in which a check factor
 * out of range is replaced.
 */
#include "domain/GrundEinstellung.h"

#include "domain/AppServices.h"

#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/instrument/ValueRules.h"
#include "platform/util/UserConfig.h"


namespace
{
// An embedded database object.
constexpr int cgKindObject = 15;

// Every display kind but the qv variants and the equal-strength kinds.
const short cgDefaultDisplays[] = {0, 1, 3, 4, 5, 7, 8, 11, 16, 17, 18, 25, 26, 27, 31, 39};
constexpr float cgDefaultCheckFactor = 1.5f;

const char* const cgDisplayGroup = "Display";
const char* const cgFilterGroup = "Filter";

String Read(const char* pxGroup, const String& rxKey, const String& rxDefault)
{
    return UserConfig::Instance()->ReadKey(pxGroup, rxKey, rxDefault);
}

void Write(const char* pxGroup, const char* pxKey, const String& rxValue)
{
    UserConfig::Instance()->WriteKey(pxGroup, pxKey, rxValue);
}

String Number(long long axValue) { return String(NumberText::FromInt(axValue)); }

// The Gregorian rule: 2000 and 2024 are leap years, 1900 and 2023 are not.
bool IsLeapYear(long axYear) { return (axYear % 4 == 0 && axYear % 100 != 0) || axYear % 400 == 0; }

// yyyymmdd; false for a number that is no date.
bool ToDate(long axNumber, PtDate& rxDate)
{
    static const int cgDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 20240229 splits into 2024, 2 and 29, and passes because February of a leap year allows 28 +
    // 1 days; 20230229 is refused.
    long alYear = axNumber / 10000, alMonth = axNumber / 100 % 100, alDay = axNumber % 100;
    // The month has to be checked before the next test uses it as an index into cgDays.
    if (axNumber <= 0 || alYear > 9999 || alMonth < 1 || alMonth > 12 || alDay < 1)
        return false;
    if (alDay > cgDays[alMonth - 1] + (alMonth == 2 && IsLeapYear(alYear) ? 1 : 0))
        return false;
    rxDate = PtDate(uint16_t(alYear), uint8_t(alMonth), uint8_t(alDay));
    return true;
}

// hhmmss; false for a number that is no time of day.
bool ToTime(long axNumber, PtTime& rxTime)
{
    // 133000 splits into 13, 30 and 0, and 93005 into 9, 30 and 5, so a lost leading zero does no
    // harm. Unlike a date, the number 0 is valid: it is midnight.
    long alHour = axNumber / 10000, alMinute = axNumber / 100 % 100, alSecond = axNumber % 100;
    if (axNumber < 0 || alHour > 23 || alMinute > 59 || alSecond > 59)
        return false;
    rxTime = PtTime(uint8_t(alHour), uint8_t(alMinute), uint8_t(alSecond));
    return true;
}

// A stored value that is no date or time gives the key's default.
template <class T>
void ReadDateOrTime(const char* pxKey, const String& rxDefault, bool (*pxConvert)(long, T&), T& rxValue)
{
    // The converters set rxValue only when they succeed, so after a refused value the second call
    // decides. The default itself must therefore be convertible, or rxValue keeps what it held
    // before.
    if (!pxConvert(Read(cgFilterGroup, pxKey, rxDefault).ToLong(), rxValue))
        pxConvert(rxDefault.ToLong(), rxValue);
}

uint32_t ReadUnsigned(const char* pxKey, const char* pxDefault)
{
    return FilterCount(Read(cgFilterGroup, pxKey, pxDefault));
}

// Today as yyyymmdd, each of month and day in two digits.
String TodayText()
{
    PtDate alToday;
    // Puts a zero in front and keeps the last two characters: 7 becomes "07", and 12 becomes "012"
    // and then "12".
    auto TwoDigits = [](unsigned axValue) {
        std::string alText = "0" + std::to_string(axValue);
        return alText.substr(alText.size() - 2);
    };
    return String(std::to_string(alToday.GetYear()) + TwoDigits(alToday.GetMonth()) + TwoDigits(alToday.GetDay()));
}

// Tells the numbered keys of the display list from the other keys of the group, which SaveToConfig
// must leave in place.
bool IsDisplayPosition(const String& rxKey) { return rxKey.IsNumeric(); }
} // namespace

GrundEinstellung::GrundEinstellung()
{
    // The dates and times are not set here and stay as FilterData constructs them; LoadFromConfig
    // has defaults of its own for them.
    FilterData alFilter;
    alFilter.FilterMode = F_All;
    alFilter.LastN = 100;
    alFilter.FromNr = 1;
    alFilter.ToNr = 1000;
    alFilter.PlusMinus = 5;
    amEinstellung.SetFilterData(alFilter);
    amEinstellung.ClearOpenDisplays();
    for (short alID : cgDefaultDisplays)
        amEinstellung.AddOpenDisplay(alID);
    amEinstellung.SetCheckFactor(cgDefaultCheckFactor);
}

GrundEinstellung::~GrundEinstellung() = default;

bool GrundEinstellung::GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const
{
    // The members of objectId come first, and the embedded settings follow at the index right
    // after the last of them. For that one amValue carries the class id of the embedded object,
    // and the offset is measured from the start of this object. GetNrOfMemberVars counts in the
    // same way.
    if (objectId::GetStructure(axIndex, rxStructure))
        return true;
    if (axIndex != objectId::GetNrOfMemberVars())
        return false;
    rxStructure.amKind = cgKindObject;
    rxStructure.amOffset = reinterpret_cast<const char*>(&amEinstellung) - reinterpret_cast<const char*>(this);
    rxStructure.amValue = ClassIDs::Einstellung;
    return true;
}

short GrundEinstellung::GetNrOfMemberVars() const
{
    return short(objectId::GetNrOfMemberVars() + 1);
}

ClassIDTYPE GrundEinstellung::GetClassID() const
{
    return ClassIDs::GrundEinstellung;
}

void GrundEinstellung::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    amEinstellung.CopyThisTo(dynamic_cast<GrundEinstellung&>(rxTarget).amEinstellung);
}

void GrundEinstellung::LoadFromConfig()
{
    // Key "1" shows whether a display list was ever stored. Without it the list in memory stays as
    // it is, instead of being emptied.
    if (Read(cgDisplayGroup, "1", "-1").ToLong() != -1)
    {
        amEinstellung.ClearOpenDisplays();
        for (int alPosition = 1;; ++alPosition)
        {
            // The list ends at the first missing number: with the keys 1, 2 and 4 only the first
            // two are taken. That is why SaveToConfig numbers without gaps.
            long alID = Read(cgDisplayGroup, Number(alPosition), "-1").ToLong();
            if (alID == -1)
                break;
            amEinstellung.AddOpenDisplay(short(alID));
        }
    }

    // Leading number of the text, 0 for none.
    const std::string alFactor = Read("Settings", "CheckFaktor", "1").ToStdString();
    bool alWhole = false;
    const double alValue = NumberText::LeadingFloat(alFactor, alWhole);
    // A text such as "1.5x" is not refused: its leading 1.5 is used and the log tells of it,
    // quoting at most 40 characters of the text.
    if (!alWhole)
        LogFile::Instance().Write("Settings/CheckFaktor \"" + alFactor.substr(0, 40) + "\" is no number, " +
                                      NumberText::FromFloat(alValue) + " taken",
                                  "Settings");
    amEinstellung.SetCheckFactor(float(alValue));

    // The filter is built anew and replaces the old one as a whole, so a missing key gives the
    // default named here and not the value held in memory before.
    FilterData alFilter;
    alFilter.FilterMode = ::FilterMode(Read(cgFilterGroup, "Modus", "0").ToLong());
    ReadDateOrTime("Date", TodayText(), &ToDate, alFilter.FilterDate);
    ReadDateOrTime("FromDate", "19700306", &ToDate, alFilter.FromDate);
    ReadDateOrTime("ToDate", "20350306", &ToDate, alFilter.ToDate);
    ReadDateOrTime("FromTime", "133000", &ToTime, alFilter.FromTime);
    ReadDateOrTime("ToTime", "120000", &ToTime, alFilter.ToTime);
    alFilter.LastN = ReadUnsigned("LastN", "100");
    alFilter.FromNr = ReadUnsigned("FromNr", "1");
    alFilter.ToNr = ReadUnsigned("ToNr", "1000");
    alFilter.PlusMinus = ReadUnsigned("PlusMinus", "5");
    amEinstellung.SetFilterData(alFilter);
}

void GrundEinstellung::SaveToConfig() const
{
    // The old numbers go first because a shorter list would not overwrite them all: after five
    // entries, a list of three would leave the keys 4 and 5 behind, and LoadFromConfig would read
    // them as part of the new list.
    UserConfig::Instance()->RemoveKeys(cgDisplayGroup, &IsDisplayPosition);
    // The list counts from 0 and the keys from 1, hence the + 1. The -1 that GetOpenDisplay gives
    // beyond the end stops the loop.
    for (int alPosition = 0; amEinstellung.GetOpenDisplay(alPosition) != -1; ++alPosition)
        UserConfig::Instance()->WriteKey(cgDisplayGroup, Number(alPosition + 1),
                                         Number(amEinstellung.GetOpenDisplay(alPosition)));

    // Rounded from the float's own shortest text, so that 2.675f gives "2.68".
    const double alFactor = NumberText::AsWritten(amEinstellung.GetCheckFactor());
    // Two decimals are all that is kept, so a factor of 1.234 comes back as 1.23 after saving and
    // loading.
    Write("Settings", "CheckFaktor", String(NumberText::Fixed(alFactor, 2)));

    const FilterData alFilter = amEinstellung.GetFilterData();
    Write(cgFilterGroup, "Modus", Number(alFilter.FilterMode));
    Write(cgFilterGroup, "Date", Number(alFilter.FilterDate.GetDate()));
    Write(cgFilterGroup, "FromDate", Number(alFilter.FromDate.GetDate()));
    Write(cgFilterGroup, "ToDate", Number(alFilter.ToDate.GetDate()));
    Write(cgFilterGroup, "FromTime", Number(alFilter.FromTime.GetTime()));
    Write(cgFilterGroup, "ToTime", Number(alFilter.ToTime.GetTime()));
    Write(cgFilterGroup, "LastN", Number(alFilter.LastN));
    Write(cgFilterGroup, "FromNr", Number(alFilter.FromNr));
    Write(cgFilterGroup, "ToNr", Number(alFilter.ToNr));
    Write(cgFilterGroup, "PlusMinus", Number(alFilter.PlusMinus));
}

Einstellung NewJobEinstellung()
{
    const GrundEinstellung* plBasics = AppServices::Get().GetGrundEinstellung();
    // The job gets a copy, so the correction below changes the new job alone and the basic
    // settings keep their factor. The range check covers the default object as well.
    Einstellung alSettings = plBasics ? Einstellung(plBasics->GetEinstellung()) : Einstellung();
    if (!ValueRules::IsCheckFactor(alSettings.GetCheckFactor()))
    {
        LogFile::Instance().Write("The check factor " + NumberText::FromFloat(alSettings.GetCheckFactor()) +
                                      " of the settings lies outside 0.5 to 2.0: the new job takes 1.0",
                                  "Settings");
        alSettings.SetCheckFactor(1.0f);
    }
    return alSettings;
}
