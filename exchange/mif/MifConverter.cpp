/*
 * Builds standards and jobs from the records that MifQAParser has read from a MIF file.
 * ConvertStandard makes a single standard; ConvertQAJobs makes one job per customer number, fills
 * it with a series for each standard and its samples, and appends the named jobs to the list given
 * to the constructor. Both pick a row of reflectances by filter, widen it to 36 values and
 * translate the tags and the first tolerance line. They share amFilter, which each sets before
 * MakeMeasurement reads it. ConvertQAJobs stops at the first failure with false, a log entry and a
 * message.
 */
#include "exchange/mif/MifConverter.h"

#include "exchange/mif/MifQAParser.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/GrundEinstellung.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/instrument/Toleranz.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"

#include <boost/make_shared.hpp>

#include <charconv>
#include <filesystem>
#include <cmath>
#include <set>

namespace
{
void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "");
}

// False, logged and appended to the messages.
bool Fail(const std::string& rxText, std::vector<String>& rxMessages)
{
    // Returns false so that a caller can log, report and leave in one return statement.
    Log(rxText);
    rxMessages.push_back(String(rxText));
    return false;
}

// As Fail; the log also says where and why.
bool Fail(const std::string& rxText, const std::string& rxWhy, std::vector<String>& rxMessages)
{
    // The cause goes to the log alone; the user's message keeps the short text.
    Log(rxText + ": " + rxWhy);
    return Fail(rxText, rxMessages);
}

// The whole word as a finite number; a leading "+" is taken.
bool WordValue(const std::string& rxWord, float& rxValue)
{
    const char* plEnd = rxWord.data() + rxWord.size();
    const char* plStart = rxWord.data();
    // std::from_chars takes "-" but no "+", so one "+" is skipped. It stays in "+-5" and "++5",
    // which makes them fail rather than be read as numbers.
    if (rxWord.size() > 1 && rxWord[0] == '+' && rxWord[1] != '-' && rxWord[1] != '+')
        ++plStart;
    const auto alResult = std::from_chars(plStart, plEnd, rxValue);
    // The whole word must be used up, so "1.5x" fails, as do an empty word and a number too large
    // for a float. from_chars would accept "inf" and "nan"; isfinite rejects them.
    return alResult.ec == std::errc() && alResult.ptr == plEnd && std::isfinite(rxValue);
}

// Why a record has no usable row for the filter, with the file and line:
// "a.mif, line 7: reflectance 3 \"x\" is no finite number".
std::string RowFault(const MifQAParser& rxParser, const MifMeasurement* pxMeasurement, std::size_t axLine,
                     ValueFilterType axFilter)
{
    const std::string alFile = std::filesystem::path(rxParser.GetPath()).filename().string() + ", ";
    const std::string alRecord = alFile + "line " + std::to_string(axLine) + ": ";
    if (!pxMeasurement)
        return alRecord + "no [MEASUREMENT]";
    // Takes the row by the same rule as ChooseRow; the two must agree, or the log would explain a
    // row that was not the one refused.
    return alFile + pxMeasurement->amReflectance[axFilter == D8eFilter ? 1 : 0].Fault();
}

void SetValue(Toleranz& rxTolerance, std::size_t axIndex, float axValue)
{
    // Values beyond the tolerance's last place are dropped, so a line with too many numbers cannot
    // write past the end.
    if (axIndex < CXFTolerance::NrOfValues)
        rxTolerance[static_cast<unsigned short>(axIndex)] = axValue;
}

// Gives the identity the first name of "<name>", "<name> (2)", ... that the
// import check leaves as it is and that this run has not given yet.
bool NameUniquely(AuftragId& rxJob, ObjectImportCheckInterface& rxCheck, std::set<std::string>& rxGiven)
{
    // Copied first, because the check may change the name in rxJob; every candidate is built from
    // this original. If two jobs are both called "Blue", the first keeps "Blue" and the second
    // finds it in rxGiven and tries "Blue (2)".
    const String alBase = rxJob.GetBezeichnung();
    for (int alCounter = 1;; ++alCounter)
    {
        const String alCandidate =
            alCounter == 1 ? alBase : alBase + String(" (") + String(std::to_string(alCounter)) + String(")");
        // Names given in this run are tested here, before the check is asked.
        if (rxGiven.count(alCandidate.ToStdString()))
            continue;
        rxJob.SetBezeichnung(alCandidate);
        if (!rxCheck.CheckObject(rxJob))
            return false;
        // The check answers true even when it has altered the name, so only an unchanged name
        // counts as free; otherwise the next number is tried.
        if (rxJob.GetBezeichnung() == alCandidate)
        {
            rxGiven.insert(alCandidate.ToStdString());
            return true;
        }
    }
}
} // namespace

