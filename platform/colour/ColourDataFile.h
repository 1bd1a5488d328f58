#pragma once
// Reading the colorimetric data files (internal to platform/colour).

#include "platform/colour/Retained.h"
#include "platform/colour/SpectralBands.h"

#include <boost/shared_ptr.hpp>
#include <pugixml.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace pellucor::cmetry
{
// The copies of resources/Data built into the program.
const char* EmbeddedCMetryFilters();
const char* EmbeddedDensityStandards();

// The wavelengths of a file's value lists: start, step (nm) and count.
struct SampleGrid
{
    double amStart = 0.0;
    double amStep = 0.0;
    std::size_t amCount = 0;
};

// One data file: its root element and where it came from.
class ColourDataFile
{
public:
    // Parses a file, or with axIsText the given text; throws std::runtime_error.
    ColourDataFile(const std::string& rxSource, const char* pxRootName, bool axIsText);

    const pugi::xml_node& GetRoot() const { return amRoot; }
    [[noreturn]] void Fail(const std::string& rxWhat) const;

    // Fails unless the root's attribute version is axVersion.
    void RequireVersion(const char* pxVersion) const;
    // The text of the attribute; a missing or empty one fails.
    std::string Attribute(const pugi::xml_node& rxNode, const char* pxName) const;
    // The grid of the element's attributes start, step and count.
    SampleGrid ReadGrid(const pugi::xml_node& rxNode) const;
    // Fails (naming rxWhat) unless the grid reaches from axFirst to axLast nm.
    void RequireCoverage(const SampleGrid& rxGrid, double axFirst, double axLast, const std::string& rxWhat) const;
    // The grid's count of numbers in the text of the element, blank separated.
    std::vector<double> ReadValues(const pugi::xml_node& rxNode, const SampleGrid& rxGrid) const;
    // Sums values over the bands of a reflectance spectrum with triangular
    // 10 nm bands; what lies outside 380..730 nm goes to the end bands, as a
    // measured spectrum is taken to stay flat beyond its ends.
    static void ToBands(const std::vector<double>& rxValues, const SampleGrid& rxGrid, double* pxBands);

private:
    std::string amSource;
    pugi::xml_document amDocument;
    pugi::xml_node amRoot;
};

// Named objects in file order with a default; items live to the end of the process.
template <class T>
class NamedCollection
{
public:
    void Add(const boost::shared_ptr<T>& rxItem, bool axDefault, const ColourDataFile& rxFile)
    {
        if (Find(rxItem->GetName()))
            rxFile.Fail("the name \"" + rxItem->GetName() + "\" is given twice");
        RetainForever(rxItem);
        amItems.push_back(rxItem);
        if (axDefault && !amDefault)
            amDefault = rxItem;
    }
    void Finish(const ColourDataFile& rxFile)
    {
        if (amItems.empty())
            rxFile.Fail("it holds no entries");
        if (!amDefault)
            amDefault = amItems.front();
    }
    boost::shared_ptr<T> Find(const std::string& rxName) const
    {
        for (const auto& rlItem : amItems)
            if (rlItem->GetName() == rxName)
                return rlItem;
        return boost::shared_ptr<T>();
    }
    const boost::shared_ptr<T>& GetDefault() const { return amDefault; }
    std::vector<std::string> GetNames() const
    {
        std::vector<std::string> alNames;
        for (const auto& rlItem : amItems)
            alNames.push_back(rlItem->GetName());
        return alNames;
    }

private:
    std::vector<boost::shared_ptr<T>> amItems;
    boost::shared_ptr<T> amDefault;
};

// A collection read from a data file, at first from the built-in copy.
template <class T>
class DataRepository
{
public:
    using Parser = NamedCollection<T> (*)(const ColourDataFile& rxFile);

    DataRepository(Parser axParser, const char* pxRootName, const char* pxEmbedded)
        : pmParser(axParser), pmRootName(pxRootName), pmEmbedded(pxEmbedded) {}

    void Initialize(const std::string& rxFilePath)
    {
        NamedCollection<T> alContent = pmParser(ColourDataFile(rxFilePath, pmRootName, false));
        std::lock_guard<std::mutex> alLock(amMutex);
        amContent = alContent;
        amLoaded = true;
    }
    boost::shared_ptr<T> Get(const std::string& rxName)
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        return Content().Find(rxName);
    }
    boost::shared_ptr<T> GetDefault()
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        return Content().GetDefault();
    }
    std::vector<std::string> GetNames()
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        return Content().GetNames();
    }

private:
    const NamedCollection<T>& Content()
    {
        if (!amLoaded)
        {
            amContent = pmParser(ColourDataFile(pmEmbedded, pmRootName, true));
            amLoaded = true;
        }
        return amContent;
    }

    Parser pmParser;
    const char* pmRootName;
    const char* pmEmbedded;
    std::mutex amMutex;
    bool amLoaded = false;
    NamedCollection<T> amContent;
};
} // namespace pellucor::cmetry
