/*
 * Fills in the fixed identity strings at construction; the class has no setters.
 */
#include "app/TintWardenApplicationInfo.h"

TintWardenApplicationInfo::TintWardenApplicationInfo()
    : amName("TintWarden"), amVersion("6.1"), amDatabase("twsqlite"), amDefaultDatabase("StdDb")
{
}

TintWardenApplicationInfo::~TintWardenApplicationInfo() = default;
