#pragma once
// The table of each class identifier.

#include "platform/objdb/ClassIDTYPE.h"

#include <string>

class TableInfos
{
public:
    // "" for a class without a table of its own.
    static std::string GetTableName(ClassIDTYPE axClassID);
};
