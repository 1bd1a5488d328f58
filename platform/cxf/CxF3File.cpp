// CxF3 documents as files: the core elements of ISO 17972-1 where the
// standard has them; filter, certification status, tolerances, substrate
// flag, palettes and job records under CustomResources in our namespace.

#include "platform/cxf/CxF3.h"

#include "platform/cxf/CxfDateTime.h"
#include "platform/cxf/CxfDecimal.h"
#include "platform/cxf/CxfXmlText.h"
#include "platform/util/XMLException.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <unordered_set>

namespace
{
// Spectra are kept on one fixed grid: value k lies at 380 + 10 * k nm, so k = 35 is 730 nm. The
// writer states these two numbers in the file, and the reader assumes them where a file names no
// range.
constexpr double cgFirstWL = 380.0;
constexpr double cgStepWL = 10.0;
// How far beyond its own range a file's spectrum may be stretched.
constexpr double cgStretchWL = 30.0;
// Limits for the start wavelength and the increment a file states, tested in ToGrid before
// anything is computed from them. cgMaxIncrement also bounds the gap between neighbouring points
// in PointsToGrid.
constexpr double cgMinStartWL = 200.0;
constexpr double cgMaxStartWL = 1000.0;
constexpr double cgMaxIncrement = 100.0;
// Both limits are inclusive, and one value beyond them rejects the whole spectrum. The load notes
// spell the limits out as text, so a change here needs the same change in those messages.
constexpr double cgMinReflectance = -1.0;
constexpr double cgMaxReflectance = 10.0;
constexpr double cgMaxLab = 1000.0;
// Bounds the memory one spectrum can take: the 100000th value is still accepted, the next one ends
// the reading with a note.
constexpr std::size_t cgMaxSpectralValues = 100000;
// Indexed by the numeric object type, so the order matters. TypeOf turns these names back into
// types.
const char* const cgObjectTypes[] = {"Standard", "Trial", "Substrate"};
// The core schema requires a name of every tag collection.
const char* const cgTagCollectionName = "TintWard";

// The time is UTC, which the closing Z states. With a four-digit year the text has 20 characters,
// so the buffer of 32 also holds the terminator. gmtime_r fills the local structure instead of one
// shared between threads.
std::string NowText()
{
    const std::time_t alNow = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm alTm{};
    gmtime_r(&alNow, &alTm);
    char alBuffer[32];
    std::strftime(alBuffer, sizeof alBuffer, "%Y-%m-%dT%H:%M:%SZ", &alTm);
    return alBuffer;
}

using CxfXmlText::SetAttribute;

void SetText(pugi::xml_node axNode, const std::string& rxText)
{
    // The cleaned string is a temporary that lives to the end of this statement; that is enough,
    // because pugixml copies the text it is given.
    axNode.text().set(CxfXmlText::Clean(rxText).c_str());
}

void AppendTextChild(pugi::xml_node axParent, const char* pxName, const std::string& rxText)
{
    SetText(axParent.append_child(pxName), rxText);
}

// Calling rfind with position 0 tests only the beginning, so "2", "2 deg" and "2_Degree" all
// become "2_Degree", and "10 deg" becomes "10_Degree". A text of another form is written
// unchanged.
std::string ObserverToCxF3(const std::string& rxObserver)
{
    if (rxObserver == "TwoDeg" || rxObserver.rfind("2", 0) == 0)
        return "2_Degree";
    if (rxObserver == "TenDeg" || rxObserver.rfind("10", 0) == 0)
        return "10_Degree";
    return rxObserver;
}

// Matches the two standard names exactly. An observer set as "10" is therefore written as
// "10_Degree" and comes back as "TenDeg": the spelling settles on the program's own form after one
// save and load.
std::string ObserverFromCxF3(const std::string& rxObserver)
{
    if (rxObserver == "2_Degree")
        return "TwoDeg";
    if (rxObserver == "10_Degree")
        return "TenDeg";
    return rxObserver;
}

// Builds the XML tree of a document. Objects have to be written before specifications, because
// writing colour values collects in amSpectral the specifications used by spectra, and
// WriteSpecification chooses the measurement type from that set. A writer serves one call of Write
// and refers to the document without owning it, so the document must outlive it.
class CxF3Writer
{
public:
    explicit CxF3Writer(const CxF3& rxDocument) : rmDocument(rxDocument) {}

    void Write(pugi::xml_document& rxXml)
    {
        pugi::xml_node alDeclaration = rxXml.append_child(pugi::node_declaration);
        alDeclaration.append_attribute("version") = "1.0";
        alDeclaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node alRoot = rxXml.append_child("CxF");
        // The default namespace covers the elements without a prefix, and the second declaration
        // covers those written with "tw:". The reader compares the namespace texts, not the
        // prefix, so these declarations are what makes a saved file recognisable on loading.
        alRoot.append_attribute("xmlns") = CxF3::CoreNamespace;
        alRoot.append_attribute("xmlns:tw") = CxF3::OwnNamespace;
        WriteFileInformation(alRoot.append_child("FileInformation"));
        WriteResources(alRoot.append_child("Resources"));
        WriteCustomResources(alRoot);
    }

private:
    // Creator and description are left out when empty, and the reader turns a missing element into
    // an empty string, so nothing is lost. The creation date is the time of writing; a document
    // keeps no date of its own from a loaded file.
    void WriteFileInformation(pugi::xml_node axNode)
    {
        if (!rmDocument.GetCreator().empty())
            AppendTextChild(axNode, "Creator", rmDocument.GetCreator());
        AppendTextChild(axNode, "CreationDate", amNow);
        if (!rmDocument.GetFileInformationDescription().empty())
            AppendTextChild(axNode, "Description", rmDocument.GetFileInformationDescription());
    }

    void WriteResources(pugi::xml_node axNode)
    {
        // GetObjects returns a copy of the list, and the local variable keeps it alive for the
        // loop below.
        const std::vector<boost::shared_ptr<CxF3Object>> alObjects = rmDocument.GetObjects();
        if (!alObjects.empty())
        {
            pugi::xml_node alCollection = axNode.append_child("ObjectCollection");
            for (const boost::shared_ptr<CxF3Object>& rlObject : alObjects)
                WriteObject(alCollection.append_child("Object"), *rlObject);
        }
        if (rmDocument.GetNrOfColorSpecifications() > 0)
        {
            pugi::xml_node alCollection = axNode.append_child("ColorSpecificationCollection");
            for (const std::string& rlId : SpecificationIds())
                WriteSpecification(alCollection.append_child("ColorSpecification"), rlId,
                                   *rmDocument.GetColorSpecification(rlId));
        }
    }