// Several words may stand for one mode, as "Lab" and "OFFSET_LAB" do for 1; ParseTolerance fails
// on a word not listed. The list is not owned and must still exist when ConvertQAJobs appends to
// it.
MifConverter::MifConverter(Objects* pxObjects)
    : amToleranceModes{{"DE", 0},  {"Lab", 1},   {"OFFSET_LAB", 1}, {"DE_(FMC2)", 2},
                       {"CMC", 3}, {"CIE94", 6}, {"LCH", 8},        {"DE2000", 10}},
      pmObjects(pxObjects)
{
}

const MifRow* MifConverter::ChooseRow(const MifMeasurement* pxMeasurement, ValueFilterType axFilter)
{
    if (!pxMeasurement)
        return nullptr;
    // D8eFilter selects row 1, every other filter row 0. The returned pointer points into the
    // measurement and is valid only as long as that record; null stands for a missing measurement
    // or an unusable row.
    const MifRow& rlRow = pxMeasurement->amReflectance[axFilter == D8eFilter ? 1 : 0];
    return rlRow.IsUsable() ? &rlRow : nullptr;
}

TPtMesswert MifConverter::MakeMeasurement(const MifRow& rxRow, const MifMeasurement& rxSource,
                                          const std::string& rxName) const
{
    TPtMesswert alMeasurement = CreateMeasurement(rxRow.amValues.data(), GetInstrumentInfo(rxSource.amTags));
    alMeasurement.SetBezeichnung(String(rxName));
    // CreateMeasurement builds the spectrum with default conditions, so the filter has to be set
    // afterwards, from the member that the calling conversion has set.
    alMeasurement.SetPhysicalFilter(amFilter);
    return alMeasurement;
}

boost::shared_ptr<Standard> MifConverter::ConvertStandard(const MifStandard* pxStandard, ValueFilterType axFilter)
{
    // Has to be set before MakeMeasurement is called, which takes the filter from this member and
    // not from an argument.
    amFilter = axFilter;
    if (!pxStandard)
        return {};
    const MifRow* plRow = ChooseRow(pxStandard->pmMeasurement, axFilter);
    // No usable row gives an empty pointer without a message; the caller has to test for it.
    if (!plRow)
        return {};
    const TPtMesswert alMeasurement = MakeMeasurement(*plRow, *pxStandard->pmMeasurement, pxStandard->amName);
    auto alStandard = boost::make_shared<Standard>(alMeasurement, boost::shared_ptr<Kunde>());
    alStandard->SetBezeichnung(String(pxStandard->amName));
    const String alTags = BuildTagsText(pxStandard->pmMeasurement->amTags);
    if (!alTags.IsEmpty())
        alStandard->SetZusatzInfo(alTags);
    if (!pxStandard->amTolerances.empty())
    {
        Toleranz alTolerance;
        // A tolerance line that cannot be read does not refuse the standard; it just keeps the
        // tolerance it has. Only the first line is looked at.
        if (ParseTolerance(pxStandard->amTolerances.front(), alTolerance))
            alStandard->SetToleranz(alTolerance);
    }
    return alStandard;
}

