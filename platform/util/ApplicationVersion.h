#pragma once
// A program's version record: major and minor number, version type (3 is a
// release), build number and build date.

#include <string>

class ApplicationVersion
{
public:
    static constexpr int ReleaseType = 3;

    ApplicationVersion() = default;
    ApplicationVersion(int axMajor, int axMinor, int axType, int axBuild, const std::string& rxDate)
        : amMajor(axMajor), amMinor(axMinor), amType(axType), amBuild(axBuild), amDate(rxDate) {}

    int GetMajor() const { return amMajor; }
    int GetMinor() const { return amMinor; }
    int GetVersionType() const { return amType; }
    int GetBuild() const { return amBuild; }
    const std::string& GetBuildDate() const { return amDate; }

    // The first axComponents (1 to 3) of major, minor and build joined by
    // '.', "6.12" for two; axWithDate adds a blank and the build date.
    std::string GetVersionString(int axComponents, bool axWithDate) const;

private:
    int amMajor = 0;
    int amMinor = 0;
    int amType = 0;
    int amBuild = 0;
    std::string amDate;
};