    const std::vector<std::string>& SpecificationIds() const { return rmDocument.GetColorSpecificationIds(); }

    void WriteObject(pugi::xml_node axNode, const CxF3Object& rxObject)
    {
        const int alType = int(rxObject.GetObjectType());
        // A type outside 0 to 2 is written as "Other" rather than read past the table. TypeOf does
        // not know that name and loads such an object as a reference.
        axNode.append_attribute("ObjectType") = alType >= 0 && alType <= 2 ? cgObjectTypes[alType] : "Other";
        SetAttribute(axNode, "Name", rxObject.GetName());
        SetAttribute(axNode, "Id", rxObject.GetId());
        // An object without a date receives the time of this writing, the same text as in the file
        // information, so after a load it does have a date.
        AppendTextChild(axNode, "CreationDate",
                        rxObject.GetCreationDate().empty() ? amNow : rxObject.GetCreationDate());
        if (!rxObject.GetInfo().empty())
            AppendTextChild(axNode, "Comment", rxObject.GetInfo());
        if (!rxObject.GetColorValues().empty())
        {
            pugi::xml_node alValues = axNode.append_child("ColorValues");
            for (const CxF3ColorValues& rlValues : rxObject.GetColorValues())
                WriteColorValues(alValues, rlValues);
        }
        if (!rxObject.GetTags().empty())
        {
            pugi::xml_node alTags = axNode.append_child("TagCollection");
            alTags.append_attribute("Name") = cgTagCollectionName;
            for (const auto& [rlName, rlValue] : rxObject.GetTags())
            {
                pugi::xml_node alTag = alTags.append_child("Tag");
                SetAttribute(alTag, "Name", rlName);
                SetAttribute(alTag, "Value", rlValue);
            }
        }
    }

    void WriteColorValues(pugi::xml_node axParent, const CxF3ColorValues& rxValues)
    {
        if (rxValues.amKind == CxF3ColorValues::eReflectanceSpectrum)
        {
            // Noted for WriteSpecification, which runs later and declares the specifications in
            // this set as spectral.
            amSpectral.insert(rxValues.amSpecificationId);
            pugi::xml_node alNode = axParent.append_child("ReflectanceSpectrum");
            SetAttribute(alNode, "ColorSpecification", rxValues.amSpecificationId);
            // Only the start is given with the spectrum. The increment stands in the
            // WavelengthRange of its specification, which is where ReadSpectrum takes it from as
            // well.
            alNode.append_attribute("StartWL") = int(cgFirstWL);
            alNode.text().set(CxfXmlText::Numbers(rxValues.amValues).c_str());
            return;
        }
        pugi::xml_node alNode = axParent.append_child("ColorCIELab");
        SetAttribute(alNode, "ColorSpecification", rxValues.amSpecificationId);
        const char* const clNames[] = {"L", "A", "B"};
        // The second condition stops at the end of a short list; values after the third are not
        // written.
        for (std::size_t i = 0; i < 3 && i < rxValues.amValues.size(); ++i)
            alNode.append_child(clNames[i]).text().set(CxfXmlText::Number(rxValues.amValues[i]).c_str());
    }

    void WriteSpecification(pugi::xml_node axNode, const std::string& rxId,
                            const CxF3ColorSpecification& rxSpecification)
    {
        SetAttribute(axNode, "Id", rxId);
        // Observer and method are written only together with an illuminant, so an observer set
        // without one does not reach the file.
        if (!rxSpecification.GetIlluminant().empty())
        {
            pugi::xml_node alTristimulus = axNode.append_child("TristimulusSpec");
            AppendTextChild(alTristimulus, "Illuminant", rxSpecification.GetIlluminant());
            const std::string alObserver = ObserverToCxF3(rxSpecification.GetObserver());
            AppendTextChild(alTristimulus, "Observer", alObserver);
            // TintWard computes colour from a spectrum by ASTM E308 with weights
            // made by the E2022 method, which are for data corrected for bandpass:
            // E308's Table 6, for both observers. (Table 5 is for data not corrected
            // for bandpass.) A re-export recomputes L*a*b* from the stored spectrum,
            // so the text describes the values written.
            AppendTextChild(alTristimulus, "Method", "E308_Table6");
        }
        pugi::xml_node alMeasurement = axNode.append_child("MeasurementSpec");
        // An identifier used by a spectrum gives "Spectrum_Reflectance", one used only by L*a*b*
        // values or not at all gives the colorimetric name. Both contain "Reflectance", the word
        // ReadSpecification searches for.
        const bool alSpectral = amSpectral.count(rxId) != 0;
        AppendTextChild(alMeasurement, "MeasurementType",
                        alSpectral ? "Spectrum_Reflectance" : "Colorimetric_Reflectance");
        pugi::xml_node alGeometry = alMeasurement.append_child("GeometryChoice");
        // Code 0 is written as a sphere and any other code as 45/0 annular. ReadSpecification
        // returns code 0 exactly when a SphereGeometry element is present, so the choice survives
        // a round trip. The specular component counts as excluded if either the filter or the
        // geometry text kept from a file says so.
        if (rxSpecification.GetGeometry() == CxF3GeometryCode0)
            AppendTextChild(alGeometry, "SphereGeometry",
                            rxSpecification.GetFilter() == "D8eFilter" ||
                                    rxSpecification.GetSphereGeometry() == "Specular_Excluded"
                                ? "Specular_Excluded"
                                : "Specular_Included");
        else
        {
            pugi::xml_node alAngle = alGeometry.append_child("SingleAngle");
            AppendTextChild(alAngle, "SingleAngleConfiguration", "Annular");
            AppendTextChild(alAngle, "IlluminationAngle", "45");
            AppendTextChild(alAngle, "MeasurementAngle", "0");
        }
        pugi::xml_node alRange = alMeasurement.append_child("WavelengthRange");
        alRange.append_attribute("StartWL") = int(cgFirstWL);
        alRange.append_attribute("Increment") = int(cgStepWL);
        // The enclosing element appears only if at least one of its two children will be written.
        if (!rxSpecification.GetInstrument().empty() || !rxSpecification.GetSerialNumber().empty())
        {
            pugi::xml_node alDevice = alMeasurement.append_child("Device");
            if (!rxSpecification.GetInstrument().empty())
                AppendTextChild(alDevice, "Model", rxSpecification.GetInstrument());
            if (!rxSpecification.GetSerialNumber().empty())
                AppendTextChild(alDevice, "SerialNumber", rxSpecification.GetSerialNumber());
        }
    }

