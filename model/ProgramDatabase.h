#pragma once
// The program's database as every part of the program opens it: the database
// classes and every update step registered, then Database::Connect (the
// SQLite file of the data folder or the server of the settings).

#include <boost/shared_ptr.hpp>

#include <string>

class THVUIProvider;

// False when no database opens; the reason is logged and posted through the
// provider (none: logged only).
bool ConnectProgramDatabase(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder);
