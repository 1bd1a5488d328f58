/*
 * Writes standards to a CxF3 document and reads them back from CxF3 or older CxF files. Export
 * converts each standard through CxF3ObjectConverter and puts the resulting object both into the
 * document and into one palette. Import picks the reader by CxF3::IsValidFile, lets
 * CxfStandardMaker convert each object, and gathers the standards in a list of its own before the
 * caller's list is touched. Unlike CxFStandardsImport it shows no progress, does no name check and
 * reads the objects of a CxF3 file without regard to its job entries.
 */
#include "exchange/cxf/CxFStandardsImportExportFormat.h"

#include "domain/Standard.h"
#include "exchange/cxf/CxF3ObjectConverter.h"
#include "exchange/cxf/CxfFiles.h"
#include "exchange/cxf/CxfStandardMaker.h"
#include "platform/cxf/CxfBridge.h"

CxFStandardsImportExportFormat::CxFStandardsImportExportFormat()
    : ImportExportFormat("Color eXchange Format", "cxf")
{
}

void CxFStandardsImportExportFormat::Export(const std::string& rxPath,
                                            std::vector<boost::shared_ptr<objectId>>& rxObjects, ExportSettings)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    const CxF3ObjectConverter alConverter(alDocument);
    std::vector<boost::shared_ptr<CxF3Object>> alPalette;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        // Objects of another class are passed over; they appear neither in the document nor in the
        // palette.
        const boost::shared_ptr<Standard> plStandard = boost::dynamic_pointer_cast<Standard>(rlObject);
        if (!plStandard)
            continue;
        // With the empty suffix the object is named by the standard's designation alone.
        const boost::shared_ptr<CxF3Object> alObject = alConverter.CreateCxF3Object(
            *plStandard, plStandard->GetMeasuringCondition(), CxF3ObjectReference, std::string());
        // The converter stores only the ColorSpecification in the document, so the object has to
        // be added here; the palette then shares the same object.
        alDocument->AddObject(alObject);
        alPalette.push_back(alObject);
    }
    alDocument->AddPalette("Standards", std::move(alPalette));
    // ThrowSaveFailed looks for the cause in the file system, so it is called at once, while the
    // state that stopped the save still holds.
    if (!alDocument->SaveCxF(rxPath))
        CxfFiles::ThrowSaveFailed(rxPath);
}

void CxFStandardsImportExportFormat::Import(const std::string& rxPath,
                                            std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE,
                                            std::vector<std::string>& rxMessages)
{
    // An exception from either reader leaves rxObjects as it was, because the standards reach it
    // only in the last statement.
    std::vector<boost::shared_ptr<objectId>> alRead;
    if (CxF3::IsValidFile(rxPath))
    {
        const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        if (alDocument->LoadCxF(rxPath))
            for (const boost::shared_ptr<CxF3Object>& rlObject : alDocument->GetObjects())
                if (boost::shared_ptr<Standard> alStandard = CxfStandardMaker::FromObject(rlObject, alDocument, rxMessages))
                    alRead.push_back(alStandard);
    }
    else
    {
        const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::OpenCxF(rxPath);
        for (int s = 0; s < alDocument->GetNrOfSampleSets(); ++s)
        {
            // Counting and fetching samples both refer to the selected set.
            alDocument->SelectSampleSet(s);
            for (int k = 0; k < alDocument->GetNrOfSamples(); ++k)
                if (const boost::shared_ptr<CXFSample> plSample = alDocument->GetSample(k))
                    if (boost::shared_ptr<Standard> alStandard = CxfStandardMaker::FromSample(plSample, rxMessages))
                        alRead.push_back(alStandard);
        }
        // The references of the job series follow the samples, so they stand last in the result.
        for (const boost::shared_ptr<CXFJob>& rlJob : alDocument->GetJobs())
            for (const boost::shared_ptr<CXFSerie>& rlSerie : rlJob->GetSeries())
                if (boost::shared_ptr<Standard> alStandard =
                        CxfStandardMaker::FromSample(rlSerie->GetReference(), rxMessages))
                    alRead.push_back(alStandard);
    }
    rxObjects.insert(rxObjects.end(), alRead.begin(), alRead.end());
}
