#pragma once
// The calls of the long operations into the progress dialog: the values
// given as texts ("null" or absent leaves one unchanged) or numbers, and
// the closing check whether the operator cancelled.

#include <string>

namespace Kivex
{
// 1 to go on, 0 once Cancel was pressed ("User Abort" is then logged when
// the debug switch is on). A null pointer or "null" leaves a value as it is;
// numbers are decimal texts.
int UpdateProgress(const char* pxTitle, const char* pxText, const char* pxPosition, const char* pxMaximum,
                   const char* pxMode);
int UpdateProgressNumbers(const std::string& rxTitle, const std::string& rxText, int axPosition, int axMaximum,
                          int axMode);
int SetProgressPosition(int axPosition);
// 1 when Cancel was pressed; shows the dialog when none is up.
int IsProgressCancelled();
// Closes the dialog; 0 when Cancel had been pressed, else 1.
int CheckUserAbort();
void StopProgressDialog();
} // namespace Kivex
