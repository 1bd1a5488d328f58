#pragma once
// What the card indexes share of their exchange: the program's own XML
// format (export in the current and the older version, import in the
// current one), and the import customer of the name checks for the length
// of one import.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objui/ImportExportFormats.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Kunde;

namespace CardIndexExchange
{
// The name gets " V%VERSION%"; the current version is the default.
ImportExportFormats OwnExportFormats(const std::string& rxName, const std::string& rxExtension);
// The current version as the default, then the data exchange's formats of
// the class (none for class 0).
ImportExportFormats OwnImportFormats(const std::string& rxName, const std::string& rxExtension,
                                     ClassIDTYPE axExchangeClass);
} // namespace CardIndexExchange

// Sets the import customer of the name checks; resets it however the import ends.
struct ImportCustomerScope
{
    explicit ImportCustomerScope(const boost::shared_ptr<Kunde>& rxCustomer);
    ~ImportCustomerScope();
    ImportCustomerScope(const ImportCustomerScope&) = delete;
    ImportCustomerScope& operator=(const ImportCustomerScope&) = delete;
};