    // Stores what the core elements above do not carry, linked to them by identifier. The reader
    // handles these records after the core elements, so that the identifiers can be resolved.
    void WriteCustomResources(pugi::xml_node axRoot)
    {
        pugi::xml_node alCustom = axRoot.append_child("CustomResources");
        pugi::xml_node alOwn = alCustom.append_child("tw:TintWard");
        alOwn.append_attribute("Version") = 1;
        for (const std::string& rlId : SpecificationIds())
        {
            const boost::shared_ptr<CxF3ColorSpecification> plSpecification = rmDocument.GetColorSpecification(rlId);
            pugi::xml_node alNode = alOwn.append_child("tw:ColorSpecification");
            SetAttribute(alNode, "Id", rlId);
            SetAttribute(alNode, "Filter", plSpecification->GetFilter());
            alNode.append_attribute("Status") = int(plSpecification->GetAuditrixStatus());
        }
        for (const boost::shared_ptr<CxF3Object>& rlObject : rmDocument.GetObjects())
        {
            // An object with neither a substrate flag nor tolerances has nothing to add to its
            // core element and gets no record.
            if (!rlObject->HasSubstrateType() && rlObject->GetTolerances().empty())
                continue;
            pugi::xml_node alNode = alOwn.append_child("tw:Object");
            SetAttribute(alNode, "Id", rlObject->GetId());
            // There are three states: a missing attribute means the flag was not set, which is
            // different from "false". ReadOwnObject keeps the difference by setting the flag only
            // when the attribute exists.
            if (rlObject->HasSubstrateType())
                alNode.append_attribute("Substrate") = rlObject->GetSubstrateType() ? "true" : "false";
            for (const auto& [rlTolerance, rlSpecificationId] : rlObject->GetTolerances())
            {
                pugi::xml_node alTolerance = alNode.append_child("tw:Tolerance");
                SetAttribute(alTolerance, "ColorSpecification", rlSpecificationId);
                CxfXmlText::WriteTolerance(alTolerance, rlTolerance);
            }
        }
        for (const CxF3::Palette& rlPalette : rmDocument.GetPalettes())
        {
            pugi::xml_node alNode = alOwn.append_child("tw:Palette");
            SetAttribute(alNode, "Name", rlPalette.first);
            // A member is stored as a reference by identifier; the object itself stands once in
            // the ObjectCollection.
            for (const boost::shared_ptr<CxF3Object>& rlObject : rlPalette.second)
                SetAttribute(alNode.append_child("tw:Member"), "ObjectId", rlObject->GetId());
        }
        for (const boost::shared_ptr<CxF3Job>& rlJob : rmDocument.GetJobs())
        {
            pugi::xml_node alNode = alOwn.append_child("tw:Job");
            SetAttribute(alNode, "Name", rlJob->GetName());
            // An entry carries its object's name and its own tolerance, so it can be read without
            // finding the object. Its tolerance attributes sit on the entry itself, whereas an
            // object has a child element for each tolerance.
            for (const CxF3Job::Entry& rlEntry : rlJob->GetEntries())
            {
                pugi::xml_node alEntry = alNode.append_child("tw:Entry");
                SetAttribute(alEntry, "ObjectId", rlEntry.amObjectId);
                SetAttribute(alEntry, "ObjectName", rlEntry.amObjectName);
                SetAttribute(alEntry, "ColorSpecification", rlEntry.amSpecificationId);
                CxfXmlText::WriteTolerance(alEntry, rlEntry.amTolerance);
                for (const std::string& rlSample : rlEntry.amSampleIds)
                    SetAttribute(alEntry.append_child("tw:Sample"), "ObjectId", rlSample);
            }
        }
    }

    const CxF3& rmDocument;
    // Taken once when the writer is made, so the dates filled in across one file agree even if
    // writing passes a second boundary.
    const std::string amNow = NowText();
    // Identifiers of the specifications that at least one written spectrum refers to.
    std::unordered_set<std::string> amSpectral;
};
} // namespace

// Reading: elements are matched by their local names; CustomResources are
// read only from our own namespace.
class CxF3Reader
{
public:
    // Make a new reader for each file: the ranges and the set of extended objects start out empty
    // and are not cleared by Read.
    CxF3Reader(CxF3& rxTarget, const std::string& rxSource) : rmTarget(rxTarget), amSource(rxSource) {}

    // "tw:Palette" gives "Palette", and a name without a colon is returned whole. The view points
    // into the node's own name, so it is valid only as long as the document keeps that name.
    static std::string_view LocalName(const pugi::xml_node& rxNode)
    {
        std::string_view alName(rxNode.name());
        const std::size_t alColon = alName.find(':');
        return alColon == std::string_view::npos ? alName : alName.substr(alColon + 1);
    }

    // The namespace of the element, from the declarations around it.
    static std::string NamespaceOf(const pugi::xml_node& rxNode)
    {
        std::string_view alName(rxNode.name());
        const std::size_t alColon = alName.find(':');
        // An element "tw:Job" needs the declaration "xmlns:tw", an element without a prefix the
        // plain "xmlns".
        const std::string alAttribute =
            alColon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(alName.substr(0, alColon));
        // Walking outwards from the element itself makes the nearest declaration win, as XML
        // namespaces require. The document node above the root is no element and ends the walk;
        // without a declaration the result is empty.
        for (pugi::xml_node alNode = rxNode; alNode && alNode.type() == pugi::node_element; alNode = alNode.parent())
            if (pugi::xml_attribute alDeclared = alNode.attribute(alAttribute.c_str()))
                return alDeclared.value();
        return std::string();
    }

