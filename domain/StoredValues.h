#pragma once
// Whether a customer, standard or job with all it holds can be kept as it
// is: the value rules of every text, measurement, tolerance, check factor
// and window, asked by the imports before anything is stored.

#include <string>

class objectId;

namespace StoredValues
{
// Empty when every value can be kept; else the first fault, naming the
// object it lies in ("Series \"Red 1\": Spectrum 3: ...").
std::string ObjectFault(objectId& rxObject);
// Customers, standards and jobs are known by their names: blanks alone are none.
bool IsUnnamed(const objectId& rxObject);
} // namespace StoredValues
