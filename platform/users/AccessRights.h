#pragma once
// The rights the program asks the user administration about before it offers
// or runs a command. Each factory makes a fresh right with the values 1 and 0;
// test it with AccessControl::UserHasAccessRight.

#include "platform/base/AccessRight.h"
#include "platform/objdb/ClassIDTYPE.h"

#include <vector>

namespace AccessRights
{
AccessRight TW_Database();
AccessRight TW_Database_Import();
AccessRight TW_Database_Export();
AccessRight TW_Database_Manage();

AccessRight TW_Customers_New();
AccessRight TW_Customers_Modify();
AccessRight TW_Customers_Import();
AccessRight TW_Customers_Export();
AccessRight TW_Customers_Send();
AccessRight TW_Customers_Print();
AccessRight TW_Customers_Delete();

AccessRight TW_Standards_New();
AccessRight TW_Standards_Modify();
AccessRight TW_Standards_Import();
AccessRight TW_Standards_Export();
AccessRight TW_Standards_Send();
AccessRight TW_Standards_Print();
AccessRight TW_Standards_Delete();

AccessRight TW_Jobs_New();
AccessRight TW_Jobs_RepeatJob();
AccessRight TW_Jobs_Modify();
AccessRight TW_Jobs_Import();
AccessRight TW_Jobs_Export();
AccessRight TW_Jobs_Send();
AccessRight TW_Jobs_Print();
AccessRight TW_Jobs_Displays();
AccessRight TW_Jobs_Delete();

AccessRight TW_Samples_Measure();
AccessRight TW_Samples_HueRelay();
AccessRight TW_Samples_Delete();

AccessRight TW_Settings();
AccessRight TW_Settings_General();
AccessRight TW_Settings_Program();
AccessRight TW_Settings_SPM();
AccessRight TW_Settings_PrinterSetup();
AccessRight TW_Settings_Displays();
AccessRight TW_Settings_CheckArea();

// All of them, in the order above.
std::vector<AccessRight> GetAll();
} // namespace AccessRights

// The right to import objects of a database class (customers 101, standards
// 106, job identities 108); false for every other class.
bool HasImportRight(ClassIDTYPE axClassId);
