/*
 * Writes standards into one CxF document and saves it once at the end. For version 3 each standard
 * becomes an object made by CxF3ObjectConverter plus a job record with a single entry, joined by
 * the object's id. For the other versions each object writes itself into the document, and the
 * first one that fails ends the writing. Both ways collect the names of what is missing in
 * amLeftOut, which Export shows before it reports a failed save.
 */
#include "exchange/cxf/CXFStandardExporter.h"

#include "domain/Standard.h"
#include "exchange/cxf/CxF3ObjectConverter.h"
#include "exchange/cxf/CxfFiles.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"

namespace
{
// More than this many standards show a progress window.
constexpr std::size_t cgQuietCount = 20;
} // namespace

bool CXFStandardExporter::Export(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                 int axVersionCode)
{
    if (rxObjects.empty())
        return true;
    // The list belongs to one Export; names of an earlier one must not show again.
    amLeftOut.clear();
    const bool alWritten = axVersionCode == CxfBridge::eCxFVersion3 ? ExportCxF3(rxPath, rxObjects)
                                                                    : ExportOlder(rxPath, rxObjects, axVersionCode);
    CxfFiles::ShowLeftOut(1, amLeftOut);
    if (!alWritten)
        CxfFiles::ThrowSaveFailed(rxPath);
    return true;
}

bool CXFStandardExporter::ExportCxF3(const std::string& rxPath,
                                     const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    alDocument->SetFileInformationDescription("TW Standards");
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        ExportStandard(alDocument, rlObject);
    return alDocument->SaveCxF(rxPath);
}

void CXFStandardExporter::ExportStandard(const boost::shared_ptr<CxF3>& rxDocument,
                                         const boost::shared_ptr<objectId>& rxObject)
{
    const boost::shared_ptr<Standard> plStandard = boost::dynamic_pointer_cast<Standard>(rxObject);
    if (!plStandard)
        return;
    // Only a stored standard has a row to refresh from; when that fails, it is named and nothing
    // of it is added.
    if (plStandard->GetIsStored() && plStandard->Refresh() != PT_OK)
    {
        amLeftOut.push_back(plStandard->GetBezeichnung().ToStdString());
        return;
    }
    // With an empty suffix the object bears the plain designation, "Red" and not "Red-Reference",
    // the same name as its job record below.
    const boost::shared_ptr<CxF3Object> alObject = CxF3ObjectConverter(rxDocument).CreateCxF3Object(
        *plStandard, plStandard->GetMeasuringCondition(), CxF3ObjectReference, std::string());
    // The tolerance must refer to the specification the converter gave the values. The new object
    // holds at most one spectrum, so the first id is the right one; a standard with neither
    // spectrum nor Lab values leaves this empty.
    std::string alSpecificationId;
    if (plStandard->IsSpectrum())
        alSpecificationId = alObject->GetReflectanceColorSpecificationIds().front();
    else if (plStandard->IsLab())
        alSpecificationId = alObject->GetLabColorSpecificationId();
    // Without a specification the object gets no tolerance; the job entry below still carries it,
    // with an empty id.
    if (!alSpecificationId.empty())
        alObject->AddTolerance(plStandard->GetToleranz(), alSpecificationId);
    rxDocument->AddObject(alObject);
    const std::string alName = plStandard->GetBezeichnung().ToStdString();
    const boost::shared_ptr<CxF3Job> alRecord = CxF3Job::CreateCxFJob();
    alRecord->SetName(alName);
    alRecord->AddEntry(alObject->GetId(), alName, plStandard->GetToleranz(), alSpecificationId, {});
    rxDocument->AddTWJob(alRecord);
}

bool CXFStandardExporter::ExportOlder(const std::string& rxPath,
                                      const std::vector<boost::shared_ptr<objectId>>& rxObjects, int axVersionCode)
{
    WaitHandler alWait(true);
    const std::string alBaseName = CxfFiles::BaseName(rxPath);
    const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF(CxfBridge::ECxFVersion(axVersionCode));
    alDocument->SetName(alBaseName);
    alDocument->SetTitle(alBaseName);
    WaitVisualizer alProgress(RegisterTopWindow::GetActiveTopWindow(), String(""), String("-"), true, false);
    const std::size_t n = rxObjects.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const boost::shared_ptr<objectId>& rlObject = rxObjects[i];
        // 20 standards run without the window, 21 show it.
        if (n > cgQuietCount)
        {
            alProgress.Show();
            // Dividing by n + 5 keeps the bar short of full while the saving is still to come:
            // with 25 standards the last one shows 24 / 30 = 0.8.
            alProgress.DisplayProgress(double(float(double(i) / double(n + 5))), rlObject->GetBezeichnung());
        }
        if (!rlObject->WriteCXF(alDocument))
        {
            // Names the failed standard and all after it, as none of them is tried any more: a
            // failure at index 7 of 10 names three. Those before it stay in the document, which is
            // saved all the same.
            for (std::size_t k = i; k < n; ++k)
                amLeftOut.push_back(rxObjects[k]->GetBezeichnung().ToStdString());
            break;
        }
    }
    alProgress.DisplayProgress(TextSegment("SelectObject")[38]);
    return alDocument->Save(rxPath);
}