bool MifConverter::ConvertQAJobs(const boost::shared_ptr<MifQAParser>& rxParser, ValueFilterType axFilter,
                                 std::vector<String>& rxMessages)
{
    amFilter = axFilter;
    // Also protects the front() below, which needs at least one standard.
    if (!rxParser || rxParser->amStandards.empty())
        return Fail("No standards in the file", rxMessages);
    if (rxParser->amCustomers.empty())
        return Fail("No customers in the file", rxMessages);
    WaitHandler alWait(true);

    // Ordered by customer number, so the jobs are later named and appended in ascending order of
    // it, not in the order of the file.
    std::map<int32_t, boost::shared_ptr<Auftrag>> alJobs;
    // All jobs start with the name of the file's first standard; NameUniquely tells them apart at
    // the end.
    const String alJobName(rxParser->amStandards.front()->amName);
    for (const MifCustomer* plCustomer : rxParser->amCustomers)
    {
        MeasuringCondition alCondition = CMetry::Instance().GetMeasuringConditions();
        // The job takes the program's current condition with only the filter class replaced, so
        // that it matches the filter the rows are chosen by.
        PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
        alPhysical.SetActualFilterClass(ActualFilterClass(axFilter));
        alCondition.SetPhysicalConditions(alPhysical);
        auto alJob = boost::make_shared<Auftrag>(NewJobEinstellung(), alCondition);
        alJob->SetBezeichnung(alJobName);
        // The standards name their customer by this number; a later section
        // of the same number takes its place.
        alJobs[plCustomer->amId] = alJob;
    }

    const std::size_t alCount = rxParser->amStandards.size();
    WaitVisualizer alProgress(RegisterTopWindow::GetActiveTopWindow(), String(""), String("-"), false, false);
    for (std::size_t j = 0; j < alCount; ++j)
    {
        const MifStandard& rlStandard = *rxParser->amStandards[j];
        if (alCount > 20)
        {
            alProgress.Show();
            // The 5 added to the count keeps the fraction below 1 while standards are being read:
            // the last of 100 shows 99/105, about 0.94.
            alProgress.DisplayProgress(double(float(j) / float(alCount + 5)), String(rlStandard.amName));
        }
        // A standard with an unknown customer number ends the whole conversion. Up to the naming
        // loop the jobs live only in alJobs, so a failure here leaves the caller's list untouched.
        const auto alJob = alJobs.find(rlStandard.amCustomerId);
        if (alJob == alJobs.end())
            return Fail("Standard " + rlStandard.amName + ": customer " + std::to_string(rlStandard.amCustomerId) +
                            " is not in the file",
                        rxMessages);
        // Stricter than ConvertStandard: a standard or sample without a usable row makes the run
        // fail instead of being left out.
        const MifRow* plRow = ChooseRow(rlStandard.pmMeasurement, axFilter);
        if (!plRow)
            return Fail("Missing reference spectral data",
                        RowFault(*rxParser, rlStandard.pmMeasurement, rlStandard.amLine, axFilter), rxMessages);
        auto alSerie =
            boost::make_shared<Serie>(MakeMeasurement(*plRow, *rlStandard.pmMeasurement, rlStandard.amName));
        alSerie->SetBezeichnung(String(rlStandard.amName));
        const String alTags = BuildTagsText(rlStandard.pmMeasurement->amTags);
        if (!alTags.IsEmpty())
            alSerie->SetZusatzInfo(alTags);
        if (!rlStandard.amTolerances.empty())
        {
            Toleranz alTolerance;
            // As in ConvertStandard, an unreadable tolerance is passed over and does not fail the
            // run.
            if (ParseTolerance(rlStandard.amTolerances.front(), alTolerance))
                alSerie->SetToleranz(alTolerance);
        }
        for (const MifSample* plRecord : rlStandard.amSamples)
        {
            const MifRow* plSampleRow = ChooseRow(plRecord->pmMeasurement, axFilter);
            if (!plSampleRow)
                return Fail("Missing sample spectral data",
                            RowFault(*rxParser, plRecord->pmMeasurement, plRecord->amLine, axFilter), rxMessages);
            // A sample without a name of its own takes that of its standard, for the measurement
            // as well as for the sample.
            const std::string& rlName = plRecord->amName.empty() ? rlStandard.amName : plRecord->amName;
            auto alSample = boost::make_shared<Sample>(MakeMeasurement(*plSampleRow, *plRecord->pmMeasurement, rlName));
            alSample->SetBezeichnung(String(rlName));
            const String alSampleTags = BuildTagsText(plRecord->pmMeasurement->amTags);
            if (!alSampleTags.IsEmpty())
                alSample->SetZusatzInfo(alSampleTags);
            alSerie->AddSample(alSample);
        }
        // The series is added once its samples are complete; a customer without standards keeps a
        // job without series.
        alJob->second->AddSerie(alSerie);
    }

    // One check for the whole run, which also keeps the names it gave.
    const boost::shared_ptr<ObjectImportCheckInterface> alCheck = ObjectImportCheckFactory::Create(ClassIDs::AuftragId);
    std::set<std::string> alGiven;
    for (const auto& [rlNumber, rlJob] : alJobs)
    {
        auto alIdentity = boost::make_shared<AuftragId>();
        // The check works on an AuftragId, so each job gets an identity linked to it before its
        // name is tested.
        alIdentity->GetAuftragLink().Set(rlJob);
        alIdentity->SetBezeichnung(rlJob->GetBezeichnung());
        // Fails when there is no check for this class or when the check refuses an identity
        // outright.
        if (!alCheck || !NameUniquely(*alIdentity, *alCheck, alGiven))
            return Fail("Object Verification Failed", rxMessages);
        // The name may have gained a number, so it is copied back; identity and job must carry the
        // same one.
        rlJob->SetBezeichnung(alIdentity->GetBezeichnung());
        Log("Job: " + alIdentity->GetBezeichnung().ToStdString());
        pmObjects->push_back(alIdentity);
    }
    alProgress.DisplayProgress(TextSegment(String("SelectObject"))[38]);
    return true;
}

