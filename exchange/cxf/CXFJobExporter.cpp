/*
 * Turns each selected job into entries of one CxF document and saves it at the end. Export picks
 * the format by version code; both ways load a job's body through LoadBody before adding anything,
 * so a job that fails leaves no trace in the document and only its name in amLeftOut. In the CxF3
 * form, objects, colour specifications, the job record and the palette are separate parts: the job
 * record ties them together by id, so each id has to exist before the entry that uses it.
 */
#include "exchange/cxf/CXFJobExporter.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "exchange/cxf/CxF3ObjectConverter.h"
#include "exchange/cxf/CxfFiles.h"
#include "platform/base/EnumConverter.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/TextSegment.h"

namespace
{
// Refreshes a stored job and loads its body; empty when either fails.
boost::shared_ptr<Auftrag> LoadBody(const boost::shared_ptr<objectId>& rxObject, std::string& rxName)
{
    // An object that is no job leaves rxName as the caller set it, so it can still be named.
    const boost::shared_ptr<AuftragId> plJob = boost::dynamic_pointer_cast<AuftragId>(rxObject);
    if (!plJob)
        return {};
    // Set before the steps that can fail, because the caller names the job by it when the result
    // is empty.
    rxName = plJob->GetBezeichnung().ToStdString();
    // A job not yet stored has no row to refresh from and is loaded as it stands.
    if (plJob->GetIsStored() && plJob->Refresh() != PT_OK)
        return {};
    // The outcome of Load is judged by this pointer alone: still empty means failed.
    boost::shared_ptr<Auftrag> alBody;
    plJob->GetAuftragLink().Load(alBody);
    return alBody;
}

// 0 when the reference's spectrum was taken with a sphere filter, else 10.
CxF3GeometryType SeriesGeometry(const Serie& rxSerie)
{
    // Without a spectrum no filter is looked at and the geometry is fixed.
    if (!rxSerie.IsSpectrum())
        return CxF3GeometryCode10;
    return CxF3ObjectConverter::GeometryOf(rxSerie.GetSpectrum().GetPhysicalConditions().GetActualFilter());
}
} // namespace

bool CXFJobExporter::Export(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                            int axVersionCode)
{
    if (rxObjects.empty())
        return true;
    // Forgets the names of an earlier Export; ExportJob called on its own adds to the same list.
    amLeftOut.clear();
    const bool alWritten =
        axVersionCode == CxfBridge::eCxFVersion3 ? ExportCxF3(rxPath, rxObjects) : ExportOlder(rxPath, rxObjects, axVersionCode);
    // Shown before the throw, so the user learns which jobs were left out even when the saving
    // failed.
    CxfFiles::ShowLeftOut(0, amLeftOut);
    if (!alWritten)
        CxfFiles::ThrowSaveFailed(rxPath);
    return true;
}

bool CXFJobExporter::AskReferencesOnly(Window* pxParent)
{
    const TextSegment alTexts("SelectAuftrag");
    RadioSelectionDialog<bool> alDialog(pxParent);
    alDialog.SetText(String("CxF3 Export"));
    alDialog.AddChoice(alTexts[14], true);
    alDialog.AddChoice(alTexts[13], false);
    // Preselects the second choice, references with samples, which is also what Cancel yields
    // below.
    alDialog.SetSelection(1);
    // Cancel does not stop the export: it gives false, and the samples go along.
    return alDialog.Execute() && alDialog.GetSelection();
}

bool CXFJobExporter::ExportCxF3(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    // Asked once, before the loop, so one answer holds for all jobs.
    const bool alReferencesOnly = AskReferencesOnly(RegisterTopWindow::GetActiveTopWindow());
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    alDocument->SetFileInformationDescription("TW Jobs");
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        ExportJob(alDocument, rlObject, alReferencesOnly);
    // The results of ExportJob are not looked at; the document is saved even when some or all jobs
    // were left out.
    return alDocument->SaveCxF(rxPath);
}

