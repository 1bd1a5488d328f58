/*
 * Builds the format lists the card indexes offer for export and import, and ties the import
 * customer to the lifetime of a scope object. The lists are built anew on each call, so a caller
 * may extend its own copy.
 */
#include "dialogs/CardIndexExchange.h"

#include "domain/ExchangeServices.h"
#include "platform/storage/ImportExportFormat.h"
#include "sql/ObjectImportRenaming.h"

#include <boost/make_shared.hpp>

namespace
{
constexpr int CURRENT_VERSION = 6;
constexpr int OLDER_VERSION = 5;
} // namespace

namespace CardIndexExchange
{
ImportExportFormats OwnExportFormats(const std::string& rxName, const std::string& rxExtension)
{
    // Both export formats share this name pattern and differ only in their version number.
    const std::string alName = rxName + " V%VERSION%";
    ImportExportFormats alFormats;
    alFormats.AddAsDefault(boost::make_shared<StandardXMLImportExportFormat>(alName, CURRENT_VERSION, rxExtension));
    alFormats.Add(boost::make_shared<StandardXMLImportExportFormat>(alName, OLDER_VERSION, rxExtension));
    return alFormats;
}

ImportExportFormats OwnImportFormats(const std::string& rxName, const std::string& rxExtension,
                                     ClassIDTYPE axExchangeClass)
{
    ImportExportFormats alFormats;
    alFormats.AddAsDefault(boost::make_shared<StandardXMLImportExportFormat>(rxName, CURRENT_VERSION, rxExtension));
    if (axExchangeClass != 0)
        if (const boost::shared_ptr<ImportExportFormats> alMore =
                ExchangeServices::Get().GetImportExportFormats(axExchangeClass))
            alFormats.Append(*alMore);
    return alFormats;
}
} // namespace CardIndexExchange

ImportCustomerScope::ImportCustomerScope(const boost::shared_ptr<Kunde>& rxCustomer)
{
    SetImportCustomer(rxCustomer);
}

ImportCustomerScope::~ImportCustomerScope()
{
    // This resets the customer rather than restoring an earlier one, so scopes must not be nested.
    ResetImportCustomer();
}
