#pragma once
// The driver's Qt windows as the library's load sees them.

// Makes the Qt windows the driver's whenever a QApplication exists.
void RegisterQtDriverUi();
// The driver's dialog layouts, skin and help in the Qt resources.
void InitKivexUiResources();