    static bool IsCxF3Root(const pugi::xml_node& rxRoot)
    {
        // Both parts are needed: the local name admits a root with a prefix, and the namespace
        // keeps out other formats whose root is also called "CxF".
        return LocalName(rxRoot) == "CxF" && NamespaceOf(rxRoot) == CxF3::CoreNamespace;
    }

    void Read(const pugi::xml_node& rxRoot)
    {
        // Everything is read into a separate document first, so an exception on the way leaves the
        // target as it was. alRead owns that document, which makes pmRead valid only while this
        // method runs.
        boost::shared_ptr<CxF3> alRead = CxF3::CreateCxF();
        pmRead = alRead.get();
        // A new document starts with the program's default creator. Without this a file that names
        // no creator would appear to come from this program.
        pmRead->amCreator.clear();
        pugi::xml_node alResources;
        for (pugi::xml_node alChild : Children(rxRoot))
        {
            if (LocalName(alChild) == "FileInformation")
                ReadFileInformation(alChild);
            else if (LocalName(alChild) == "Resources")
                alResources = alChild;
        }
        // Specifications come first although files written here place them after the objects:
        // reading a spectrum needs the wavelength range of its specification. When there was no
        // Resources element the node is null and has no children, so both loops do nothing.
        for (pugi::xml_node alChild : Children(alResources))
            if (LocalName(alChild) == "ColorSpecificationCollection")
                for (pugi::xml_node alSpecification : Children(alChild, "ColorSpecification"))
                    ReadSpecification(alSpecification);
        for (pugi::xml_node alChild : Children(alResources, "ObjectCollection"))
            for (pugi::xml_node alObject : Children(alChild, "Object"))
                ReadObject(alObject);
        // One flag for each specification, possible only now that their number is final.
        amExtended.assign(amRanges.size(), false);
        for (pugi::xml_node alChild : Children(rxRoot, "CustomResources"))
            for (pugi::xml_node alOwn : Children(alChild, "TintWard"))
                if (NamespaceOf(alOwn) == CxF3::OwnNamespace)
                    ReadOwnRecords(alOwn);
        // Only now, with everything read, does the document change.
        rmTarget.amCreator = pmRead->amCreator;
        rmTarget.amDescription = pmRead->amDescription;
        rmTarget.amSpecifications = std::move(pmRead->amSpecifications);
        rmTarget.amSpecificationOrder = std::move(pmRead->amSpecificationOrder);
        // The index refers to positions in the order list, so the two have to move together.
        rmTarget.amSpecificationIndex = std::move(pmRead->amSpecificationIndex);
        rmTarget.amObjects = std::move(pmRead->amObjects);
        // The old object index has to go entirely. If five objects were replaced by five others
        // and amIndexed stayed at 5, FindObject would see nothing new to index and would answer
        // from the old identifiers. It builds the index anew at the next look-up.
        rmTarget.amObjectIds.clear();
        rmTarget.amObjectIndex.Clear();
        rmTarget.amIndexed = 0;
        rmTarget.amPalettes = std::move(pmRead->amPalettes);
        rmTarget.amJobs = std::move(pmRead->amJobs);
    }

private:
    struct Range
    {
        // The defaults are our own grid. They apply to a spectrum whose specification is unknown
        // or has no WavelengthRange.
        double amStart = cgFirstWL;
        double amIncrement = cgStepWL;
        bool amKnown = false;
        // Whether the ColorSpecification measures reflectances.
        bool amReflectance = true;
    };

    // One point of a CustomSpectrum: its wavelength and its value.
    struct Point
    {
        double amWL;
        double amValue;
    };

    // The element children of a node, of one local name or of any; walked
    // in place, with nothing allocated.
    class ElementRange
    {
    public:
        class Iterator
        {
        public:
            // Skipping here already makes begin() stand on the first match, or equal end() when
            // there is none. The name is held as a view, so its text must outlive the loop; the
            // literals passed by the callers do.
            Iterator(pugi::xml_node axNode, std::string_view axName) : amNode(axNode), amName(axName) { Skip(); }
            pugi::xml_node operator*() const { return amNode; }
            Iterator& operator++()
            {
                amNode = amNode.next_sibling();
                Skip();
                return *this;
            }
            bool operator!=(const Iterator& rxOther) const { return amNode != rxOther.amNode; }

        private:
            void Skip()
            {
                // An empty name accepts any element; text, comments and other node kinds are
                // passed over in both cases. After the last sibling the node is null, which is
                // what end() compares with.
                while (amNode && (amNode.type() != pugi::node_element || (!amName.empty() && LocalName(amNode) != amName)))
                    amNode = amNode.next_sibling();
            }
            pugi::xml_node amNode;
            std::string_view amName;
        };
        ElementRange(pugi::xml_node axParent, std::string_view axName) : amParent(axParent), amName(axName) {}
        Iterator begin() const { return Iterator(amParent.first_child(), amName); }
        Iterator end() const { return Iterator(pugi::xml_node(), amName); }

    private:
        pugi::xml_node amParent;
        std::string_view amName;
    };

    static ElementRange Children(const pugi::xml_node& rxParent, std::string_view axName = {})
    {
        return ElementRange(rxParent, axName);
    }

    // Returns a null node if there is no such child. pugixml answers calls on a null node with
    // empty values or further null nodes, so callers can chain without testing.
    static pugi::xml_node Child(const pugi::xml_node& rxParent, std::string_view axName)
    {
        for (pugi::xml_node alChild = rxParent.first_child(); alChild; alChild = alChild.next_sibling())
            if (alChild.type() == pugi::node_element && LocalName(alChild) == axName)
                return alChild;
        return pugi::xml_node();
    }

    // The first element child of each of the names, in one walk over the
    // children.
    template <std::size_t N>
    static std::array<pugi::xml_node, N> FirstChildren(const pugi::xml_node& rxParent,
                                                       const std::string_view (&rxNames)[N])
    {
        std::array<pugi::xml_node, N> alFound{};
        std::size_t alMissing = N;
        // The walk stops as soon as every name has been found, which spares going through the rest
        // of a long element.
        for (pugi::xml_node alChild = rxParent.first_child(); alChild && alMissing > 0;
             alChild = alChild.next_sibling())
        {
            if (alChild.type() != pugi::node_element)
                continue;
            const std::string_view alName = LocalName(alChild);
            // Only an unfilled slot accepts a child, so the first of several children with one
            // name counts and later ones are ignored. A name that is not found leaves its slot
            // null.
            for (std::size_t i = 0; i < N; ++i)
                if (!alFound[i] && alName == rxNames[i])
                {
                    alFound[i] = alChild;
                    --alMissing;
                    break;
                }
        }
        return alFound;
    }

