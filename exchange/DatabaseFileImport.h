#pragma once
// Imports one dropped file into the database, by its extension: customers,
// standards or jobs of the program's exchange files, or jobs of a Mif file.
// The reader's messages are shown, the user chooses the customer of
// standards and jobs, and every object is stored in one transaction; a file
// that does not read completely, a cancelled choice or a failed store leave
// the database as it was.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class FileImporter;
class objectId;

class DatabaseFileImport
{
public:
    DatabaseFileImport();
    ~DatabaseFileImport();

    // Shows its own errors; throws nothing.
    void ImportFile(const std::string& rxPath);

    // The file name's part after its last ".", in lower case; the whole file
    // name when it holds no ".".
    static std::string ExtensionOf(const std::string& rxPath);
    // The class of the path's extension; 0 when the table does not hold it.
    ClassIDTYPE ClassOf(const std::string& rxPath) const;

private:
    void ImportMifFile(const std::string& rxPath);
    // Reads with the importer, shows its messages, asks for the customer
    // where the class has one, stores.
    void ImportWith(FileImporter& rxImporter, ClassIDTYPE axClassID, const std::string& rxPath);
    // False when the user chose no customer; the objects are then emptied.
    bool ChooseCustomer(std::vector<boost::shared_ptr<objectId>>& rxObjects);

    std::map<std::string, ClassIDTYPE> amExtensions;
    std::vector<boost::shared_ptr<objectId>> amObjects;
};
