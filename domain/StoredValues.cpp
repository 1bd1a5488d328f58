/*
 * Looks through an object and the values it holds for the first one that breaks a rule, and
 * returns the fault as text, where an empty string means no fault. ObjectFault picks the checks by
 * the object's class, and the helpers go down from job to series to sample. On the way back In
 * puts kind and name in front, so the text reads from the outside in.
 */
#include "domain/StoredValues.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/StoredText.h"
#include "platform/instrument/ValueRules.h"

using StoredValues::IsUnnamed;

namespace
{
// An empty fault passes through unchanged, so callers can wrap first and test afterwards. A
// sample's fault in a job ends up as Job "J": Series "S": Sample "P": and then the fault.
std::string In(const char* pxWhat, const objectId& rxObject, const std::string& rxFault)
{
    return rxFault.empty() ? rxFault
                           : std::string(pxWhat) + " \"" + rxObject.GetBezeichnung().ToStdString() + "\": " + rxFault;
}

std::string TextsFault(const objectId& rxObject)
{
    const std::string alName = rxObject.GetBezeichnung().ToStdString();
    const std::string alInfo = rxObject.GetZusatzInfo().ToStdString();
    return StoredText::FirstFault(
        {{"Designation", alName}, {"Info", alInfo}, {"Owner", rxObject.GetOwner()}, {"OwnerGroup", rxObject.GetOwnerGroup()}});
}

std::string WithToleranceFault(const SampleMitToleranz& rxValue)
{
    std::string alFault = ValueRules::MeasurementFault(rxValue);
    // Checked only when the measurement has no fault, so a fault found there is not overwritten.
    if (alFault.empty())
        alFault = ValueRules::ToleranceFault(rxValue.GetToleranz());
    return alFault;
}

std::string SerieFault(const Serie& rxSerie)
{
    if (std::string alFault = In("Series", rxSerie, WithToleranceFault(rxSerie)); !alFault.empty())
        return alFault;
    for (const auto& rlSample : rxSerie.GetSamples())
        if (std::string alFault = In("Sample", *rlSample, ValueRules::MeasurementFault(*rlSample)); !alFault.empty())
            return In("Series", rxSerie, alFault);
    return std::string();
}

std::string WindowsFault(const Auftrag& rxJob)
{
    for (bool alSerieMode : {false, true})
    {
        const int alCount = alSerieMode ? rxJob.GetNrOfSerieModeWindows() : rxJob.GetNrOfJobModeWindows();
        for (int i = 0; i < alCount; ++i)
        {
            boost::shared_ptr<OpenWindow> alWindow;
            if (alSerieMode)
                rxJob.GetSerieModeWindow(alWindow, i);
            else
                rxJob.GetJobModeWindow(alWindow, i);
            // A width or height of 0 passes; a window that could not be fetched is skipped.
            if (alWindow && (alWindow->GetSize().Width() < 0 || alWindow->GetSize().Height() < 0))
                return "a window of negative size";
        }
    }
    return std::string();
}

std::string JobFault(AuftragId& rxIdentity)
{
    if (IsUnnamed(rxIdentity))
        return "a job without a name";
    if (std::string alFault = TextsFault(rxIdentity); !alFault.empty())
        return alFault;
    const boost::shared_ptr<Auftrag> alJob = rxIdentity.GetAuftrag();
    // An identity without a job has nothing more to check and counts as without fault.
    if (!alJob)
        return std::string();
    if (std::string alFault = TextsFault(*alJob); !alFault.empty())
        return alFault;
    MeasuringCondition alCondition;
    alJob->GetMeasuringCondition(alCondition);
    if (std::string alFault = ValueRules::IlluminantFault(alCondition.GetIllum()); !alFault.empty())
        return alFault;
    if (std::string alFault = ValueRules::ObserverFault(alCondition.GetObserver()); !alFault.empty())
        return alFault;
    if (!ValueRules::IsCheckFactor(alJob->GetEinstellung().GetCheckFactor()))
        return "CheckFactor: not within 0.5 and 2";
    for (const auto& rlSerie : alJob->GetSeries())
        if (std::string alFault = SerieFault(*rlSerie); !alFault.empty())
            return alFault;
    // Paper white is optional: an invalid one is skipped rather than reported.
    if (alJob->GetPaperWhite().IsValid())
        if (std::string alFault = In("PaperWhite", alJob->GetPaperWhite(), ValueRules::MeasurementFault(alJob->GetPaperWhite()));
            !alFault.empty())
            return alFault;
    return WindowsFault(*alJob);
}
} // namespace

bool StoredValues::IsUnnamed(const objectId& rxObject)
{
    // True for an empty name as well, since nothing is found in it: "" and " \t" are unnamed, " a"
    // is not.
    return rxObject.GetBezeichnung().ToStdString().find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string StoredValues::ObjectFault(objectId& rxObject)
{
    if (auto* plCustomer = dynamic_cast<Kunde*>(&rxObject))
    {
        // The name is tested first, and the directory and address only while alFault is still
        // empty.
        std::string alFault = IsUnnamed(*plCustomer) ? "a customer without a name" : TextsFault(*plCustomer);
        const std::string alDirectory = plCustomer->GetDirectoryName().ToStdString();
        if (alFault.empty())
            alFault = StoredText::FirstFault({{"DirectoryName", alDirectory}, {"Address", plCustomer->GetAddress()}});
        return In("Customer", rxObject, alFault);
    }
    if (auto* plStandard = dynamic_cast<Standard*>(&rxObject))
        return In("Standard", rxObject,
                  IsUnnamed(*plStandard) ? "a standard without a name" : WithToleranceFault(*plStandard));
    if (auto* plJob = dynamic_cast<AuftragId*>(&rxObject))
        return In("Job", rxObject, JobFault(*plJob));
    // A class not named above has just its four texts checked, and the fault comes back without
    // kind or name in front.
    return TextsFault(rxObject);
}
