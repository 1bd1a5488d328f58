#pragma once
// Where the program finds its shipped files and keeps its own: the shipped
// resources (language, texts, help, "Data", default presets) beside the
// program in ../share/tintward, the settings in the configuration folder,
// the database, log and printouts in the data folder.

#include <memory>
#include <string>

class AppDir
{
public:
    // Replaces the service; the program path is made absolute.
    static AppDir* CreateAppDir(const std::string& rxProgramPath, const std::string& rxConfigDir,
                                const std::string& rxDataDir);
    // Null before CreateAppDir.
    static AppDir* Instance();
    static void DeleteAppDir();

    const std::string& GetProgramPath() const { return amProgram; }
    // The program file's name up to the first '.' ("tintward").
    std::string GetBaseName() const;
    const std::string& GetResourceDir() const { return amResources; }
    const std::string& GetLanguageDir() const { return amResources; }
    std::string GetHelpDir() const;
    const std::string& GetConfigDir() const { return amConfig; }
    const std::string& GetDataDir() const { return amData; }

private:
    AppDir(std::string axProgram, std::string axConfig, std::string axData);

    std::string amProgram;
    std::string amResources;
    std::string amConfig;
    std::string amData;
};
