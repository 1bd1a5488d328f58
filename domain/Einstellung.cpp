/*
 * Holds the settings of a job: the open displays, the filter data and the check factor. The
 * display list is put in order lazily: adding an id only marks it unchecked, and counting, writing
 * or copy construction then drops unknown ids, sorts and removes duplicates. GetOpenDisplay and
 * FindOpenDisplay read the list as it stands, so ask for the count first when indices matter.
 */
#include "domain/Einstellung.h"

#include "domain/DisplayKinds.h"
#include "platform/base/NumberText.h"
#include "platform/util/ASCIIFile.h"

#include <algorithm>

namespace
{
// The text records keep the display ids 10 and 11 exchanged.
short ExchangeTenAndEleven(short axDisplayID)
{
    // The exchange undoes itself, so write and read use the same function: 11 is written as 10 and
    // read back as 11.
    return axDisplayID == 10 ? 11 : axDisplayID == 11 ? 10 : axDisplayID;
}
} // namespace

Einstellung::Einstellung() = default;

// The base is default constructed, so the copy does not take over the source's identity;
// assignment does copy the base. The source's list is validated on the way, although the source is
// const.
Einstellung::Einstellung(const Einstellung& rxSource) : objectId(), aFilterData(rxSource.aFilterData)
{
    rxSource.ValidateOpenDisplays();
    for (short alID : rxSource.amOpenDisplays)
        AddOpenDisplay(alID);
    ValidateOpenDisplays();
    amCheckFactor = rxSource.amCheckFactor;
}

Einstellung& Einstellung::operator=(const Einstellung& rxSource)
{
    objectId::operator=(rxSource);
    amOpenDisplays = rxSource.amOpenDisplays;
    // The mark travels with the list, so a checked list need not be checked again.
    amOpenDisplaysChecked = rxSource.amOpenDisplaysChecked;
    aFilterData = rxSource.aFilterData;
    amCheckFactor = rxSource.amCheckFactor;
    return *this;
}

Einstellung::~Einstellung() = default;

ClassIDTYPE Einstellung::GetClassID() const
{
    return ClassIDs::Einstellung;
}

void Einstellung::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // A target of another class makes the cast throw std::bad_cast, after the base part has
    // already been copied.
    Einstellung& rlTarget = dynamic_cast<Einstellung&>(rxTarget);
    rlTarget.amOpenDisplays = amOpenDisplays;
    // The list arrives as it stands here, so the target validates it anew.
    rlTarget.amOpenDisplaysChecked = false;
    aFilterData.CopyThisTo(rlTarget.aFilterData);
    rlTarget.amCheckFactor = amCheckFactor;
}

void Einstellung::SetFilterData(FilterData axFilterData)
{
    aFilterData = axFilterData;
}

int Einstellung::GetOpenDisplay(int axIndex) const
{
    // The cast turns a negative index into a very large number, so one comparison covers both
    // ends.
    return unsigned(axIndex) < amOpenDisplays.size() ? amOpenDisplays[axIndex] : -1;
}

int Einstellung::FindOpenDisplay(short axDisplayID) const
{
    auto alIt = std::find(amOpenDisplays.begin(), amOpenDisplays.end(), axDisplayID);
    return alIt == amOpenDisplays.end() ? -1 : int(alIt - amOpenDisplays.begin());
}

void Einstellung::AddOpenDisplay(short axDisplayID)
{
    amOpenDisplays.push_back(axDisplayID);
    amOpenDisplaysChecked = false;
}

void Einstellung::ClearOpenDisplays()
{
    amOpenDisplays.clear();
}

int Einstellung::ValidateOpenDisplays() const
{
    if (amOpenDisplaysChecked)
        return 0;
    // Negative ids are dropped before the cast, which would make 65535 of -1.
    std::erase_if(amOpenDisplays, [](short axID) { return axID < 0 || !IsValidDisplayID(uint16_t(axID)); });
    // unique removes only neighbours that are equal, so the list must be sorted first: 5, 3, 5, 2
    // loses 2 as unknown, becomes 3, 5, 5 and ends as 3, 5.
    std::sort(amOpenDisplays.begin(), amOpenDisplays.end());
    amOpenDisplays.erase(std::unique(amOpenDisplays.begin(), amOpenDisplays.end()), amOpenDisplays.end());
    amOpenDisplaysChecked = true;
    return 0;
}

int Einstellung::GetNrOfOpenDisplays() const
{
    ValidateOpenDisplays();
    return int(amOpenDisplays.size());
}

bool Einstellung::write(ASCIIFile& rxFile)
{
    ValidateOpenDisplays();
    std::vector<String> alIDs;
    for (short alID : amOpenDisplays)
        alIDs.push_back(String(ExchangeTenAndEleven(alID)));
    rxFile.WriteList("AnzId", alIDs);
    rxFile.WriteDouble("Ckeck", NumberText::AsWritten(amCheckFactor), -1);
    return aFilterData.write(rxFile);
}

// The open displays are replaced only after the other parts have been read, so a failure leaves
// the old list in place. The check factor is already set when the filter data fails.
bool Einstellung::read(ASCIIFile& rxFile)
{
    std::vector<String> alIDs;
    double alCheckFactor = 0;
    if (!rxFile.ReadList("AnzId", alIDs) || !rxFile.ReadDouble("Ckeck", alCheckFactor))
        return false;
    amCheckFactor = float(alCheckFactor);
    if (!aFilterData.read(rxFile))
        return false;
    amOpenDisplays.clear();
    for (const String& rlID : alIDs)
        AddOpenDisplay(ExchangeTenAndEleven(short(rlID.ToLong())));
    return true;
}

boost::shared_ptr<objectId> CreateEinstellung()
{
    return boost::shared_ptr<Einstellung>(new Einstellung);
}