bool MifConverter::ParseTolerance(const std::string& rxText, Toleranz& rxTolerance) const
{
    // Expects a first word, the mode, one more word and then the numbers, parted by blanks. The
    // first and third words are skipped unread. False comes back when one of these parts or a
    // known mode is missing, and rxTolerance may by then already hold the mode, so callers use it
    // only after true.
    std::size_t alBlank = rxText.find(' ');
    if (alBlank == std::string::npos)
        return false;
    std::string alRest = rxText.substr(alBlank + 1);
    MifTrimSpaces(alRest);
    alBlank = alRest.find(' ');
    if (alBlank == std::string::npos)
        return false;
    const auto alMode = amToleranceModes.find(alRest.substr(0, alBlank));
    if (alMode == amToleranceModes.end())
        return false;
    rxTolerance.SetToleranceModus(alMode->second);
    alRest.erase(0, alBlank + 1);
    MifTrimSpaces(alRest);
    alBlank = alRest.find(' ');
    if (alBlank == std::string::npos)
        return false;
    alRest.erase(0, alBlank + 1);
    MifTrimSpaces(alRest);

    std::vector<std::string> alWords;
    // Each pass cuts off one word and trims the rest, so several blanks count as one; the last
    // word has no blank after it and is added below.
    while ((alBlank = alRest.find(' ')) != std::string::npos && alBlank > 0)
    {
        alWords.push_back(alRest.substr(0, alBlank));
        alRest.erase(0, alBlank + 1);
        MifTrimSpaces(alRest);
    }
    if (!alRest.empty())
        alWords.push_back(alRest);

    // Three numbers, or three followed by "HUNTER", stand for both sides of the limits. In modes 1
    // and 8, "1 2 3" fills places 0 to 2 and again 3 to 5, while six numbers fill the six places
    // one by one.
    const bool alBothSides = alWords.size() == 3 || (alWords.size() == 4 && alWords[3] == "HUNTER");
    for (std::size_t i = 0; i < alWords.size(); ++i)
    {
        const bool alLabLike = alMode->second == 1 || alMode->second == 8;
        // "HUNTER" is no number and would otherwise end the loop at WordValue; in the other modes
        // it does end it.
        if (alLabLike && alWords[i] == "HUNTER")
            continue;
        float alValue = 0;
        // The first word that is no number ends the reading; the values set so far stay and the
        // result is still true.
        if (!WordValue(alWords[i], alValue))
            break;
        switch (alMode->second)
        {
        case 1:
        case 8:
            SetValue(rxTolerance, i, alValue);
            if (alBothSides)
                SetValue(rxTolerance, i + 3, alValue);
            break;
        case 3:
        case 10:
            // The third number belongs in place 0 and the first two move up by one: "2 1 0.8"
            // gives place 1 the 2, place 2 the 1 and place 0 the 0.8, with 1.0 in place 3.
            if (i == 2)
            {
                SetValue(rxTolerance, 3, 1.0f);
                SetValue(rxTolerance, 0, alValue);
            }
            else
                SetValue(rxTolerance, i + 1, alValue);
            break;
        case 6:
            // Same shift as above, but place 3 comes from a fourth number when there is one;
            // further numbers are ignored.
            if (i < 2)
                SetValue(rxTolerance, i + 1, alValue);
            else if (i == 2)
                SetValue(rxTolerance, 0, alValue);
            else if (i == 3)
                SetValue(rxTolerance, 3, alValue);
            break;
        default:
            SetValue(rxTolerance, i, alValue);
            break;
        }
    }
    return true;
}