bool CXFJobExporter::ExportJob(const boost::shared_ptr<CxF3>& rxDocument, const boost::shared_ptr<objectId>& rxObject,
                               bool axReferencesOnly)
{
    std::string alJobName = rxObject ? rxObject->GetBezeichnung().ToStdString() : std::string();
    const boost::shared_ptr<Auftrag> plBody = LoadBody(rxObject, alJobName);
    if (!plBody)
    {
        amLeftOut.push_back(alJobName);
        return false;
    }
    const CxF3ObjectConverter alConverter(rxDocument);
    const std::string alName = plBody->GetBezeichnung().ToStdString();
    const boost::shared_ptr<CxF3Job> alRecord = CxF3Job::CreateCxFJob();
    alRecord->SetName(alName);
    const MeasuringCondition alCondition = plBody->MakeMeasuringCondition();
    // The filter text comes from the job's condition and is the same for every series, while the
    // geometry below is taken from each reference itself.
    const std::string alFilter = String(alCondition.GetPhysicalConditions().GetActualFilter()).ToStdString();
    std::vector<boost::shared_ptr<CxF3Object>> alPalette;
    for (const boost::shared_ptr<Serie>& rlSerie : plBody->GetSeries())
    {
        const boost::shared_ptr<CxF3ColorSpecification> alSpecification =
            CxF3ColorSpecification::CreateCxFColorSpecification();
        alSpecification->SetFilter(alFilter);
        alSpecification->SetGeometry(SeriesGeometry(*rlSerie),
                                     CxF3ObjectConverter::ToCxF3Status(rlSerie->GetAuditrixStatus()));
        alSpecification->SetInstrument(rlSerie->GetInstrumentInfo().GetInstrumentType());
        alSpecification->SetSerialNumber(rlSerie->GetInstrumentInfo().GetSerialNumber());
        alSpecification->SetIlluminant(alCondition.GetIllum().GetName().ToStdString());
        alSpecification->SetObserver(
            EnumConverter<ObserverType>(alCondition.GetObserver().GetObserverType()).ToString());
        // This specification is the one the tolerance refers to. The converter adds another for
        // the measured values, with the geometry of the job's condition, so the two can differ.
        const std::string alSpecificationId = rxDocument->AddColorSpecification(alSpecification, true);

        // The converter only builds the object; it joins the document through AddObject. The
        // suffix makes the name: series "Red" becomes "Red-Reference".
        const boost::shared_ptr<CxF3Object> alReference =
            alConverter.CreateCxF3Object(*rlSerie, alCondition, CxF3ObjectReference, "Reference");
        alReference->AddTolerance(rlSerie->GetToleranz(), alSpecificationId);
        rxDocument->AddObject(alReference);
        alPalette.push_back(alReference);

        // Stays empty when only references go along, and the entry then lists no samples.
        std::vector<std::string> alSampleIds;
        if (!axReferencesOnly)
            for (const boost::shared_ptr<Sample>& rlSample : rlSerie->GetSamples())
            {
                const boost::shared_ptr<CxF3Object> alObject =
                    alConverter.CreateCxF3Object(*rlSample, alCondition, CxF3ObjectSample, "Sample");
                rxDocument->AddObject(alObject);
                alSampleIds.push_back(alObject->GetId());
            }
        // Takes the name from the object, not the series, so that entry and object agree, as in
        // "Red-Reference".
        alRecord->AddEntry(alReference->GetId(), alReference->GetName(), rlSerie->GetToleranz(), alSpecificationId,
                           std::move(alSampleIds));
    }
    // The paper white gets no entry in the job record; the "Job" tag with the job's name is what
    // links it to the job.
    if (plBody->GetPaperWhite().IsValid())
    {
        const boost::shared_ptr<CxF3Object> alSubstrate =
            alConverter.CreateCxF3Object(plBody->GetPaperWhite(), alCondition, CxF3ObjectSubstrate, "Substrate");
        alSubstrate->AddSubstrateType(false);
        alSubstrate->AddTag("Job", alName);
        rxDocument->AddObject(alSubstrate);
    }
    // Added last, when the record holds an entry for each series and the palette each reference.
    rxDocument->AddTWJob(alRecord);
    rxDocument->AddPalette(alName, std::move(alPalette));
    return true;
}

bool CXFJobExporter::ExportOlder(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                 int axVersionCode)
{
    const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF(CxfBridge::ECxFVersion(axVersionCode));
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        std::string alJobName = rlObject ? rlObject->GetBezeichnung().ToStdString() : std::string();
        const boost::shared_ptr<Auftrag> plBody = LoadBody(rlObject, alJobName);
        if (!plBody)
        {
            amLeftOut.push_back(alJobName);
            // One job that cannot be loaded does not keep the following ones out of the file.
            continue;
        }
        const boost::shared_ptr<CXFJob> alJob = alDocument->AddJob();
        alJob->SetName(plBody->GetBezeichnung().ToStdString());
        for (const boost::shared_ptr<Serie>& rlSerie : plBody->GetSeries())
        {
            const boost::shared_ptr<CXFSerie> alSerie = alJob->AddSerie();
            rlSerie->WriteToCXFSample(alSerie->GetReference());
            alSerie->GetReference()->SetTolerance(&rlSerie->GetToleranz());
            for (const boost::shared_ptr<Sample>& rlSample : rlSerie->GetSamples())
                rlSample->WriteToCXFSample(alSerie->AddSample());
        }
        // Stays empty without a valid paper white, and SetPaperWhite is called with it either way.
        boost::shared_ptr<CXFReference> alWhite;
        if (plBody->GetPaperWhite().IsValid())
        {
            alWhite = alJob->CreateReference();
            plBody->GetPaperWhite().WriteToCXFSample(alWhite);
        }
        alJob->SetPaperWhite(alWhite);
    }
    return alDocument->Save(rxPath);
}
