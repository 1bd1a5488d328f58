/*
 * Loads the user's presets from an XML file, writes them back, and keeps the default preset as a
 * name in the user configuration. Load reads one preset after another; when the text is malformed,
 * it retries with ever shorter parts to save the presets that are complete. The flag amLoadFailed
 * ties Load to Store: an incomplete load sets it, and the next Store then backs up the old file
 * before replacing it. Nameless presets get a name at the end of each load, because the default is
 * looked up by name.
 */
#include "model/PresetCollection.h"

#include "model/PresetNodes.h"
#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/util/TextSegment.h"
#include "platform/util/AppName.h"
#include "platform/util/UserConfig.h"
#include "platform/util/XML.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include <boost/scope_exit.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace
{
const String cgGroup("Settings");
const String cgDefaultKey("DefaultPreset");
const char* const cgDocumentName = "TintWardenPreset";
const char* const cgFormatVersion = "1.0";
const std::string cgPresetEnd = "</Preset>";

// Loading and storing both build their document here, so document name and format version agree;
// only the type differs.
XML MakeDocument(XMLType axType)
{
    const AppName& rlName = AppName::Instance();
    return XML(cgDocumentName, rlName.GetTitel(), rlName.GetVersion().GetVersionString(2, false), cgFormatVersion,
               axType);
}

// Reads the presets of a loaded document until it ends or an element turns
// odd; false when it stopped early.
bool ReadPresets(XML& rxDocument, PresetCollection::PresetList& rxPresets)
{
    try
    {
        for (;;)
        {
            // Each round fills a new preset, which joins the list only after its element has been
            // left. One that throws halfway is dropped, and those before it stay.
            boost::shared_ptr<Preset> plPreset(new Preset);
            PresetNode alNode(rxDocument, *plPreset);
            // Finding no further preset element is the normal end and answers true; only an
            // exception counts as stopping early.
            if (!rxDocument.IsNodeAvailable(alNode.GetName()) || !rxDocument.EnterNode(alNode.GetName()))
                return true;
            alNode.LoadValues();
            rxDocument.LeaveNode();
            rxPresets.push_back(plPreset);
        }
    }
    catch (const XMLException& rlError)
    {
        LogFile::Instance().Write(std::string("Presets: ") + rlError.what());
        return false;
    }
}

// A file broken off inside a preset: the presets completed before the
// break, closed as a document of their own. Each try ends one preset
// earlier; false when no part of the file loads.
bool LoadCompletePart(const std::string& rxBytes, const std::string& rxPath, PresetCollection::PresetList& rxPresets)
{
    size_t alEnd = rxBytes.size();
    // Searching starts one position before the last hit, so each round finds an earlier closing
    // tag: with tags at 100 and 300, first 300 is tried, then 100.
    while ((alEnd = rxBytes.rfind(cgPresetEnd, alEnd == 0 ? 0 : alEnd - 1)) != std::string::npos)
    {
        // Cutting right behind the closing tag drops the broken remainder; the appended end tag
        // closes the root element that the cut leaves open.
        std::istringstream alPart(rxBytes.substr(0, alEnd + cgPresetEnd.size()) + "</Document>");
        try
        {
            XML alDocument = MakeDocument(XML_TYPE_STREAM);
            if (alDocument.Load(alPart, rxPath))
            {
                // The result can be ignored, because the caller has already marked the load as
                // failed.
                ReadPresets(alDocument, rxPresets);
                return true;
            }
            // This part parsed but was not accepted as a presets document; a shorter part would
            // not change that, so the search ends.
            return false;
        }
        catch (const XMLException&)
        {
            // A hit at position 0 would be found again in every further round, so the loop has to
            // end here.
            if (alEnd == 0)
                return false;
        }
    }
    return false;
}
} // namespace

std::string PresetCollection::GetFilePath() const
{
    const UserConfig* plConfig = UserConfig::Instance();
    // While the settings have no path yet, their default directory is used; the result can
    // therefore change between two calls.
    const std::string alFolder = plConfig->GetPathName().IsEmpty() ? UserConfig::GetDefaultDirectory()
                                                                   : plConfig->GetConfigDirectoryPath().ToStdString();
    return alFolder + "/" + amFileName;
}

boost::shared_ptr<Preset> PresetCollection::FindPreset(const String& rxName) const
{
    for (const boost::shared_ptr<Preset>& plPreset : amPresets)
        if (plPreset && plPreset->GetName() == rxName)
            return plPreset;
    return {};
}

