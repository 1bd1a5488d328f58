#pragma once
// Turns the records of a Mif file into objects of the program: one standard
// per standard record, or quality-control jobs (one per customer of the
// file, a series per standard, a sample per sample record). It stores
// nothing; the importer's caller stores what it hands over.

#include "platform/base/StoredEnums.h"
#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class InstrumentInfo;
class Kunde;
class MifQAParser;
class TPtMesswert;
class Toleranz;
class objectId;
class Standard;
struct MifMeasurement;
struct MifRow;
struct MifStandard;

class MifConverter
{
public:
    using Objects = std::vector<boost::shared_ptr<objectId>>;

    explicit MifConverter(Objects* pxObjects);

    // Empty when the standard has no usable reflectance row.
    boost::shared_ptr<Standard> ConvertStandard(const MifStandard* pxStandard, ValueFilterType axFilter);
    // True: every job was built and appended to the object list. False: the
    // reason was logged and appended to the messages.
    bool ConvertQAJobs(const boost::shared_ptr<MifQAParser>& rxParser, ValueFilterType axFilter,
                       std::vector<String>& rxMessages);

    // "<word> <method> <word> <values...>"; false leaves the tolerance's mode
    // as it was when the method is unknown.
    bool ParseTolerance(const std::string& rxText, Toleranz& rxTolerance) const;
    // 31 percent values for 400 to 700 nm, widened to 380 to 730 nm.
    static TPtMesswert CreateMeasurement(const double* pxPercents, const InstrumentInfo& rxInfo);
    static InstrumentInfo GetInstrumentInfo(const std::vector<std::string>& rxTags);
    static bool HasQNRATag(const std::vector<std::string>& rxTags);
    static String BuildTagsText(const std::vector<std::string>& rxTags);
    // The first stored customer of the name, else a new one that is not
    // stored: the caller decides whether to store it.
    static boost::shared_ptr<Kunde> FindCustomer(const std::string& rxName);

    // The reflectance row a filter takes: the "Ex" row for D8eFilter.
    static const MifRow* ChooseRow(const MifMeasurement* pxMeasurement, ValueFilterType axFilter);

private:
    // A measurement of the row, named, with the filter.
    TPtMesswert MakeMeasurement(const MifRow& rxRow, const MifMeasurement& rxSource, const std::string& rxName) const;

    std::map<std::string, int32_t> amToleranceModes;
    Objects* pmObjects;
    ValueFilterType amFilter = ValueFilterTypeDummy;
};
