#pragma once
// The renaming loop of the name-clash checks, and the customer that the
// card indexes set for the time of an import.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class Kunde;
class String;
class objectId;

// While rxTaken answers true for the object's name, the object is named
// "<first name> (n)", n counting from 2.
void RenameUntilFree(objectId& rxObject, const boost::function<bool(const String&)>& rxTaken);

// Where the name of a job or standard must be unique: its customer (none:
// every customer) and its owner group.
std::string NameScope(const Kunde* pxCustomer, const objectId& rxObject);
void SetImportCustomer(const boost::shared_ptr<Kunde>& rxCustomer);
void ResetImportCustomer();
boost::shared_ptr<Kunde> GetImportCustomer();