TPtMesswert MifConverter::CreateMeasurement(const double* pxPercents, const InstrumentInfo& rxInfo)
{
    std::vector<double> alFactors;
    alFactors.reserve(36);
    // Widens 31 percentages to the 36 factors of a spectrum by repeating the ends: the first value
    // twice more in front, the last three times more behind, so 2 + 31 + 3 = 36. A percentage of
    // 45 becomes 0.45. pxPercents must point to at least 31 values.
    alFactors.push_back(pxPercents[0] / 100.0);
    alFactors.push_back(pxPercents[0] / 100.0);
    for (int i = 0; i < 31; ++i)
        alFactors.push_back(pxPercents[i] / 100.0);
    for (int i = 0; i < 3; ++i)
        alFactors.push_back(pxPercents[30] / 100.0);
    TPtMesswert alMeasurement{ReflectanceSpectrum(alFactors, PhysicalConditions())};
    alMeasurement.SetInstrumentInfo(rxInfo);
    return alMeasurement;
}

InstrumentInfo MifConverter::GetInstrumentInfo(const std::vector<std::string>& rxTags)
{
    for (const std::string& rlTag : rxTags)
    {
        // The first tag with either mark decides and later ones are not read; a tag with both
        // marks counts as "<PL>".
        const bool alPellucor = rlTag.find("<PL>") != std::string::npos;
        if (!alPellucor && rlTag.find("<TH>") == std::string::npos)
            continue;
        const std::size_t alHash = rlTag.find('#');
        // What follows the first "#" becomes the second argument: "<TH>#12" gives "12". It stays
        // empty without a "#", or when the tag begins with one.
        const std::string alSecond =
            alHash == std::string::npos || alHash == 0 ? std::string() : rlTag.substr(alHash + 1);
        return InstrumentInfo(alPellucor ? "Pellucor" : "Torvel", alSecond, "");
    }
    // No marked tag leads to the same first name as "<PL>", with the second argument empty.
    return InstrumentInfo("Pellucor", "", "");
}

bool MifConverter::HasQNRATag(const std::vector<std::string>& rxTags)
{
    for (const std::string& rlTag : rxTags)
        if (rlTag == "{QNRA}")
            return true;
    return false;
}

String MifConverter::BuildTagsText(const std::vector<std::string>& rxTags)
{
    // Callers test for this empty text to leave the additional information of their object unset.
    if (rxTags.empty())
        return String("");
    std::string alText = "Tags: ";
    for (const std::string& rlTag : rxTags)
        alText += rlTag + "  ";
    return String(alText);
}

boost::shared_ptr<Kunde> MifConverter::FindCustomer(const std::string& rxName)
{
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition(rxName);
    // The name is compared again in full, so a result that the query matches more loosely is not
    // taken for the customer.
    for (const boost::shared_ptr<objectId>& rlFound : alQuery.Execute(true))
        if (auto alCustomer = boost::dynamic_pointer_cast<Kunde>(rlFound);
            alCustomer && alCustomer->GetBezeichnung().ToStdString() == rxName)
            return alCustomer;
    // Without a match a new customer carrying just the name is returned; it is not stored here,
    // and the result is never empty.
    auto alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(rxName));
    return alCustomer;
}
