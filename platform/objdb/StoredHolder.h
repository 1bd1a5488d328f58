#pragma once
// A row that holds the rows of other objects, as stored: a job holds its
// own rows, its series and their samples. A write into held rows is a
// write into the holder: refused while the user may not write its group.

#include <string>

struct StoredHolder
{
    // The holder's class in the words of the log ("job").
    std::string amKind;
    std::string amName;
    std::string amGroup;
    friend bool operator==(const StoredHolder&, const StoredHolder&) = default;
};
