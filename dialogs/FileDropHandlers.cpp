/*
 * Turns a dropped file into reference values for the caller. The first handler goes by the
 * extension, imports the stored objects and lets AppendReferences pick their values; the second
 * tries the file as CxF3 and, if that fails, as an older CxF document. Both append to the caller's
 * list and clear it after a failed read, so it should arrive empty.
 */
#include "dialogs/FileDropHandlers.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxF3Object.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/storage/FileImporter.h"
#include "platform/util/TextSegment.h"

#include <boost/pointer_cast.hpp>

#include <exception>
#include <filesystem>
#include <map>

namespace
{
String FileName(const std::string& rxPath) { return String(std::filesystem::path(rxPath).filename().string()); }

// Returns 0 for an unknown extension. The lookup is exact, so the extension must come in lower
// case and without a dot.
ClassIDTYPE ClassOfExtension(const std::string& rxExtension)
{
    static const std::map<std::string, ClassIDTYPE> agClasses{
        {"tws", ClassIDs::Standard}, {"twsx", ClassIDs::Standard}, {"twj", ClassIDs::AuftragId}, {"twjx", ClassIDs::AuftragId}};
    const auto alFound = agClasses.find(rxExtension);
    return alFound == agClasses.end() ? 0 : alFound->second;
}

void AppendReferences(objectId& rxObject, std::vector<TPtMesswert>& rxValues)
{
    if (rxObject.GetClassID() == ClassIDs::Standard)
    {
        // The list receives a copy of the TPtMesswert part only, so it does not depend on the
        // imported object afterwards.
        if (auto* plStandard = dynamic_cast<Standard*>(&rxObject))
            rxValues.push_back(*plStandard);
        return;
    }
    auto* plJobId = rxObject.GetClassID() == ClassIDs::AuftragId ? dynamic_cast<AuftragId*>(&rxObject) : nullptr;
    const boost::shared_ptr<Auftrag> plJob = plJobId ? plJobId->GetAuftrag() : nullptr;
    // A job entry that yields no job adds nothing, and empty series pointers are skipped.
    if (plJob)
        for (const boost::shared_ptr<Serie>& rlSerie : plJob->GetSeries())
            if (rlSerie)
                rxValues.push_back(*rlSerie);
}

// The samples of every sample set of an older document with a spectrum or
// L*a*b* values.
void AppendOlderSamples(CxfBridge& rxDocument, std::vector<TPtMesswert>& rxValues)
{
    for (int s = 0; s < rxDocument.GetNrOfSampleSets(); ++s)
    {
        // The set has to be selected first: the sample count and GetSample take no set number and
        // refer to the selected one.
        rxDocument.SelectSampleSet(s);
        for (int k = 0; k < rxDocument.GetNrOfSamples(); ++k)
        {
            const boost::shared_ptr<CXFSample> plSample = rxDocument.GetSample(k);
            if (!plSample || (!plSample->HasSpectrum() && !plSample->HasLab()))
                continue;
            // The try block encloses a single sample, so one that cannot be converted is logged
            // and the rest are still read: of five samples with one failing, four arrive.
            try
            {
                rxValues.push_back(CXFTPtMesswert(plSample).GetMeasurement());
            }
            catch (const std::exception& rxError)
            {
                LogFile::Instance().Write("CxF sample " + plSample->GetName() + " left out: " + rxError.what());
            }
        }
    }
}
} // namespace

bool ASCIIFileDropHandler::LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath)
{
    const ClassIDTYPE alClass = ClassOfExtension(FileImporter::ExtensionOf(rxPath));
    if (alClass == 0)
    {
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                 TextSegment(String("MyAppDBBackup"))[12])
            .Execute();
        return false;
    }
    try
    {
        FileImporter alImporter(alClass);
        if (!alImporter.Import(rxPath))
            return false;
        for (const boost::shared_ptr<objectId>& rlObject : alImporter.GetObjects())
            if (rlObject)
                AppendReferences(*rlObject, rxValues);
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write("Dropped file " + rxPath + " not read: " + rxError.what());
        // Drops what was collected before the exception, so a file counts as a whole or not at
        // all.
        rxValues.clear();
        return false;
    }
    return !rxValues.empty();
}

bool CxFFileDropHandler::LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath)
{
    try
    {
        const boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
        if (plDocument->LoadCxF(rxPath))
        {
            // The file is ours to read: it is not tried as an exchange file.
            if (plDocument->GetObjects().empty())
            {
                ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                         TextSegment(String("CxFDataView"))[0] + String("\n") + FileName(rxPath))
                    .Execute();
                // True means here that the file is dealt with, not that there are values; rxValues
                // has gained none.
                return true;
            }
            for (const boost::shared_ptr<CxF3Object>& rlObject : plDocument->GetObjects())
            {
                TPtMesswert alValue = CXFTPtMesswert(rlObject, plDocument, amFilter).GetMeasurement();
                alValue.SetBezeichnung(String(rlObject->GetName()));
                rxValues.push_back(alValue);
            }
            return !rxValues.empty();
        }
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write("Dropped file " + rxPath + " not read as CxF3: " + rxError.what());
        // The older reader below must start from an empty list: if the third of four objects
        // throws, the two values already added would otherwise remain beside its own.
        rxValues.clear();
    }
    try
    {
        const boost::shared_ptr<CxfBridge> plOlder = CxfBridge::OpenCxF(rxPath);
        AppendOlderSamples(*plOlder, rxValues);
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write("Dropped file " + rxPath + " not read as CxF: " + rxError.what());
        rxValues.clear();
        return false;
    }
    return !rxValues.empty();
}
