#pragma once
// Makes the listener for measurements at the instrument hand its reports
// to the GUI thread's event loop. The start-up calls it once the
// application object exists.

void InstallInstrumentGuiThread();