boost::shared_ptr<Preset> PresetCollection::GetDefaultPreset() const
{
    // Only a name is stored. Once no preset bears it, after a rename or removal, the answer is an
    // empty pointer, the same as with no default set.
    const String alName = UserConfig::Instance()->ReadKey(cgGroup, cgDefaultKey, String());
    if (alName.IsEmpty())
        return {};
    return FindPreset(alName);
}

void PresetCollection::SetDefaultPreset(const boost::shared_ptr<Preset>& rxPreset)
{
    // An empty pointer stores an empty name, which GetDefaultPreset reads as no default.
    UserConfig::Instance()->WriteKey(cgGroup, cgDefaultKey, rxPreset ? rxPreset->GetName() : String());
}

void PresetCollection::RemovePreset(const boost::shared_ptr<Preset>& rxPreset)
{
    std::erase(amPresets, rxPreset);
}

namespace
{
// A preset of an older file may have no name; the default is kept by name,
// so each gets one of its own: "preset 1", "preset 2", ... unused so far.
void NameNamelessPresets(std::vector<boost::shared_ptr<Preset>>& rxPresets)
{
    const String alStem = TextSegment(String("Presets"))[9];
    // The number runs on across presets: if "preset 1" exists and two are nameless, the first
    // tries 1, finds it taken and gets 2, and the second gets 3.
    int alNumber = 0;
    for (const boost::shared_ptr<Preset>& plPreset : rxPresets)
    {
        if (!plPreset || !plPreset->GetName().IsEmpty())
            continue;
        String alName;
        do
            alName = alStem + String(" ") + String(NumberText::FromInt(++alNumber));
        while (std::any_of(rxPresets.begin(), rxPresets.end(),
                           [&](const boost::shared_ptr<Preset>& rxOther) { return rxOther && rxOther->GetName() == alName; }));
        plPreset->SetName(alName);
        LogFile::Instance().Write("Presets: a preset without a name is called " + alName.ToStdString());
    }
}
} // namespace

void PresetCollection::Load()
{
    // Runs on every way out, so presets saved from a damaged file get names as well.
    BOOST_SCOPE_EXIT_ALL(&) { NameNamelessPresets(amPresets); };
    amPresets.clear();
    amLoadFailed = false;
    const std::string alPath = GetFilePath();
    std::error_code alError;
    // A missing file is no failure: the flag stays false and the next Store makes no backup.
    if (!std::filesystem::exists(alPath, alError))
        return;
    std::string alBytes;
    try
    {
        alBytes = XMLSafeLoader::ReadFile(alPath);
        std::istringstream alIn(alBytes);
        XML alDocument = MakeDocument(XML_TYPE_STREAM);
        if (!alDocument.Load(alIn, alPath))
        {
            LogFile::Instance().Write("Presets: " + alPath + " is no presets file");
            amLoadFailed = true;
            return;
        }
        // The document parsed but a preset in it may not have; the ones read before stay in the
        // list and the flag is set.
        amLoadFailed = !ReadPresets(alDocument, amPresets);
    }
    catch (const XMLException& rlError)
    {
        LogFile::Instance().Write(std::string("Presets: ") + rlError.what());
        amLoadFailed = true;
        // ReadPresets catches its own XML errors, so this one came from reading or parsing the
        // file and the list is still empty. Only malformed text is tried in parts. The flag stays
        // set even if presets are saved, since the rest of the file would be lost without a
        // backup.
        if (rlError.getException() == XMLException::XML_MALFORMED)
            LoadCompletePart(alBytes, alPath, amPresets);
    }
}

void PresetCollection::Store()
{
    const std::string alPath = GetFilePath();
    std::error_code alError;
    if (amLoadFailed && std::filesystem::exists(alPath, alError))
    {
        std::filesystem::copy_file(alPath, alPath + ".bak", std::filesystem::copy_options::overwrite_existing, alError);
        // Throwing before anything is written keeps the old file, and the flag stays set, so the
        // next Store tries the backup again.
        if (alError)
            throw XMLException(XMLException::XML_CANNOT_WRITE, alPath + ".bak: " + alError.message());
        // Cleared once the backup exists; otherwise the next Store would overwrite it with the
        // newly written file.
        amLoadFailed = false;
    }
    std::filesystem::create_directories(std::filesystem::path(alPath).parent_path(), alError);
    XML alDocument = MakeDocument(XML_TYPE_WRITE);
    alDocument.Store(alPath);
    for (const boost::shared_ptr<Preset>& plPreset : amPresets)
    {
        if (!plPreset)
            continue;
        PresetNode alNode(alDocument, *plPreset);
        alDocument.EnterNode(alNode.GetName());
        alNode.StoreValues();
        alDocument.LeaveNode();
    }
    alDocument.Finish();
}
