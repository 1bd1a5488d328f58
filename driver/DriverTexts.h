#pragma once
// Numbered texts of the driver and their translation from "<model>.qtx"
// beside the driver: a UTF-16 INI file with one section per language.

#include <cstdint>
#include <string>

class CPropertySheet;
class CWnd;

namespace Kivex
{
// Set by the session's model initialisation; empty: no translation.
void SetTextFilePath(const std::string& rxPath);
std::string TextFilePath();

// Chooses the language section ("%03X") from a Windows language identifier;
// answers 1.
int SetLanguage(uint16_t axLanguageId);
std::string LanguageSection();

// The translation of the number, else the built-in text, else empty.
std::string GetText(int axNumber);
// The built-in text only (the message box's button captions).
std::string GetStringTableText(int axNumber);

// Caption and child texts of a dialog from the text file, where present.
void TranslateDialog(int axDialogNumber, CWnd& rxDialog);
// The tab's text set to the translation of the number when there is one;
// the sheet's answer, else 0.
int TranslateTab(int axTab, int axTextNumber, CPropertySheet& rxSheet);
} // namespace Kivex
