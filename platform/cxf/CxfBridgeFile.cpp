// The older colour-exchange document as a file: our own XML.

#include "platform/cxf/CxfBridge.h"

#include "platform/cxf/CxfXmlText.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace
{
using CxfXmlText::SetAttribute;

// Takes set samples, job references, serie samples and paper whites alike: the caller picks the
// element's name. ReadSample looks for these same child and attribute names, so a name changed
// here must change there too.
void WriteSample(pugi::xml_node axNode, const CXFSample& rxSample)
{
    SetAttribute(axNode, "Name", rxSample.GetName());
    SetAttribute(axNode, "Description", rxSample.GetDescription());
    // A sample without values gets no values element at all. An empty one would be refused on
    // opening, since ReadValues demands the full count of numbers.
    if (rxSample.GetValueKind() != CXFSample::eNoValues)
    {
        // The element's name is what tells the reader how many numbers to expect and whether to
        // call SetSpectrum or SetLab.
        pugi::xml_node alValues = axNode.append_child(rxSample.HasSpectrum() ? "Spectrum" : "Lab");
        SetAttribute(alValues, "Filter", rxSample.GetFilter());
        SetAttribute(alValues, "Illuminant", rxSample.GetIlluminant());
        SetAttribute(alValues, "Observer", rxSample.GetObserver());
        // Written as a bare number; ReadValues takes 0 to 3 back and refuses the rest.
        alValues.append_attribute("Status") = int(rxSample.GetAuditrixStatus());
        alValues.text().set(CxfXmlText::Numbers(rxSample.GetValues()).c_str());
    }
    for (const auto& [rlKey, rlValue] : rxSample.GetAllAdditionalData())
    {
        pugi::xml_node alData = axNode.append_child("Data");
        SetAttribute(alData, "Key", rlKey);
        SetAttribute(alData, "Value", rlValue);
    }
    // Tolerances belong to references, so the cast finds out at run time whether this sample is
    // one; a plain sample skips the step.
    if (const auto* plReference = dynamic_cast<const CXFReference*>(&rxSample))
        if (plReference->HasTolerance())
            CxfXmlText::WriteTolerance(axNode.append_child("Tolerance"), plReference->GetTolerance());
}
} // namespace

// Rebuilds a document from its XML through the public calls of CxfBridge and its jobs. What does
// not fit ends in an exception from Fail, and the half-built document goes with its shared
// pointer. The path is kept just for those messages.
class CxfBridgeReader
{
public:
    explicit CxfBridgeReader(const std::string& rxPath) : amPath(rxPath) {}

