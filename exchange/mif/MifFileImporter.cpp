/*
 * Runs the import of a Mif file: Convert has LoadMifFile parse it, asks for the physical filter,
 * then calls the function that ImportStandards or ImportQAJobs passes in. That function has the
 * converter build the objects for the importer's list and decides whether the run succeeded. A
 * failure on the way is thrown, and Convert turns it into a log entry, a message and false. The
 * filter question can also be answered by an installed chooser, which all importers share.
 */
#include "exchange/mif/MifFileImporter.h"

#include "exchange/mif/MifConverter.h"
#include "exchange/mif/MifQAParser.h"

#include "domain/Standard.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/PhysicalConditions.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace
{
void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "");
}

// One chooser for the whole program, built at the first call. It stays until SetFilterChooser
// replaces it, so whoever needs the dialog back must set an empty one.
MifFileImporter::FilterChooser& Chooser()
{
    static MifFileImporter::FilterChooser agChooser;
    return agChooser;
}

std::string NotImported()
{
    return TextSegment(String("SelectObject"))[39].ToStdString();
}

// "Not imported: <file> (<cause>)", for the log.
std::string NotImported(const std::string& rxPath, const std::string& rxCause)
{
    return NotImported() + std::filesystem::path(rxPath).filename().string() + " (" + rxCause + ")";
}
} // namespace

MifFileImporter::MifFileImporter(ClassIDTYPE axClassID) : FileImporter(axClassID) {}

MifFileImporter::~MifFileImporter() = default;

bool MifFileImporter::Import(const std::string& rxPath)
{
    // ImportStandards and ImportQAJobs do not clear the messages themselves; called directly, they
    // add to those already there.
    GetMessages().clear();
    switch (GetObjectType())
    {
    case ClassIDs::Standard: return ImportStandards(rxPath);
    case ClassIDs::AuftragId: return ImportQAJobs(rxPath);
    default: return false;
    }
}

bool MifFileImporter::Failed(const std::string& rxText)
{
    Log(rxText);
    GetMessages().push_back(String(rxText));
    return false;
}

bool MifFileImporter::Convert(const std::string& rxPath, const Conversion& rxConversion)
{
    try
    {
        // Parsed before the question is asked: the angle count decides which filters are offered,
        // and an unreadable file fails without a dialog.
        const boost::shared_ptr<MifQAParser> alParser = LoadMifFile(rxPath);
        const auto alConverter = boost::make_shared<MifConverter>(&GetObjects());
        const ValueFilterType alFilter = SelectPhysicalFilter(alParser->GetAngleCount());
        if (alFilter == ValueFilterTypeDummy)
            return false;
        return rxConversion(alParser, *alConverter, alFilter);
    }
    catch (const std::exception& rxError)
    {
        return Failed(rxError.what());
    }
}

bool MifFileImporter::ImportStandards(const std::string& rxPath)
{
    return Convert(rxPath, [&](const boost::shared_ptr<MifQAParser>& rxParser, MifConverter& rxConverter,
                               ValueFilterType axFilter) {
        std::size_t alConverted = 0;
        // A standard without a usable row comes back empty and is skipped. Of five standards with
        // two usable, two objects are added and the import succeeds; it fails when none is left.
        for (const MifStandard* plStandard : rxParser->amStandards)
            if (boost::shared_ptr<Standard> alStandard = rxConverter.ConvertStandard(plStandard, axFilter))
            {
                GetObjects().push_back(alStandard);
                ++alConverted;
            }
        if (alConverted == 0)
        {
            Log(NotImported(rxPath, "no standard with reflectance data"));
            throw std::runtime_error(NotImported());
        }
        return true;
    });
}

bool MifFileImporter::ImportQAJobs(const std::string& rxPath)
{
    Log("Starting Mif QA Import...");
    return Convert(rxPath, [&](const boost::shared_ptr<MifQAParser>& rxParser, MifConverter& rxConverter,
                               ValueFilterType axFilter) {
        // ConvertQAJobs appends its reason first, so the general text from Failed comes last in
        // the messages.
        if (!rxConverter.ConvertQAJobs(rxParser, axFilter, GetMessages()))
            return Failed("Mif QA Import Failed");
        Log("Mif QA Import Succeeded");
        return true;
    });
}

boost::shared_ptr<MifQAParser> MifFileImporter::LoadMifFile(const std::string& rxPath)
{
    Log("Parsing Mif...");
    auto alParser = boost::make_shared<MifQAParser>();
    if (const int32_t alResult = alParser->Read(rxPath); alResult != MifQAParser::READ_OK)
    {
        std::string alCause = std::to_string(alResult);
        if (!alParser->GetError().empty())
            alCause += ": " + alParser->GetError();
        // The log gets the file name, code and parser text; the exception, whose text becomes the
        // message, carries only the code.
        Log(NotImported(rxPath, alCause));
        throw std::runtime_error(NotImported() + " (" + std::to_string(alResult) + ")");
    }
    Log("Loading Mif...");
    // Refuses the counts 3 and 5, from ANGLE=254575 and ANGLE=15254575110. The 0 of an unknown
    // ANGLE text passes and gets the same filters as a single angle.
    if (alParser->GetAngleCount() > 2)
    {
        Log("Unsupported Instrument Geometry");
        throw std::runtime_error("Unsupported Instrument Geometry");
    }
    return alParser;
}

ValueFilterType MifFileImporter::SelectPhysicalFilter(int32_t axAngleCount)
{
    RadioSelectionDialog<ValueFilterType> alDialog(RegisterTopWindow::GetActiveTopWindow());
    std::vector<ValueFilterType> alChoices = {NoFilter, PolFilter, D65Filter, UVCutFilter};
    if (axAngleCount == 2)
    {
        alDialog.SetText(TextSegment(String("SPMLib"))[27]);
        alDialog.GetPrompt().SetText(TextSegment(String("SPMLib"))[28] + String(":"));
        alChoices = {D8iFilter, D8eFilter};
    }
    else
    {
        alDialog.SetText(TextSegment(String("SPMLib"))[26]);
        alDialog.GetPrompt().SetText(TextSegment(String("SPMSettingsStrings"))[3]);
    }
    for (ValueFilterType alFilter : alChoices)
        alDialog.AddChoice(ActualFilterClass(alFilter).GetDisplayName(), alFilter);
    alDialog.SetSelection(0);
    // The chooser receives the finished dialog, so the selection is read the same way whichever of
    // the two answered.
    const bool alChosen = Chooser() ? Chooser()(alDialog) : alDialog.Execute();
    return alChosen ? alDialog.GetSelection() : ValueFilterTypeDummy;
}

void MifFileImporter::SetFilterChooser(const FilterChooser& rxChooser)
{
    Chooser() = rxChooser;
}
