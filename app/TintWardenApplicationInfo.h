/*
 * Answers the queries of ApplicationInfo from four strings that the constructor sets. The getters
 * return references to members, so a result may be used only as long as the object lives.
 */
#pragma once
// The program's identity as the maker's libraries read it.

#include "platform/util/ApplicationInfo.h"

class TintWardenApplicationInfo : public ApplicationInfo
{
public:
    TintWardenApplicationInfo();
    ~TintWardenApplicationInfo() override;

    const std::string& GetApplicationName() const override { return amName; }
    const std::string& GetApplicationVersion() const override { return amVersion; }
    const std::string& GetDatabaseName() const override { return amDatabase; }
    const std::string& GetDefaultDatabase() const override { return amDefaultDatabase; }

private:
    std::string amName;
    std::string amVersion;
    std::string amDatabase;
    std::string amDefaultDatabase;
};
