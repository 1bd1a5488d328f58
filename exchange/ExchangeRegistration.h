#pragma once
// Registers the program's storage classes with StorageFactory and the
// name-clash checks with ObjectImportCheckFactory. Explicit and idempotent:
// the start-up calls it before the database is connected; tests call it.

void RegisterExchangeClasses();
// Takes the program's storage classes out again.
void UnregisterExchangeClasses();
