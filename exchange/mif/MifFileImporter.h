#pragma once
// The file importer of Mif files: reads a file as standards (106) or as
// quality-control jobs (108), after the user chose the physical filter under
// which its reflectances are taken. The objects go to the importer's object
// list, unstored; the texts of a failure to its messages.

#include "platform/base/StoredEnums.h"
#include "platform/storage/FileImporter.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class MifConverter;
class MifQAParser;
template <typename T> class RadioSelectionDialog;

class MifFileImporter : public FileImporter
{
public:
    // Runs the filter dialog; true when the user chose. Tests install one
    // that answers without a screen.
    using FilterChooser = std::function<bool(RadioSelectionDialog<ValueFilterType>&)>;

    explicit MifFileImporter(ClassIDTYPE axClassID);
    ~MifFileImporter() override;

    // Empties the messages first, never the objects; false for a class other
    // than 106 and 108.
    bool Import(const std::string& rxPath) override;

    bool ImportStandards(const std::string& rxPath);
    bool ImportQAJobs(const std::string& rxPath);
    // Throws std::runtime_error when the file cannot be read or its angle
    // count is above 2.
    static boost::shared_ptr<MifQAParser> LoadMifFile(const std::string& rxPath);
    // The chosen filter; ValueFilterTypeDummy when the user cancelled.
    static ValueFilterType SelectPhysicalFilter(int32_t axAngleCount);

    // An empty chooser runs the dialog.
    static void SetFilterChooser(const FilterChooser& rxChooser);

private:
    using Conversion =
        std::function<bool(const boost::shared_ptr<MifQAParser>&, MifConverter&, ValueFilterType)>;

    // Reads the file, asks for the filter and converts; a cancelled choice
    // gives false without a message, an exception its text as the message.
    bool Convert(const std::string& rxPath, const Conversion& rxConversion);
    // Logged, appended to the messages; false.
    bool Failed(const std::string& rxText);
};