    static std::string TextOf(const pugi::xml_node& rxParent, std::string_view axName)
    {
        return Child(rxParent, axName).text().get();
    }

    // Removes blanks at both ends and keeps those inside: " D50 \n" becomes "D50". A text of
    // blanks alone becomes empty.
    static std::string Trimmed(std::string_view axText)
    {
        const std::size_t alFirst = axText.find_first_not_of(" \t\r\n");
        if (alFirst == std::string_view::npos)
            return std::string();
        const std::size_t alLast = axText.find_last_not_of(" \t\r\n");
        return std::string(axText.substr(alFirst, alLast - alFirst + 1));
    }

    void ReadFileInformation(const pugi::xml_node& rxNode)
    {
        pmRead->amCreator = TextOf(rxNode, "Creator");
        pmRead->amDescription = TextOf(rxNode, "Description");
    }

    void ReadSpecification(const pugi::xml_node& rxNode)
    {
        const std::string alId = rxNode.attribute("Id").value();
        boost::shared_ptr<CxF3ColorSpecification> alSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
        // Either node may be null; the searches below it then find nothing, and the strings taken
        // from them are empty.
        const auto [alTristimulus, alMeasurement] = FirstChildren(rxNode, {"TristimulusSpec", "MeasurementSpec"});
        const auto [alIlluminant, alObserver] = FirstChildren(alTristimulus, {"Illuminant", "Observer"});
        alSpecification->SetIlluminant(Trimmed(alIlluminant.text().get()));
        alSpecification->SetObserver(ObserverFromCxF3(Trimmed(alObserver.text().get())));
        const auto [alGeometryChoice, alDevice, alWavelengths, alType] =
            FirstChildren(alMeasurement, {"GeometryChoice", "Device", "WavelengthRange", "MeasurementType"});
        const pugi::xml_node alSphere = Child(alGeometryChoice, "SphereGeometry");
        // Core elements carry no certification status, so status 3 is set for now;
        // ReadOwnSpecification replaces it if our own record follows.
        alSpecification->SetGeometry(alSphere ? CxF3GeometryCode0 : CxF3GeometryCode10, CXFAuditrixStatus3);
        if (alSphere)
            alSpecification->SetSphereGeometry(Trimmed(alSphere.text().get()));
        const auto [alModel, alSerialNumber] = FirstChildren(alDevice, {"Model", "SerialNumber"});
        alSpecification->SetInstrument(alModel.text().get());
        alSpecification->SetSerialNumber(alSerialNumber.text().get());
        Range alRange;
        // Without a measurement type the values are taken as reflectances.
        const std::string_view alMeasured = alType.text().get();
        // An empty type or one containing "Reflectance" counts, for example
        // "Spectrum_Reflectance". Any other text makes ReadCustomSpectrum refuse the spectra of
        // this specification.
        alRange.amReflectance = alMeasured.find_first_not_of(" \t\r\n") == std::string_view::npos ||
                                alMeasured.find("Reflectance") != std::string_view::npos;
        if (alWavelengths)
        {
            alRange.amKnown = true;
            // A number that cannot be parsed is marked as NaN instead of falling back to 380 or
            // 10, which would silently shift the spectrum. ToGrid rejects NaN with a note on the
            // object. A spectrum with a StartWL of its own still replaces a bad start.
            if (!CxfXmlText::ParseNumber(alWavelengths.attribute("StartWL").value(), alRange.amStart))
                alRange.amStart = std::nan("");
            if (!CxfXmlText::ParseNumber(alWavelengths.attribute("Increment").value(), alRange.amIncrement))
                alRange.amIncrement = std::nan("");
        }
        // The range is stored only if the specification was accepted. A range kept for a rejected
        // duplicate would move all later ones away from their amOrder.
        if (pmRead->AddColorSpecification(alId, alSpecification)) // the first of an identifier holds
            amRanges.push_back(alRange);
    }

    void ReadOwnSpecification(const pugi::xml_node& rxNode)
    {
        const CxF3::SpecificationEntry* plEntry = pmRead->FindSpecification(rxNode.attribute("Id").value());
        // A record for an unknown identifier is ignored, and of several for one specification only
        // the first is used.
        if (!plEntry || amExtended[plEntry->amOrder])
            return;
        amExtended[plEntry->amOrder] = true;
        CxF3ColorSpecification* const plSpecification = plEntry->amSpecification.get();
        plSpecification->SetFilter(rxNode.attribute("Filter").value());
        const int alStatus = rxNode.attribute("Status").as_int(3);
        // SetGeometry sets both values, so the geometry read from the core elements is handed back
        // unchanged. A status outside 0 to 3 becomes status 3 before the cast can produce an
        // undefined enumerator.
        plSpecification->SetGeometry(plSpecification->GetGeometry(),
                                     alStatus >= 0 && alStatus <= 3 ? CXFAuditrixStatus(alStatus) : CXFAuditrixStatus3);
    }

    static CxF3ObjectType TypeOf(std::string_view axText)
    {
        if (axText == "Trial")
            return CxF3ObjectSample;
        if (axText == "Substrate")
            return CxF3ObjectSubstrate;
        // "Standard", a missing type and any unknown name all give a reference.
        return CxF3ObjectReference;
    }

