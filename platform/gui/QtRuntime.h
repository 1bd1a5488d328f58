#pragma once
// Inside platform/gui only: the Qt application object and the bundled font.

#include <QString>

namespace QtRuntime
{
// Creates the application object when the program has none yet (library code
// and tests) and loads the bundled font once.
void Ensure();
// The family name of the bundled font.
const QString& FontFamily();
// The family name of the bundled monospaced font.
const QString& FixedFontFamily();
} // namespace QtRuntime
