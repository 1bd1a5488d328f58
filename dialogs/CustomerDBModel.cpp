/*
 * Narrows an object query to a customer chosen by name and remembers that name in the user
 * settings. The constructor restores the stored choice; later choices pass through
 * SetSelectedFilter, which looks up the customer, stores the name and then notifies the views.
 * QueryObjects leaves the class-specific query and its customer restriction to the derived class.
 */
#include "dialogs/CustomerDBModel.h"

#include "domain/CustomerQuery.h"
#include "domain/Kunde.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <algorithm>
#include <cctype>

namespace
{
const String LAST_GROUP("Last");

std::vector<boost::shared_ptr<Kunde>> AllCustomers()
{
    std::vector<boost::shared_ptr<Kunde>> alCustomers;
    CustomerQuery alQuery;
    for (const boost::shared_ptr<objectId>& rlObject : alQuery.Execute(true))
        if (boost::shared_ptr<Kunde> alCustomer = boost::dynamic_pointer_cast<Kunde>(rlObject))
            alCustomers.push_back(alCustomer);
    return alCustomers;
}

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    // The characters are taken as unsigned because tolower is undefined for negative values other
    // than EOF, which plain char can yield for umlauts.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}
} // namespace

CustomerDBModel::CustomerDBModel(ClassIDTYPE axClassID, const char* pxKey) : amClassID(axClassID), pmKey(pxKey)
{
    const std::string alStored = ReadStoredFilter();
    if (!alStored.empty())
        CustomerDBModel::SetSelectedFilter(alStored);
}

CustomerDBModel::~CustomerDBModel() = default;

std::string CustomerDBModel::AllCustomersText()
{
    return TextSegment("Kunde")[8].ToStdString();
}

std::string CustomerDBModel::ReadStoredFilter() const
{
    return UserConfig::Instance()->ReadKey(LAST_GROUP, String(pmKey), String()).ToStdString();
}

std::vector<std::string> CustomerDBModel::GetFilters()
{
    std::vector<std::string> alNames;
    for (const boost::shared_ptr<Kunde>& rlCustomer : AllCustomers())
        alNames.push_back(rlCustomer->GetBezeichnung().ToStdString());
    // Names equal but for case keep the order of the query.
    std::stable_sort(alNames.begin(), alNames.end(), LessIgnoringCase);
    // Inserted after sorting, so that the all-customers entry stays at the top.
    alNames.insert(alNames.begin(), AllCustomersText());
    return alNames;
}

std::string CustomerDBModel::GetSelectedFilter()
{
    return pmCustomer ? pmCustomer->GetBezeichnung().ToStdString() : AllCustomersText();
}

void CustomerDBModel::ChooseCustomer(const std::string& rxName)
{
    // Cleared first, so that a name without a match, such as the all-customers text, leaves no
    // customer chosen.
    pmCustomer.reset();
    for (const boost::shared_ptr<Kunde>& rlCustomer : AllCustomers())
        if (rlCustomer->GetBezeichnung().ToStdString() == rxName)
        {
            pmCustomer = rlCustomer;
            break;
        }
}

void CustomerDBModel::SetSelectedFilter(const std::string& rxName)
{
    ChooseCustomer(rxName);
    UserConfig::Instance()->WriteKey(LAST_GROUP, String(pmKey), String(rxName));
    ModelChanged(GENERAL_UPDATE);
}

SelectObjectsModel::Objects CustomerDBModel::QueryObjects()
{
    std::unique_ptr<ObjectIdQuery> alQuery = MakeQuery();
    // Both restrictions go into the same query before it runs, so the results satisfy the search
    // and the customer together.
    ApplySearchFilter(*alQuery);
    if (pmCustomer)
        SetQueryCustomer(*alQuery, *pmCustomer);
    return alQuery->Execute(true);
}

bool CustomerDBModel::IsFunctionAvailable(int axId) const
{
    if (axId == SELECT_NEW || axId == SELECT_IMPORT)
        return bool(pmCustomer);
    return true;
}
