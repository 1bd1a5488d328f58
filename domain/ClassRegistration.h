#pragma once
// Makes the database classes creatable by class identifier and registers
// their mappers and schema steps. Runs once at start-up, before the database
// is opened; calling it again does nothing.

void RegisterDatabaseClasses();