    // Checks root and version first, then fills the sample sets, then the jobs. Elements with
    // other names are passed over without an error.
    boost::shared_ptr<CxfBridge> Read(const pugi::xml_node& rxRoot)
    {
        // A document without a root element hands over a null node, whose name is empty, so it is
        // refused here as well.
        if (std::strcmp(rxRoot.name(), CxfBridge::RootName) != 0)
            Fail(std::string("not a CxF file (its root element is \"") + rxRoot.name() + "\")");
        // A missing version, or one that is no number, reads as 0 and fails the range check. The
        // check also has to come before the cast to the enumeration below.
        const int alVersion = rxRoot.attribute("Version").as_int(0);
        if (alVersion < 1 || alVersion > 2)
            Fail("unknown version \"" + std::string(rxRoot.attribute("Version").value()) + "\"");
        boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF(CxfBridge::ECxFVersion(alVersion));
        alDocument->SetName(rxRoot.attribute("Name").value());
        alDocument->SetTitle(rxRoot.attribute("Title").value());
        for (pugi::xml_node alSet : rxRoot.children("SampleSet"))
        {
            // The new set becomes the current one, and AddSample appends to the current set. That
            // is how the samples land in their own set, so this call must come before the inner
            // loop.
            alDocument->AddSampleSet(alSet.attribute("Name").value());
            for (pugi::xml_node alSample : alSet.children("Sample"))
                ReadSample(alSample, *alDocument->AddSample());
        }
        // After the loop the last set read is current; this goes back to the first. Write does not
        // store which set was current, so an opened document starts at its first set. Without sets
        // the index is outside and nothing changes.
        alDocument->SelectSampleSet(0);
        for (pugi::xml_node alJobNode : rxRoot.children("Job"))
        {
            const boost::shared_ptr<CXFJob> alJob = alDocument->AddJob();
            alJob->SetName(alJobNode.attribute("Name").value());
            for (pugi::xml_node alSerieNode : alJobNode.children("Serie"))
            {
                const boost::shared_ptr<CXFSerie> alSerie = alJob->AddSerie();
                // The serie brings its own reference, which is filled in place. When the element
                // is missing, the null node gives empty texts and no children, so the reference
                // gets an empty name and no values.
                ReadSample(alSerieNode.child("Reference"), *alSerie->GetReference());
                for (pugi::xml_node alSample : alSerieNode.children("Sample"))
                    ReadSample(alSample, *alSerie->AddSample());
            }
            if (pugi::xml_node alWhite = alJobNode.child("PaperWhite"))
            {
                // Made by the job and filled completely before it is set as the paper white. A job
                // without the element never reaches this, and of several such elements the first
                // is read.
                const boost::shared_ptr<CXFReference> alReference = alJob->CreateReference();
                ReadSample(alWhite, *alReference);
                alJob->SetPaperWhite(alReference);
            }
        }
        return alDocument;
    }

private:
    [[noreturn]] void Fail(const std::string& rxCause) const
    {
        throw std::runtime_error(amPath + ": " + rxCause);
    }

    // Fills a sample or reference that exists already. The name is set first because the error
    // messages here and in ReadValues quote it.
    void ReadSample(const pugi::xml_node& rxNode, CXFSample& rxSample) const
    {
        rxSample.SetName(rxNode.attribute("Name").value());
        rxSample.SetDescription(rxNode.attribute("Description").value());
        // When a node holds both kinds, the spectrum is set first and the Lab values after it.
        for (const char* plKind : {"Spectrum", "Lab"})
            if (pugi::xml_node alValues = rxNode.child(plKind))
                ReadValues(alValues, rxSample, std::strcmp(plKind, "Spectrum") == 0);
        for (pugi::xml_node alData : rxNode.children("Data"))
            rxSample.SetAdditionalData(alData.attribute("Key").value(), alData.attribute("Value").value());
        // A tolerance below a plain sample is ignored; below a reference it must be complete and
        // in range, or the whole file is refused.
        if (pugi::xml_node alTolerance = rxNode.child("Tolerance"))
            if (auto* plReference = dynamic_cast<CXFReference*>(&rxSample))
            {
                CXFTolerance alRead;
                if (!CxfXmlText::ReadTolerance(alTolerance, alRead))
                    Fail("sample \"" + rxSample.GetName() + "\": the tolerance's mode or values are out of range");
                plReference->SetTolerance(&alRead);
            }
    }

