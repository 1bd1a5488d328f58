#pragma once
// Stores imported objects in one transaction, in their order, each passing
// its class's import check just before its store (a customer whose name only
// customers the user may not read hold takes a free name).
// A job whose customer is not stored yet (a "Default" made while reading)
// stores that customer first. Anything failing rolls the whole run back: no
// row of the run stays. No box is shown while the transaction is open; the
// messages are collected for the caller to show.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class objectId;
class StorageObserver;

namespace DatabaseStorage
{
// True when every object was stored and committed.
bool StoreObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                  const boost::shared_ptr<StorageObserver>& rxObserver, std::vector<String>& rxMessages);
} // namespace DatabaseStorage
