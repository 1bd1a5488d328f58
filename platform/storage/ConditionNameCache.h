#pragma once
// The illuminant and the density standard of the names read last, kept for
// the storages of one run: its measured values name the same few again and
// again. A name read again gives the very object read before; any other is
// looked up (and refused) as ImportExportHelpers does.

#include "platform/colour/DStdClass.h"
#include "platform/colour/IllumClass.h"

#include <string>

class XML;

class ConditionNameCache
{
public:
    IllumClass LoadIlluminant(XML& rxDocument, const std::string& rxName);
    DStdClass LoadDensity(XML& rxDocument, const std::string& rxName);

private:
    template <class T> struct Last
    {
        std::string amText;
        T amValue;
        bool amKnown = false;
    };

    template <class T, class F>
    static T Read(Last<T>& rxLast, XML& rxDocument, const std::string& rxName, F pxLookUp);

    Last<IllumClass> amIlluminant;
    Last<DStdClass> amDensity;
};