    // Checks numbers, status and count before the sample gets any of them, so a sample is never
    // given part of a list.
    void ReadValues(const pugi::xml_node& rxNode, CXFSample& rxSample, bool axSpectrum) const
    {
        std::vector<double> alValues;
        std::istringstream alIn(rxNode.text().get());
        std::string alToken;
        // Splits at any white space, so line breaks between numbers do no harm. Empty text gives
        // no tokens and is refused by the count below.
        while (alIn >> alToken)
        {
            double alValue;
            // The message quotes at most 32 characters, which keeps it short when the text is one
            // long run without blanks.
            if (!CxfXmlText::ParseNumber(alToken, alValue))
                Fail("sample \"" + rxSample.GetName() + "\": \"" + alToken.substr(0, 32) + "\" is no finite number");
            alValues.push_back(alValue);
        }
        // A missing status counts as 0. The range is checked before the number is cast to the
        // enumeration.
        const int alStatus = rxNode.attribute("Status").as_int(0);
        if (alStatus < 0 || alStatus > 3)
            Fail("sample \"" + rxSample.GetName() + "\": unknown certification status");
        const std::size_t alCount = axSpectrum ? CXFSample::NrOfSpectralValues : CXFSample::NrOfLabValues;
        if (alValues.size() != alCount)
            Fail("sample \"" + rxSample.GetName() + "\": " + std::to_string(alValues.size()) + " colour values, " +
                 std::to_string(alCount) + " expected");
        const std::string alFilter = rxNode.attribute("Filter").value();
        const std::string alIlluminant = rxNode.attribute("Illuminant").value();
        const std::string alObserver = rxNode.attribute("Observer").value();
        if (axSpectrum)
            rxSample.SetSpectrum(alValues, alFilter, alIlluminant, alObserver, CXFAuditrixStatus(alStatus));
        else
            rxSample.SetLab(alValues, alFilter, alIlluminant, alObserver, CXFAuditrixStatus(alStatus));
    }

    std::string amPath;
};

// Builds the tree that Read takes apart: sets with their samples first, then jobs with series,
// references and paper white. Both Save and ToXml go through here, so file and text have the same
// content.
void CxfBridge::Write(pugi::xml_document& rxXml) const
{
    // With a declaration in the tree, pugixml does not add a default one of its own when saving.
    pugi::xml_node alDeclaration = rxXml.append_child(pugi::node_declaration);
    alDeclaration.append_attribute("version") = "1.0";
    alDeclaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node alRoot = rxXml.append_child(RootName);
    // Anything but version 1 is written as 2, because Read accepts these two alone.
    alRoot.append_attribute("Version") = int(amVersion == eCxFVersion1 ? eCxFVersion1 : eCxFVersion2);
    SetAttribute(alRoot, "Name", amName);
    SetAttribute(alRoot, "Title", amTitle);
    for (const SampleSet& rlSet : amSets)
    {
        pugi::xml_node alSet = alRoot.append_child("SampleSet");
        SetAttribute(alSet, "Name", rlSet.amName);
        for (const boost::shared_ptr<CXFSample>& rlSample : rlSet.amSamples)
            WriteSample(alSet.append_child("Sample"), *rlSample);
    }
    for (const boost::shared_ptr<CXFJob>& rlJob : amJobs)
    {
        pugi::xml_node alJob = alRoot.append_child("Job");
        SetAttribute(alJob, "Name", rlJob->GetName());
        for (const boost::shared_ptr<CXFSerie>& rlSerie : rlJob->GetSeries())
        {
            pugi::xml_node alSerie = alJob.append_child("Serie");
            WriteSample(alSerie.append_child("Reference"), *rlSerie->GetReference());
            for (const boost::shared_ptr<CXFSample>& rlSample : rlSerie->GetSamples())
                WriteSample(alSerie.append_child("Sample"), *rlSample);
        }
        // Left out when the job has no paper white, so that opening the file does not create an
        // empty one.
        if (const boost::shared_ptr<CXFReference> plWhite = rlJob->GetPaperWhite())
            WriteSample(alJob.append_child("PaperWhite"), *plWhite);
    }
}

std::string CxfBridge::ToXml() const
{
    pugi::xml_document alXml;
    Write(alXml);
    return CxfXmlText::Saved(alXml);
}

bool CxfBridge::Save(const std::string& rxPath) const
{
    pugi::xml_document alXml;
    Write(alXml);
    return CxfXmlText::SaveFile(alXml, rxPath);
}

boost::shared_ptr<CxfBridge> CxfBridge::OpenCxF(const std::string& rxPath)
{
    // The text is declared before the document and so destroyed after it, as the parsed strings
    // point into the text. The result outlives both: its setters are given std::string objects,
    // not pointers into the buffer.
    std::string alText;
    pugi::xml_document alXml;
    CxfXmlText::LoadFile(alXml, alText, rxPath);
    return CxfBridgeReader(rxPath).Read(alXml.document_element());
}
