#pragma once
// The application's identity for the maker's libraries: its name, the
// version of its data, and its database. The program constructs one global
// instance before anything else; the libraries reach it through Instance.

#include <string>

class ApplicationInfo
{
public:
    virtual ~ApplicationInfo();
    ApplicationInfo(const ApplicationInfo&) = delete;
    ApplicationInfo& operator=(const ApplicationInfo&) = delete;

    virtual const std::string& GetApplicationName() const = 0;
    virtual const std::string& GetApplicationVersion() const = 0;
    virtual const std::string& GetDatabaseName() const = 0;
    virtual const std::string& GetDefaultDatabase() const = 0;

    // The instance constructed last; null while none lives.
    static const ApplicationInfo* Instance();

protected:
    ApplicationInfo();
};
