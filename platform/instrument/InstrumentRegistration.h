#pragma once
// Registers what the measured-value library brings: the mapper of measured
// values (class 51) and the update step of their table. Calling it again
// does nothing.

void RegisterInstrumentClasses();