    void ReadObject(const pugi::xml_node& rxNode)
    {
        const boost::shared_ptr<CxF3Object> alObject = CxF3Object::CreateCxFObject(rxNode.attribute("Id").value());
        // The name has to be set before the colour values are read, because they are added under
        // the object's name.
        alObject->SetName(rxNode.attribute("Name").value());
        alObject->SetObjectType(TypeOf(rxNode.attribute("ObjectType").value()));
        const auto [alCreationDate, alComment, alColorValues, alTags] =
            FirstChildren(rxNode, {"CreationDate", "Comment", "ColorValues", "TagCollection"});
        // A date that is none would not be written back as read: it is left out.
        const std::string alDate = Trimmed(alCreationDate.text().get());
        // An empty date passes without a note, since an absent date is no error; only a text that
        // fails to parse is reported.
        if (alDate.empty() || CxfDateTime::Parse(alDate))
            alObject->SetCreationDate(alDate);
        else
            alObject->AddLoadNote("the creation date, which is no xs:dateTime");
        alObject->SetInfo(alComment.text().get());
        // Values are added in the order of the file. Elements of a kind not listed here are passed
        // over without a note.
        for (pugi::xml_node alValues : Children(alColorValues))
        {
            const std::string_view alKind = LocalName(alValues);
            if (alKind == "ReflectanceSpectrum")
                ReadSpectrum(*alObject, alValues);
            else if (alKind == "CustomSpectrum")
                ReadCustomSpectrum(*alObject, alValues);
            else if (alKind == "ColorCIELab")
                ReadLab(*alObject, alValues);
        }
        for (pugi::xml_node alTag : Children(alTags, "Tag"))
            alObject->AddTag(alTag.attribute("Name").value(), alTag.attribute("Value").value());
        pmRead->AddObject(alObject);
    }

    void ReadSpectrum(CxF3Object& rxObject, const pugi::xml_node& rxNode)
    {
        const std::string alSpecification = rxNode.attribute("ColorSpecification").value();
        Range alRange;
        // The range is copied, so a StartWL on this spectrum does not alter it for other spectra
        // of the same specification.
        if (const CxF3::SpecificationEntry* plKnown = pmRead->FindSpecification(alSpecification))
            alRange = amRanges[plKnown->amOrder];
        if (const pugi::xml_attribute alStart = rxNode.attribute("StartWL"))
            if (!CxfXmlText::ParseNumber(alStart.value(), alRange.amStart))
                alRange.amStart = std::nan("");
        // ReadValues appends to the buffer it is given, so the values of the previous spectrum
        // must be removed here.
        amRead.clear();
        std::string alWhy = ReadValues(rxNode.text().get(), amRead);
        // Each step returns an empty string for success or the reason for refusal, and the next
        // runs only after success. The grid buffer is therefore used only when completely filled.
        if (alWhy.empty())
            alWhy = ToGrid(alRange, amRead, amGrid);
        if (!alWhy.empty())
        {
            rxObject.AddLoadNote("spectrum not taken: " + alWhy);
            return;
        }
        rxObject.AddReflectanceSpectrum(amGrid, alSpecification, rxObject.GetName());
    }

    // A spectrum of wavelengths listed one by one: a reflectance spectrum
    // when its ColorSpecification measures reflectances, taken onto our
    // grid when it covers it.
    void ReadCustomSpectrum(CxF3Object& rxObject, const pugi::xml_node& rxNode)
    {
        const std::string alSpecification = rxNode.attribute("ColorSpecification").value();
        const CxF3::SpecificationEntry* plKnown = pmRead->FindSpecification(alSpecification);
        std::string alWhy;
        // A spectrum whose specification is unknown is still taken as reflectances; only a known
        // one of another kind excludes it.
        if (plKnown && !amRanges[plKnown->amOrder].amReflectance)
            alWhy = "its ColorSpecification measures no reflectances";
        if (alWhy.empty())
            alWhy = ReadPoints(rxNode, amPoints);
        if (alWhy.empty())
            alWhy = PointsToGrid(amPoints, amGrid);
        if (!alWhy.empty())
        {
            rxObject.AddLoadNote("spectrum not taken: " + alWhy);
            return;
        }
        rxObject.AddReflectanceSpectrum(amGrid, alSpecification, rxObject.GetName());
    }

    // Returns an empty string on success, otherwise the reason for the load note. The first bad
    // point ends the reading, and the points collected so far are then not used by the caller.
    static std::string ReadPoints(const pugi::xml_node& rxNode, std::vector<Point>& rxPoints)
    {
        rxPoints.clear();
        for (pugi::xml_node alPoint : Children(rxNode, "SpectralPoint"))
        {
            const char* const plWL = alPoint.attribute("WL").value();
            Point alRead;
            // The quoted text is cut to 32 characters so that a damaged file cannot produce a huge
            // note.
            if (!CxfXmlText::ParseNumber(plWL, alRead.amWL))
                return "the wavelength \"" + std::string(plWL).substr(0, 32) + "\" is no finite number";
            const std::string_view alText = alPoint.text().get();
            if (!CxfXmlText::ParseNumber(alText, alRead.amValue))
                return "\"" + std::string(alText.substr(0, 32)) + "\" is no finite number";
            if (alRead.amValue < cgMinReflectance || alRead.amValue > cgMaxReflectance)
                return "the value " + Trimmed(alText) + " is outside -1 to 10";
            if (rxPoints.size() >= cgMaxSpectralValues)
                return "more than 100000 values";
            rxPoints.push_back(alRead);
        }
        return std::string();
    }

