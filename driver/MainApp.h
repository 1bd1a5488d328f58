#pragma once
// The driver's start-up and exit: the folders and files it uses, fixed once
// when the library is loaded, and the text escapes of names.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kivex
{
struct DriverPaths
{
    std::string amDriverFolder;   // no trailing "/"
    std::string amSettingsFile;   // "Durovazu.ini" beside the driver, only read
    std::string amDataFolder;     // ends with "/"
    std::string amLogPath;        // data folder + "durovazu.log"
    std::string amDriverIniPath;  // data folder + model name + ".ini"
};

// The data folder from the settings file, the common folder and the
// environment (USERNAME, else USER; CommonProgramFiles).
std::string DataFolderFor(const std::string& rxDriverFolder, const std::string& rxSettingsFile,
                          const std::string& rxCommonFolder);
// "libkivex.so.1" and "kivex.so" give "kivex".
std::string ModuleBaseName(const std::string& rxModulePath);
// A Windows language identifier from LC_ALL, LC_MESSAGES or LANG (0x0409
// when none names a known language).
uint16_t LanguageFromEnvironment();

// Settles everything for the driver file at the path: paths, log, model,
// language. Runs once at load.
void InitInstance(const std::string& rxModulePath);
// InitInstance for the file that holds the driver, unless it ran already;
// every export calls it first.
void StartOnce();
// Ends the driver before its objects go (at unload and at exit): no further
// export is let in, busy waits and the text-command worker are stopped, the
// worker and the exports still running are waited for (bounded), then the
// session is disconnected and its status thread joined.
void ExitInstance();
// An export's start and end; false once the driver ends.
bool EnterExport();
void LeaveExport();
DriverPaths GetDriverPaths();

// Characters below 33 or above 126 as "\u" and four upper-case hex digits.
std::string EscapeWideText(const std::u16string& rxText);
// The bytes read as UTF-8 when they are valid UTF-8, else as Windows-1252,
// then escaped as EscapeWideText does.
std::string EscapeText(const std::string& rxText);
// Each "\u" with up to four hex digits is one character and always consumes
// six bytes; every other byte is the character of its value.
std::u16string UnescapeText(const std::string& rxText);
// UnescapeText of axText added to the end of rxOut.
void AppendUnescaped(std::string_view axText, std::u16string& rxOut);
// The first characters of UnescapeText of axText, at most axMax, written to
// pxOut; their count.
std::size_t UnescapeInto(std::string_view axText, char16_t* pxOut, std::size_t axMax);
// As UnescapeInto, each character written to pxOut as UTF-8 writes a code
// point below 0x10000 (at most 3 bytes each), so that any UTF-16 unit comes
// back through UnitBytesToText; the count of bytes.
std::size_t UnescapeToUnitBytes(std::string_view axText, char* pxOut, std::size_t axMax);
std::u16string UnitBytesToText(std::string_view axBytes);
// UnescapeText, then every character below 32 or above 127 and every "?" as "_".
std::string UnescapeToPlainText(const std::string& rxText);
} // namespace Kivex
