#pragma once
// The renaming loop of the name-clash checks, and the customer that the
// card indexes set for the time of an import.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class Kunde;
class String;
class objectId;

// While rxTaken answers true for the object's name, the object is named
// "<first name> (n)", n counting from 2.
void RenameUntilFree(objectId& rxObject, const boost::function<bool(const String&)>& rxTaken);

void SetImportCustomer(const boost::shared_ptr<Kunde>& rxCustomer);
void ResetImportCustomer();
boost::shared_ptr<Kunde> GetImportCustomer();