    // Linear interpolation between the listed wavelengths onto 380 to 730 nm
    // in 10 nm steps, as ToGrid does for a spectrum of even steps: ends up to
    // 30 nm beyond the listed range take the nearest value, and no two
    // neighbouring wavelengths are more than 100 nm apart.
    static std::string PointsToGrid(std::vector<Point>& rxPoints, std::vector<double>& rxGrid)
    {
        const auto ByWL = [](const Point& rxLeft, const Point& rxRight) { return rxLeft.amWL < rxRight.amWL; };
        // Interpolation needs ascending wavelengths, but a file may list its points in any order.
        // Lists already ascending skip the sort.
        if (!std::is_sorted(rxPoints.begin(), rxPoints.end(), ByWL))
            std::stable_sort(rxPoints.begin(), rxPoints.end(), ByWL);
        const double alLastGrid = cgFirstWL + cgStepWL * double(CxF3Object::NrOfSpectralValues - 1);
        // With a stretch of 30 nm the first point may lie at 410 nm at most and the last at 700 nm
        // at least. Testing the size first keeps front() and back() from being called on an empty
        // list.
        if (rxPoints.size() < 2 || rxPoints.front().amWL > cgFirstWL + cgStretchWL ||
            rxPoints.back().amWL < alLastGrid - cgStretchWL)
            return "it does not cover 380 to 730 nm";
        for (std::size_t i = 1; i < rxPoints.size(); ++i)
        {
            const double alStep = rxPoints[i].amWL - rxPoints[i - 1].amWL;
            // After sorting a step cannot be negative, so this catches equal wavelengths, which
            // would make the division below a division by zero.
            if (alStep <= 0)
                return "the wavelength " + CxfXmlText::Number(rxPoints[i].amWL) + " nm is listed twice";
            if (alStep > cgMaxIncrement)
                return "two neighbouring wavelengths are more than 100 nm apart";
        }
        rxGrid.resize(CxF3Object::NrOfSpectralValues);
        // Grid wavelengths only rise, so j carries on from the previous one and the list is walked
        // once for the whole grid.
        std::size_t j = 0;
        for (std::size_t k = 0; k < rxGrid.size(); ++k)
        {
            const double alWL = cgFirstWL + cgStepWL * double(k);
            if (alWL <= rxPoints.front().amWL)
                rxGrid[k] = rxPoints.front().amValue;
            else if (alWL >= rxPoints.back().amWL)
                rxGrid[k] = rxPoints.back().amValue;
            else
            {
                // Stops at the first point not below alWL. The branch above has already handled
                // wavelengths at or beyond the last point, so j + 1 stays inside the list.
                while (rxPoints[j + 1].amWL < alWL)
                    ++j;
                const Point& rlLow = rxPoints[j];
                const Point& rlHigh = rxPoints[j + 1];
                // The fraction of the way from the lower to the upper point. With points at 375
                // and 395 nm the grid wavelength 380 gives t = 5 / 20 = 0.25, so the result is the
                // lower value plus a quarter of the difference.
                const double t = (alWL - rlLow.amWL) / (rlHigh.amWL - rlLow.amWL);
                rxGrid[k] = rlLow.amValue + t * (rlHigh.amValue - rlLow.amValue);
            }
        }
        return std::string();
    }

    // Appends the numbers of a blank-separated list to rxValues and returns an empty string, or
    // the reason at the first one that cannot be taken. An empty text is no error here; ToGrid
    // then refuses it for having fewer than two values.
    static std::string ReadValues(std::string_view axText, std::vector<double>& rxValues)
    {
        const char* p = axText.data();
        const char* const plEnd = p + axText.size();
        for (;;)
        {
            while (p < plEnd && CxfDecimal::IsBlank(*p))
                ++p;
            if (p == plEnd)
                break;
            const char* const plStart = p;
            double alValue;
            // On success p moves just behind the number and the loop goes on from there. A null
            // result means no number could be read at plStart, and the text up to the next blank
            // is quoted in the note.
            p = CxfDecimal::ValueAt(plStart, plEnd, alValue);
            if (!p)
            {
                const char* plTokenEnd = plStart;
                while (plTokenEnd < plEnd && !CxfDecimal::IsBlank(*plTokenEnd))
                    ++plTokenEnd;
                return "\"" + std::string(plStart, std::min<std::size_t>(plTokenEnd - plStart, 32)) +
                       "\" is no finite number";
            }
            if (alValue < cgMinReflectance || alValue > cgMaxReflectance)
                return "the value " + std::string(plStart, p) + " is outside -1 to 10";
            if (rxValues.size() >= cgMaxSpectralValues)
                return "more than 100000 values";
            rxValues.push_back(alValue);
        }
        return std::string();
    }

    // Linear interpolation onto 380 to 730 nm in 10 nm steps; ends up to
    // 30 nm beyond the file's range take its nearest value.
    static std::string ToGrid(const Range& rxRange, const std::vector<double>& rxValues, std::vector<double>& rxGrid)
    {
        // NaN stands for a start that could not be parsed. It would pass both comparisons, which
        // are false for NaN, so it needs the test of its own; the same holds for the increment
        // below.
        if (!std::isfinite(rxRange.amStart) || rxRange.amStart < cgMinStartWL || rxRange.amStart > cgMaxStartWL)
            return "the start wavelength is not between 200 and 1000 nm";
        if (!std::isfinite(rxRange.amIncrement) || rxRange.amIncrement <= 0 || rxRange.amIncrement > cgMaxIncrement)
            return "the wavelength increment is not above 0 and at most 100 nm";
        const double alLastGrid = cgFirstWL + cgStepWL * double(CxF3Object::NrOfSpectralValues - 1);
        if (rxValues.size() < 2)
            return "it does not cover 380 to 730 nm";
        // The wavelength of the last value: 16 values from 400 nm in steps of 20 nm end at 700 nm,
        // which is just enough, as the start may be 410 nm at most and the end 700 nm at least.
        const double alEnd = rxRange.amStart + rxRange.amIncrement * double(rxValues.size() - 1);
        if (rxRange.amStart > cgFirstWL + cgStretchWL || alEnd < alLastGrid - cgStretchWL)
            return "it does not cover 380 to 730 nm";
        rxGrid.resize(CxF3Object::NrOfSpectralValues);
        // On our own grid each position is its index, exactly as divided.
        const bool alOnGrid = rxRange.amStart == cgFirstWL && rxRange.amIncrement == cgStepWL;
        for (std::size_t k = 0; k < rxGrid.size(); ++k)
        {
            const double alWL = cgFirstWL + cgStepWL * double(k);
            // The position counts in steps of the file. For a start of 400 nm and an increment of
            // 20 nm, 380 nm gives -1 and takes the first value, while 410 nm gives 0.5 and takes
            // the mean of the first two.
            const double alPosition = alOnGrid ? double(k) : (alWL - rxRange.amStart) / rxRange.amIncrement;
            if (alPosition <= 0)
                rxGrid[k] = rxValues.front();
            else if (alPosition >= double(rxValues.size() - 1))
                rxGrid[k] = rxValues.back();
            else
            {
                // The position lies strictly between 0 and the last index here, so the cast rounds
                // down and i + 1 is still a valid index.
                const std::size_t i = std::size_t(alPosition);
                const double t = alPosition - double(i);
                rxGrid[k] = rxValues[i] + t * (rxValues[i + 1] - rxValues[i]);
            }
        }
        return std::string();
    }

