#pragma once
// The illuminant, the density standard and the physical conditions of the
// texts read last, kept for the storages of one run: its measured values
// name the same few again and again. Texts read again give the very object
// read before; any others are looked up (and refused) as they would be alone.

#include "platform/colour/DStdClass.h"
#include "platform/colour/IllumClass.h"
#include "platform/colour/PhysicalConditions.h"

#include <array>
#include <string>

class XML;

class ConditionNameCache
{
public:
    static constexpr std::size_t NrOfPhysicalTexts = 3;
    using PhysicalNames = std::array<const char*, NrOfPhysicalTexts>;

    IllumClass LoadIlluminant(XML& rxDocument, const std::string& rxName);
    DStdClass LoadDensity(XML& rxDocument, const std::string& rxName);
    // The children of those names, all required; texts that do not convert
    // are refused (bad value) naming the current path.
    PhysicalConditions LoadPhysical(XML& rxDocument, const PhysicalNames& rxNames);

private:
    template <class K, class T> struct Last
    {
        K amTexts{};
        T amValue{};
        bool amKnown = false;

        template <class F> const T& Get(K&& rxTexts, F pxMake)
        {
            if (!amKnown || rxTexts != amTexts)
            {
                amValue = pxMake(rxTexts);
                amTexts = std::move(rxTexts);
                amKnown = true;
            }
            return amValue;
        }
    };

    Last<std::string, IllumClass> amIlluminant;
    Last<std::string, DStdClass> amDensity;
    Last<std::array<std::string, NrOfPhysicalTexts>, PhysicalConditions> amPhysical;
};
