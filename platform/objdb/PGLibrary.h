#pragma once
// libpq, loaded at the first connection to a database server: a program that
// opens only SQLite files never loads it, nor the libraries it pulls in. The
// libpq functions this program calls are defined in PGLibrary.cpp; each
// calls into the loaded library.

#include <string>

// The client library's fixed name; it is never taken from settings.
inline constexpr const char* cgPGLibraryName = "libpq.so.5";

// Loads the client library once. Throws DBServerException naming it when it
// cannot be loaded or lacks a function this program calls.
void LoadPGLibrary();

// Loads the library of that name and looks up every function as
// LoadPGLibrary does, then lets it go; throws as LoadPGLibrary.
void CheckPGLibrary(const std::string& rxName);