    // Takes the three values together or not at all: the first one that is missing, unreadable or
    // beyond 1000 in magnitude leaves a note and ends the reading before anything is added to the
    // object.
    void ReadLab(CxF3Object& rxObject, const pugi::xml_node& rxNode)
    {
        std::vector<double> alValues;
        for (const char* plName : {"L", "A", "B"})
        {
            double alValue;
            const std::string alText = TextOf(rxNode, plName);
            if (!CxfXmlText::ParseNumber(alText, alValue) || std::fabs(alValue) > cgMaxLab)
            {
                rxObject.AddLoadNote(std::string("L*a*b* values not taken: ") + plName + " \"" + alText.substr(0, 32) +
                                     "\" is no number in range");
                return;
            }
            alValues.push_back(alValue);
        }
        rxObject.AddColorCIELab(alValues, rxNode.attribute("ColorSpecification").value(), rxObject.GetName());
    }

    // The records of one of our CustomResources, in one walk over them.
    void ReadOwnRecords(const pugi::xml_node& rxOwn)
    {
        // Names that match none of the four are skipped without a note, so a record of an
        // additional kind does not stop the load.
        for (pugi::xml_node alNode : Children(rxOwn))
        {
            const std::string_view alName = LocalName(alNode);
            if (alName == "ColorSpecification")
                ReadOwnSpecification(alNode);
            else if (alName == "Object")
                ReadOwnObject(alNode);
            else if (alName == "Palette")
                ReadPalette(alNode);
            else if (alName == "Job")
                ReadJob(alNode);
        }
    }

    void ReadOwnObject(const pugi::xml_node& rxNode)
    {
        const boost::shared_ptr<CxF3Object> plObject = pmRead->FindObject(rxNode.attribute("Id").value());
        // The insertion fails if the object was met before, so only its first record counts and
        // tolerances are not added twice. The set compares addresses, which stay distinct because
        // the document read holds the objects.
        if (!plObject || !amExtendedObjects.insert(plObject.get()).second)
            return;
        if (pugi::xml_attribute alSubstrate = rxNode.attribute("Substrate"))
            plObject->AddSubstrateType(alSubstrate.as_bool());
        for (pugi::xml_node alTolerance : Children(rxNode, "Tolerance"))
        {
            CXFTolerance alRead;
            // Each tolerance is judged by itself: one that is refused leaves a note, and the
            // others of the object are still added.
            if (CxfXmlText::ReadTolerance(alTolerance, alRead))
                plObject->AddTolerance(alRead, alTolerance.attribute("ColorSpecification").value());
            else
                plObject->AddLoadNote("a tolerance was not taken: its mode or values are out of range");
        }
    }

    void ReadPalette(const pugi::xml_node& rxNode)
    {
        std::vector<boost::shared_ptr<CxF3Object>> alMembers;
        // A member whose identifier belongs to no object is dropped. The palette is added even if
        // no member remains, so its name is kept.
        for (pugi::xml_node alMember : Children(rxNode, "Member"))
            if (const boost::shared_ptr<CxF3Object> plObject = pmRead->FindObject(alMember.attribute("ObjectId").value()))
                alMembers.push_back(plObject);
        pmRead->AddPalette(rxNode.attribute("Name").value(), std::move(alMembers));
    }

    void ReadJob(const pugi::xml_node& rxNode)
    {
        const boost::shared_ptr<CxF3Job> alJob = CxF3Job::CreateCxFJob();
        alJob->SetName(rxNode.attribute("Name").value());
        for (pugi::xml_node alEntry : Children(rxNode, "Entry"))
        {
            CXFTolerance alTolerance;
            CxfXmlText::ReadTolerance(alEntry, alTolerance);
            std::vector<std::string> alSamples;
            // Object and sample identifiers are stored as text without a look-up, so an entry is
            // kept even if the document has no such object.
            for (pugi::xml_node alSample : Children(alEntry, "Sample"))
                alSamples.push_back(alSample.attribute("ObjectId").value());
            alJob->AddEntry(alEntry.attribute("ObjectId").value(), alEntry.attribute("ObjectName").value(),
                            alTolerance, alEntry.attribute("ColorSpecification").value(), std::move(alSamples));
        }
        pmRead->AddTWJob(alJob);
    }

    CxF3& rmTarget;
    std::string amSource;
    // The document being filled, owned by the local pointer in Read.
    CxF3* pmRead = nullptr;
    // The wavelength ranges of the ColorSpecifications, in their order.
    std::vector<Range> amRanges;
    // The values of a spectrum as read and on our grid, kept for the next.
    std::vector<double> amRead;
    std::vector<double> amGrid;
    std::vector<Point> amPoints;
    // Whether our own record of a ColorSpecification was read, by its order.
    std::vector<bool> amExtended;
    // The objects whose own record has been read, the counterpart of amExtended for objects.
    std::unordered_set<const CxF3Object*> amExtendedObjects;
};

// The creation date is taken anew in each call, so two calls on an unchanged document can differ
// in it.
std::string CxF3::ToXml() const
{
    pugi::xml_document alXml;
    CxF3Writer(*this).Write(alXml);
    return CxfXmlText::Saved(alXml);
}

bool CxF3::SaveCxF(const std::string& rxPath) const
{
    pugi::xml_document alXml;
    // The complete tree is built in memory before SaveFile is called, so an exception while
    // building it occurs before the path is touched.
    CxF3Writer(*this).Write(alXml);
    return CxfXmlText::SaveFile(alXml, rxPath);
}

// Parses the whole file but judges only its root element, so true does not promise that LoadCxF
// will take every value. Only XMLException is turned into false; other exceptions, such as lack of
// memory, reach the caller.
bool CxF3::IsValidFile(const std::string& rxPath)
{
    try
    {
        std::string alText;
        pugi::xml_document alXml;
        CxfXmlText::LoadFile(alXml, alText, rxPath);
        return CxF3Reader::IsCxF3Root(alXml.document_element());
    }
    catch (const XMLException&)
    {
        return false;
    }
}

bool CxF3::LoadCxF(const std::string& rxPath)
{
    // Declared before the XML document and therefore destroyed after it. LoadFile works on both,
    // so keep this order.
    std::string alText;
    pugi::xml_document alXml;
    // An XMLException leaves the method here, and a foreign root returns on the next step; in both
    // cases this document has not been touched yet.
    CxfXmlText::LoadFile(alXml, alText, rxPath);
    if (!CxF3Reader::IsCxF3Root(alXml.document_element()))
        return false;
    CxF3Reader(*this, rxPath).Read(alXml.document_element());
    return true;
}
