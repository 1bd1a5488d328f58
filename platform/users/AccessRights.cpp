/*
 * Builds the program's access rights by name and answers whether the user may import objects of a
 * class. Each right is a function that makes a new AccessRight on every call, through Make, so
 * there are no shared right objects and no initialisation order to mind. GetAll gathers the same
 * rights into one list, and HasImportRight picks one of them by class and passes it to
 * AccessControl.
 */
#include "platform/users/AccessRights.h"

#include "platform/base/AccessControl.h"

namespace
{
AccessRight Make(const char* pxName)
{
    // The rights differ only in their name; the two numbers are the same for all of them, so a
    // change here reaches every right.
    return AccessRight(pxName, 1, 0);
}
} // namespace

// The text, not the function name, is what goes into the right. Renaming a function alone leaves
// the right as it was, while editing its text gives callers a differently named one.
AccessRight AccessRights::TW_Database() { return Make("TW_Database"); }
// HasImportRight does not ask for this right; it uses the import rights of customers, standards
// and jobs.
AccessRight AccessRights::TW_Database_Import() { return Make("TW_Database_Import"); }
AccessRight AccessRights::TW_Database_Export() { return Make("TW_Database_Export"); }
AccessRight AccessRights::TW_Database_Manage() { return Make("TW_Database_Manage"); }
AccessRight AccessRights::TW_Customers_New() { return Make("TW_Customers_New"); }
AccessRight AccessRights::TW_Customers_Modify() { return Make("TW_Customers_Modify"); }
AccessRight AccessRights::TW_Customers_Import() { return Make("TW_Customers_Import"); }
AccessRight AccessRights::TW_Customers_Export() { return Make("TW_Customers_Export"); }
AccessRight AccessRights::TW_Customers_Send() { return Make("TW_Customers_Send"); }
AccessRight AccessRights::TW_Customers_Print() { return Make("TW_Customers_Print"); }
AccessRight AccessRights::TW_Customers_Delete() { return Make("TW_Customers_Delete"); }
AccessRight AccessRights::TW_Standards_New() { return Make("TW_Standards_New"); }
AccessRight AccessRights::TW_Standards_Modify() { return Make("TW_Standards_Modify"); }
AccessRight AccessRights::TW_Standards_Import() { return Make("TW_Standards_Import"); }
AccessRight AccessRights::TW_Standards_Export() { return Make("TW_Standards_Export"); }
AccessRight AccessRights::TW_Standards_Send() { return Make("TW_Standards_Send"); }
AccessRight AccessRights::TW_Standards_Print() { return Make("TW_Standards_Print"); }
AccessRight AccessRights::TW_Standards_Delete() { return Make("TW_Standards_Delete"); }
AccessRight AccessRights::TW_Jobs_New() { return Make("TW_Jobs_New"); }
AccessRight AccessRights::TW_Jobs_RepeatJob() { return Make("TW_Jobs_RepeatJob"); }
AccessRight AccessRights::TW_Jobs_Modify() { return Make("TW_Jobs_Modify"); }
AccessRight AccessRights::TW_Jobs_Import() { return Make("TW_Jobs_Import"); }
AccessRight AccessRights::TW_Jobs_Export() { return Make("TW_Jobs_Export"); }
AccessRight AccessRights::TW_Jobs_Send() { return Make("TW_Jobs_Send"); }
AccessRight AccessRights::TW_Jobs_Print() { return Make("TW_Jobs_Print"); }
AccessRight AccessRights::TW_Jobs_Displays() { return Make("TW_Jobs_Displays"); }
AccessRight AccessRights::TW_Jobs_Delete() { return Make("TW_Jobs_Delete"); }
AccessRight AccessRights::TW_Samples_Measure() { return Make("TW_Samples_Measure"); }
AccessRight AccessRights::TW_Samples_HueRelay() { return Make("TW_Samples_HueRelay"); }
AccessRight AccessRights::TW_Samples_Delete() { return Make("TW_Samples_Delete"); }
// Made like the more specific settings rights that follow, with nothing here tying it to them:
// holding one is not turned into holding another in this code.
AccessRight AccessRights::TW_Settings() { return Make("TW_Settings"); }
AccessRight AccessRights::TW_Settings_General() { return Make("TW_Settings_General"); }
AccessRight AccessRights::TW_Settings_Program() { return Make("TW_Settings_Program"); }
AccessRight AccessRights::TW_Settings_SPM() { return Make("TW_Settings_SPM"); }
AccessRight AccessRights::TW_Settings_PrinterSetup() { return Make("TW_Settings_PrinterSetup"); }
AccessRight AccessRights::TW_Settings_Displays() { return Make("TW_Settings_Displays"); }
AccessRight AccessRights::TW_Settings_CheckArea() { return Make("TW_Settings_CheckArea"); }

std::vector<AccessRight> AccessRights::GetAll()
{
    // The list is written by hand in the order of the definitions above. The compiler does not
    // notice a gap, so a new right must be entered here as well. Each call builds a new vector,
    // which the caller may change freely.
    return {TW_Database(), TW_Database_Import(), TW_Database_Export(), TW_Database_Manage(), TW_Customers_New(),
            TW_Customers_Modify(), TW_Customers_Import(), TW_Customers_Export(), TW_Customers_Send(),
            TW_Customers_Print(), TW_Customers_Delete(), TW_Standards_New(), TW_Standards_Modify(),
            TW_Standards_Import(), TW_Standards_Export(), TW_Standards_Send(), TW_Standards_Print(),
            TW_Standards_Delete(), TW_Jobs_New(), TW_Jobs_RepeatJob(), TW_Jobs_Modify(), TW_Jobs_Import(),
            TW_Jobs_Export(), TW_Jobs_Send(), TW_Jobs_Print(), TW_Jobs_Displays(), TW_Jobs_Delete(),
            TW_Samples_Measure(), TW_Samples_HueRelay(), TW_Samples_Delete(), TW_Settings(), TW_Settings_General(),
            TW_Settings_Program(), TW_Settings_SPM(), TW_Settings_PrinterSetup(), TW_Settings_Displays(),
            TW_Settings_CheckArea()};
}

bool HasImportRight(ClassIDTYPE axClassId)
{
    // The class decides which single right is asked for: ClassIDs::Standard leads to
    // TW_Standards_Import and to no other. The answer is fetched anew on each call and not kept
    // here.
    switch (axClassId)
    {
    case ClassIDs::AuftragId: return AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Import());
    case ClassIDs::Standard: return AccessControl::UserHasAccessRight(AccessRights::TW_Standards_Import());
    case ClassIDs::Kunde: return AccessControl::UserHasAccessRight(AccessRights::TW_Customers_Import());
    // Any other class is refused without asking AccessControl, so a class that becomes importable
    // needs its own case first.
    default: return false;
    }
}
